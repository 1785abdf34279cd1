#include "platform/winapi/theme/ThemeBarParts.h"

#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/theme/ThemeDrawing.h"
#include "platform/winapi/theme/UxTheme.h"

#include <algorithm>

namespace winapi_theme::detail {

namespace {

// The pane of a tab control and the face of its selected tab, which joins it.
constexpr COLORREF PaneFace = RGB(252, 252, 254);
// A scroll bar's track, lighter at its edges.
constexpr COLORREF TrackEdge = RGB(254, 254, 251);
constexpr COLORREF TrackFace = RGB(243, 241, 236);

[[nodiscard]] bool TabItem(int part) { return part >= TABP_TABITEM && part <= TABP_TOPTABITEMBOTHEDGE; }

[[nodiscard]] bool Forward(int state) { return state == TIS_SELECTED || state == TIS_FOCUSED; }

// A tab: rounded at the top and open at its foot. The selected one wears the pane's face, so
// that, drawn a pixel over the pane's top border, it joins the pane; it and a hot one carry an
// orange band along the top.
void PaintTabItem(HDC dc, const RECT& rect, int state, const SchemeInks& inks)
{
    const auto [l, t, r, b] = rect;
    const bool disabled = state == TIS_DISABLED;
    const RECT face{l + 1, t + 1, r - 1, b};
    if (disabled)
        Fill(dc, face, DisabledFace);
    else if (Forward(state))
        Fill(dc, face, PaneFace);
    else
        Gradient(dc, face, FaceTop, HeaderFaceBottom, Along::Down);
    const COLORREF border = disabled ? DisabledBorder : inks.FieldBorder;
    Fill(dc, {l, t + 2, l + 1, b}, border);
    Fill(dc, {r - 1, t + 2, r, b}, border);
    const bool lit = state == TIS_HOT || Forward(state);
    const COLORREF top = lit ? HotDark : border;
    Fill(dc, {l + 2, t, r - 2, t + 1}, top);
    (void)SetPixelV(dc, l + 1, t + 1, top);
    (void)SetPixelV(dc, r - 2, t + 1, top);
    if (lit)
        Fill(dc, {l + 2, t + 1, r - 2, t + 2}, HotLight);
}

void PaintPane(HDC dc, const RECT& rect, const SchemeInks& inks)
{
    Fill(dc, rect, inks.FieldBorder);
    Fill(dc, Inside(rect), PaneFace);
}

enum class Thumb { Plain, PointsToEnd, PointsToStart };

// A track bar's thumb, drawn a line at a time along its length (rows when `upright`): a flat end
// is rounded, a pointed end narrows a pixel on each side per line. The two lines inside each
// flat end carry the accent of its state.
void PaintThumb(HDC dc, const RECT& rect, int state, bool upright, Thumb shape, const SchemeInks& inks)
{
    const int length = upright ? rect.bottom - rect.top : rect.right - rect.left;
    const int acrossStart = upright ? rect.left : rect.top;
    const int acrossEnd = upright ? rect.right : rect.bottom;
    const int tip = (acrossEnd - acrossStart - 1) / 2;
    const bool disabled = state == TUS_DISABLED;
    const COLORREF border = disabled ? DisabledBorder : inks.FieldBorder;
    const COLORREF accent = state == TUS_HOT || state == TUS_PRESSED ? HotDark
                            : state == TUS_FOCUSED                   ? inks.DefaultDark
                                                                     : inks.ChunkMiddle;
    const auto line = [&](int i, int from, int to, COLORREF colour) {
        const int at = (upright ? rect.top : rect.left) + i;
        Fill(dc, upright ? RECT{from, at, to, at + 1} : RECT{at, from, at + 1, to}, colour);
    };
    for (int i = 0; i < length; ++i) {
        const int toPoint = shape == Thumb::PointsToEnd ? length - 1 - i : shape == Thumb::PointsToStart ? i : tip;
        const int inset = std::max(0, tip - toPoint);
        const int from = acrossStart + inset;
        const int to = acrossEnd - inset;
        const bool flatEnd = (i == 0 && shape != Thumb::PointsToStart) ||
                             (i == length - 1 && shape != Thumb::PointsToEnd);
        if (flatEnd) {
            line(i, from + 1, to - 1, border);
            continue;
        }
        const bool nearFlatEnd = (i <= 2 && shape != Thumb::PointsToStart) ||
                                 (i >= length - 3 && shape != Thumb::PointsToEnd);
        const COLORREF face = disabled ? DisabledFace
                              : state == TUS_PRESSED
                                  ? Mix(PressedTop, PressedBottom, 255 - i * 255 / std::max(1, length - 1))
                                  : Mix(FaceTop, FaceBottom, 255 - i * 255 / std::max(1, length - 1));
        line(i, from, to, nearFlatEnd && !disabled ? accent : face);
        line(i, from, from + 1, border);
        line(i, to - 1, to, border);
    }
}

// Light lines over a darker shade, four pairs across the middle of a scroll bar's thumb.
void PaintGripper(HDC dc, const RECT& rect, bool lyingLines, const SchemeInks& inks)
{
    const int cx = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        const int at = 2 * i - 4;
        if (lyingLines) {
            Fill(dc, {cx - 3, cy + at, cx + 3, cy + at + 1}, FaceTop);
            Fill(dc, {cx - 2, cy + at + 1, cx + 4, cy + at + 2}, inks.DropBorder);
        } else {
            Fill(dc, {cx + at, cy - 3, cx + at + 1, cy + 3}, FaceTop);
            Fill(dc, {cx + at + 1, cy - 2, cx + at + 2, cy + 4}, inks.DropBorder);
        }
    }
}

void PaintScrollTrack(HDC dc, const RECT& rect, int state, Along across)
{
    if (state == SCRBS_DISABLED)
        Fill(dc, rect, DisabledFace);
    else if (state == SCRBS_PRESSED)
        Fill(dc, rect, PressedTop);
    else
        Band(dc, rect, TrackEdge, TrackFace, across);
}

// The border or the fill of a part: the disabled ones in every class alike.
std::optional<COLORREF> PartInk(int property, bool disabled, COLORREF border, COLORREF fill)
{
    if (property == TMT_BORDERCOLOR)
        return disabled ? DisabledBorder : border;
    if (property == TMT_FILLCOLOR)
        return disabled ? DisabledFace : fill;
    return std::nullopt;
}

constexpr Pointing ArrowPointing[] = {Pointing::Up, Pointing::Down, Pointing::Left, Pointing::Right};

} // namespace

int TabStateCount(int part)
{
    if (TabItem(part))
        return 5;
    return part == TABP_PANE || part == TABP_BODY ? 1 : 0;
}

void PaintTabPart(HDC dc, int part, int state, const RECT& rect, const SchemeInks& inks)
{
    if (TabItem(part))
        PaintTabItem(dc, rect, state, inks);
    else if (part == TABP_PANE)
        PaintPane(dc, rect, inks);
    else
        Fill(dc, rect, PaneFace);
}

bool TabPartDisabled(int part, int state) { return TabItem(part) && state == TIS_DISABLED; }

std::optional<COLORREF> TabPartColor(int part, int state, int property, const SchemeInks& inks)
{
    return PartInk(property, TabPartDisabled(part, state), inks.FieldBorder,
                   TabItem(part) && !Forward(state) ? HeaderFaceBottom : PaneFace);
}

int ScrollBarStateCount(int part)
{
    if (part == SBP_ARROWBTN)
        return 16;
    return part >= SBP_THUMBBTNHORZ && part <= SBP_GRIPPERVERT ? 4 : 0;
}

void PaintScrollBarPart(HDC dc, int part, int state, const RECT& rect, const SchemeInks& inks)
{
    switch (part) {
    case SBP_ARROWBTN:
        PaintArrowButton(dc, rect, (state - 1) % 4 + 1, ArrowPointing[(state - 1) / 4], inks);
        return;
    case SBP_THUMBBTNHORZ:
        PaintSchemeButton(dc, rect, state, Along::Down, inks);
        return;
    case SBP_THUMBBTNVERT:
        PaintSchemeButton(dc, rect, state, Along::Across, inks);
        return;
    case SBP_LOWERTRACKHORZ:
    case SBP_UPPERTRACKHORZ:
        PaintScrollTrack(dc, rect, state, Along::Down);
        return;
    case SBP_LOWERTRACKVERT:
    case SBP_UPPERTRACKVERT:
        PaintScrollTrack(dc, rect, state, Along::Across);
        return;
    default:
        if (state != SCRBS_DISABLED)
            PaintGripper(dc, rect, part == SBP_GRIPPERVERT, inks);
        return;
    }
}

bool ScrollBarPartDisabled(int part, int state)
{
    return part == SBP_ARROWBTN ? state % 4 == 0 : state == SCRBS_DISABLED;
}

std::optional<COLORREF> ScrollBarPartColor(int part, int state, int property, const SchemeInks& inks)
{
    const bool track = part >= SBP_LOWERTRACKHORZ && part <= SBP_UPPERTRACKVERT;
    return PartInk(property, ScrollBarPartDisabled(part, state), inks.DropBorder,
                   track ? TrackFace : inks.DropFaceBottom);
}

int TrackBarStateCount(int part)
{
    if (part == TKP_TRACK || part == TKP_TRACKVERT)
        return 1;
    return part >= TKP_THUMB && part <= TKP_THUMBRIGHT ? 5 : 0;
}

void PaintTrackBarPart(HDC dc, int part, int state, const RECT& rect, const SchemeInks& inks)
{
    if (part == TKP_TRACK || part == TKP_TRACKVERT) {
        Fill(dc, rect, inks.FieldBorder);
        Fill(dc, Inside(rect), BarTop);
        return;
    }
    // The thumbs from TKP_THUMB on: whether each stands upright, and where it points.
    struct ThumbLook {
        bool upright;
        Thumb shape;
    };
    constexpr ThumbLook Thumbs[] = {{true, Thumb::Plain},  {true, Thumb::PointsToEnd},    {true, Thumb::PointsToStart},
                                    {false, Thumb::Plain}, {false, Thumb::PointsToStart}, {false, Thumb::PointsToEnd}};
    const ThumbLook& look = Thumbs[part - TKP_THUMB];
    PaintThumb(dc, rect, state, look.upright, look.shape, inks);
}

bool TrackBarPartDisabled(int part, int state) { return part >= TKP_THUMB && state == TUS_DISABLED; }

std::optional<COLORREF> TrackBarPartColor(int part, int state, int property, const SchemeInks& inks)
{
    return PartInk(property, TrackBarPartDisabled(part, state), inks.FieldBorder,
                   part == TKP_TRACK || part == TKP_TRACKVERT ? BarTop : FaceBottom);
}

// A pane lies flat on the bar, a divider (a shaded line with a light one beside it) at its right
// edge; the pane beside the gripper has none. The gripper is a triangle of six square dots in the
// lower right corner, each with a light shine below and right of it.
void PaintStatusPart(HDC dc, int part, const RECT& rect, const SchemeInks& inks)
{
    const auto [l, t, r, b] = rect;
    if (part == SP_PANE) {
        Fill(dc, {r - 2, t + 1, r - 1, b - 1}, inks.HeaderShade);
        Fill(dc, {r - 1, t + 1, r, b - 1}, FaceTop);
        return;
    }
    if (part != SP_GRIPPER)
        return;
    constexpr int Pitch = 4;
    for (int row = 0; row < 3; ++row)
        for (int column = 2 - row; column < 3; ++column) {
            const int x = r - Pitch * (3 - column);
            const int y = b - Pitch * (3 - row);
            Fill(dc, {x + 1, y + 1, x + 3, y + 3}, FaceTop);
            Fill(dc, {x, y, x + 2, y + 2}, inks.HeaderShade);
        }
}

std::optional<COLORREF> StatusPartColor(int property, const SchemeInks& inks)
{
    return PartInk(property, false, inks.HeaderShade, GetSysColor(COLOR_BTNFACE));
}

} // namespace winapi_theme::detail
