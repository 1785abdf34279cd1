/*
 * Draws the window layer's captions, frames and caption buttons with the visual style's
 * window-class parts. InstallCaptionTheme registers one static CaptionTheme with the window layer.
 * Its Active follows IsThemeActive, and DrawPiece picks a part and a state for each caption piece.
 * Painting and the title colour both use the current inks.
 */
#include "platform/winapi/theme/CaptionTheme.h"

#include "platform/winapi/theme/ThemeParts.h"
#include "platform/winapi/theme/UxTheme.h"
#include "platform/winapi/user/CaptionStyle.h"

namespace detail = winapi_theme::detail;

namespace {

using winapi_user::CaptionPiece;
using winapi_user::CaptionPieceLook;

// Only reached for button pieces. Any piece other than minimise, maximise or restore is drawn as
// the close button.
int ButtonPart(CaptionPiece piece)
{
    switch (piece) {
    case CaptionPiece::Minimise:
        return WP_MINBUTTON;
    case CaptionPiece::Maximise:
        return WP_MAXBUTTON;
    case CaptionPiece::Restore:
        return WP_RESTOREBUTTON;
    default:
        return WP_CLOSEBUTTON;
    }
}

// A button not offered is disabled; on an inactive caption the others are inactive.
int ButtonState(const CaptionPieceLook& look)
{
    // A button not offered shows as disabled even while pressed, and pressed wins over active and
    // inactive.
    if (!look.offered)
        return CBS_DISABLED;
    if (look.pressed)
        return CBS_PUSHED;
    return look.active ? CBS_NORMAL : CBS_INACTIVE;
}

class CaptionTheme final : public winapi_user::CaptionStyle {
public:
    [[nodiscard]] bool Active() const override { return IsThemeActive() != FALSE; }

    void DrawPiece(HDC dc, const CaptionPieceLook& look, const RECT& rect) const override
    {
        switch (look.piece) {
        case CaptionPiece::Bar:
            Paint(dc, WP_CAPTION, look.active ? CS_ACTIVE : CS_INACTIVE, rect);
            return;
        case CaptionPiece::Frame:
            // The whole frame rectangle is painted with the left-frame part, whichever side it is.
            Paint(dc, WP_FRAMELEFT, look.active ? FS_ACTIVE : FS_INACTIVE, rect);
            return;
        default:
            Paint(dc, ButtonPart(look.piece), ButtonState(look), rect);
            return;
        }
    }

    // The title colour is the text colour of the caption part in the active or inactive state.
    [[nodiscard]] COLORREF TitleColour(bool active) const override
    {
        return *detail::PartColor(detail::ThemeClass::Window, WP_CAPTION, active ? CS_ACTIVE : CS_INACTIVE,
                                  TMT_TEXTCOLOR, detail::CurrentInks());
    }

private:
    static void Paint(HDC dc, int part, int state, const RECT& rect)
    {
        detail::PaintPart(dc, detail::ThemeClass::Window, part, state, rect, detail::CurrentInks());
    }
};

} // namespace

void InstallCaptionTheme()
{
    // The function-local static lives until the program ends, so the pointer given to
    // SetCaptionStyle stays valid, and repeated calls install the same object.
    static const CaptionTheme theme;
    winapi_user::SetCaptionStyle(&theme);
}
