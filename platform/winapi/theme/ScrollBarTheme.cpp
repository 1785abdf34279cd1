/*
 * Draws the window layer's scroll-bar pieces with the visual style's scroll-bar parts.
 * InstallScrollBarTheme registers one static ScrollBarTheme with the window layer. DrawPiece
 * chooses the part by piece and orientation. The state comes from a four-step offset (normal, hot,
 * pressed, disabled) added to the first state of the part's group. Thumbs long enough also get a
 * gripper drawn over them.
 */
#include "platform/winapi/theme/ScrollBarTheme.h"

#include "platform/winapi/theme/ThemeParts.h"
#include "platform/winapi/theme/UxTheme.h"
#include "platform/winapi/user/ScrollBarStyle.h"

namespace detail = winapi_theme::detail;

namespace {

using winapi_user::ScrollBarPiece;
using winapi_user::ScrollBarPieceLook;
using winapi_user::ScrollBarPieceState;

// A thumb shorter than this shows no gripper.
constexpr int GripperRoom = 14;

// The state's offset in a column of four: normal, hot, pressed, disabled.
int StateOffset(ScrollBarPieceState state) { return static_cast<int>(state); }

// Arrow states come in blocks of four per direction. For example, a pressed line-down arrow on a
// vertical bar is ABS_DOWNNORMAL + 2.
int ArrowState(const ScrollBarPieceLook& look)
{
    const bool lineUp = look.piece == ScrollBarPiece::LineUpArrow;
    const int first = look.vertical ? (lineUp ? ABS_UPNORMAL : ABS_DOWNNORMAL)
                                    : (lineUp ? ABS_LEFTNORMAL : ABS_RIGHTNORMAL);
    return first + StateOffset(look.state);
}

// A page-up track uses the lower-track part and every other track the upper-track part, in the
// bar's orientation.
int TrackPart(const ScrollBarPieceLook& look)
{
    if (look.piece == ScrollBarPiece::PageUpTrack)
        return look.vertical ? SBP_LOWERTRACKVERT : SBP_LOWERTRACKHORZ;
    return look.vertical ? SBP_UPPERTRACKVERT : SBP_UPPERTRACKHORZ;
}

class ScrollBarTheme final : public winapi_user::ScrollBarStyle {
public:
    [[nodiscard]] bool Active() const override { return IsThemeActive() != FALSE; }

    void DrawPiece(HDC dc, const ScrollBarPieceLook& look, const RECT& rect) const override
    {
        // Tracks and thumbs share the column starting at SCRBS_NORMAL; arrows compute their own
        // state instead.
        const int state = SCRBS_NORMAL + StateOffset(look.state);
        switch (look.piece) {
        case ScrollBarPiece::LineUpArrow:
        case ScrollBarPiece::LineDownArrow:
            Paint(dc, SBP_ARROWBTN, ArrowState(look), rect);
            return;
        case ScrollBarPiece::PageUpTrack:
        case ScrollBarPiece::PageDownTrack:
            Paint(dc, TrackPart(look), state, rect);
            return;
        case ScrollBarPiece::Thumb:
            Paint(dc, look.vertical ? SBP_THUMBBTNVERT : SBP_THUMBBTNHORZ, state, rect);
            // Measured along the bar: a vertical thumb 10 pixels tall gets no gripper, while one
            // 14 pixels tall does.
            if ((look.vertical ? rect.bottom - rect.top : rect.right - rect.left) >= GripperRoom)
                Paint(dc, look.vertical ? SBP_GRIPPERVERT : SBP_GRIPPERHORZ, state, rect);
            return;
        }
    }

private:
    static void Paint(HDC dc, int part, int state, const RECT& rect)
    {
        detail::PaintPart(dc, detail::ThemeClass::ScrollBar, part, state, rect, detail::CurrentInks());
    }
};

} // namespace

void InstallScrollBarTheme()
{
    // The static outlives every call, so the pointer given to SetScrollBarStyle stays valid.
    static const ScrollBarTheme theme;
    winapi_user::SetScrollBarStyle(&theme);
}
