/*
 * Answers every query the style makes about a part, once a class name has been matched by
 * ThemeClassOfName. It reports how many states the part has, paints it, gives its border, fill and
 * text colours, and gives its size. Buttons, combo boxes, fields, progress bars, headers, spin
 * buttons and tool bars are handled here. Tabs, scroll bars, track bars and status bars go to the
 * ThemeBarParts functions, and the window class goes to the ThemeWindowParts functions. HasPart is
 * the only place that bounds a part and state. PaintPart and PartColor select only by class and
 * part, and send parts they do not name to a default branch.
 */
#include "platform/winapi/theme/ThemeParts.h"

#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/theme/ThemeBarParts.h"
#include "platform/winapi/theme/ThemeDrawing.h"
#include "platform/winapi/theme/ThemeWindowParts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

// The style's parts of the buttons, fields, bars, headers and spin buttons; the tabs, scroll bars
// and track bars are ThemeBarParts'.

namespace winapi_theme::detail {

namespace {

// Two rings inside a face: the outer in `outer`, the inner half way to the face below it.
void Ring(HDC dc, const RECT& rect, COLORREF outer, COLORREF inner)
{
    // The outer ring runs along the face's edge and the inner one a pixel inside it. Each ring is
    // four one-pixel sides whose corners overlap.
    for (const auto& [inset, colour] : {std::pair{0, outer}, std::pair{1, inner}}) {
        RECT ring = rect;
        (void)InflateRect(&ring, -inset, -inset);
        const auto [l, t, r, b] = ring;
        Fill(dc, {l, t, r, t + 1}, colour);
        Fill(dc, {l, b - 1, r, b}, colour);
        Fill(dc, {l, t, l + 1, b}, colour);
        Fill(dc, {r - 1, t, r, b}, colour);
    }
}

void PaintPushButton(HDC dc, const RECT& rect, int state, const SchemeInks& inks)
{
    // The face is inset one pixel, so the outline drawn last on the full rectangle never covers
    // it.
    const RECT face = Inside(rect);
    switch (state) {
    case PBS_DISABLED:
        Fill(dc, face, DisabledFace);
        break;
    case PBS_PRESSED:
        Gradient(dc, face, PressedTop, PressedBottom, Along::Down);
        break;
    default:
        Gradient(dc, face, FaceTop, FaceBottom, Along::Down);
        break;
    }
    // Hot and defaulted buttons keep the normal gradient, and their ring is drawn over its edges.
    if (state == PBS_HOT)
        Ring(dc, face, HotDark, HotLight);
    else if (state == PBS_DEFAULTED)
        Ring(dc, face, inks.DefaultDark, inks.DefaultLight);
    RoundedOutline(dc, rect, state == PBS_DISABLED ? DisabledBorder : inks.ButtonBorder);
}

// The tick, as runs of three pixels down from (x, y) inside a 13-pixel box's frame.
constexpr std::array<POINT, 7> TickTops{{{3, 5}, {4, 6}, {5, 7}, {6, 6}, {7, 5}, {8, 4}, {9, 3}}};

void PaintCheckBox(HDC dc, const RECT& rect, int state, const SchemeInks& inks)
{
    // States 1 to 12 run in groups of four: state 6 is checked and hot, and state 12 is mixed and
    // disabled.
    const int column = (state - 1) / 4; // unchecked, checked, mixed
    const int row = (state - 1) % 4;    // normal, hot, pressed, disabled
    const bool disabled = row == 3;
    // The box is 13 pixels whatever the rectangle's size, matching what PartSize reports for this
    // part.
    RECT box{rect.left, rect.top, rect.left + 13, rect.top + 13};
    const GdiObject<HBRUSH> border(CreateSolidBrush(disabled ? DisabledBorder : inks.CheckBorder));
    (void)FrameRect(dc, &box, border.Get());
    (void)InflateRect(&box, -1, -1);
    if (disabled)
        Fill(dc, box, RGB(255, 255, 255));
    else if (row == 2)
        Gradient(dc, box, RGB(176, 176, 167), RGB(231, 231, 224), Along::Down);
    else
        Gradient(dc, box, RGB(220, 220, 215), RGB(255, 255, 255), Along::Down);
    if (row == 1)
        Ring(dc, box, HotDark, HotLight);
    const COLORREF mark = disabled ? DisabledBorder : inks.CheckMark;
    if (column == 1) {
        // Seven columns from x 3 to 9, each 3 pixels tall. The tops descend to (5, 7) and rise to
        // (9, 3), so the column at x 5 covers y 7 to 9.
        for (const POINT top : TickTops)
            Fill(dc, {rect.left + top.x, rect.top + top.y, rect.left + top.x + 1, rect.top + top.y + 3}, mark);
    } else if (column == 2) {
        // A mixed box gets a solid 7-by-7 square, from 3 to 10 inside the box.
        Fill(dc, {rect.left + 3, rect.top + 3, rect.left + 10, rect.top + 10}, mark);
    }
}

// A disc `diameter` (odd) pixels across from (left, top), each row in `colourOfRow(row)`.
template <typename RowColour>
void Disc(HDC dc, int left, int top, int diameter, RowColour colourOfRow)
{
    const double radius = diameter / 2.0;
    const int centre = left + diameter / 2;
    for (int row = 0; row < diameter; ++row) {
        const double down = row + 0.5 - radius;
        // Half-width of each row at its centre line. For diameter 5 (radius 2.5) the rows reach 1,
        // 2, 2, 2, 1, giving spans of 3, 5, 5, 5 and 3 pixels. An odd diameter keeps the span
        // symmetric about `centre`.
        const int reach = static_cast<int>(std::lround(std::sqrt(radius * radius - down * down) - 0.5));
        Fill(dc, {centre - reach, top + row, centre + reach + 1, top + row + 1}, colourOfRow(row));
    }
}

// The check box's face, as a colour per row of a disc `diameter` pixels across.
[[nodiscard]] auto GlyphFace(int row4, int diameter)
{
    const bool disabled = row4 == 3;
    const COLORREF top = disabled ? RGB(255, 255, 255) : row4 == 2 ? RGB(176, 176, 167) : RGB(220, 220, 215);
    const COLORREF bottom = disabled ? RGB(255, 255, 255) : row4 == 2 ? RGB(231, 231, 224) : RGB(255, 255, 255);
    // These are the same top and bottom colours as PaintCheckBox's three faces, spread over the
    // disc's rows. The callers pass diameter 9 or 11, so the divisor is never zero.
    return [=](int row) { return Mix(top, bottom, 255 - row * 255 / (diameter - 1)); };
}

// A round 13-pixel glyph: the check box's border and face, the hot ring, and a dot when checked.
void PaintRadioButton(HDC dc, const RECT& rect, int state, const SchemeInks& inks)
{
    // Checked when the state is 5 to 8; the radio button has only the unchecked and checked
    // groups.
    const bool checked = (state - 1) / 4 == 1;
    const int row4 = (state - 1) % 4; // normal, hot, pressed, disabled
    const bool disabled = row4 == 3;
    const auto solid = [](COLORREF colour) { return [colour](int) { return colour; }; };
    Disc(dc, rect.left, rect.top, 13, solid(disabled ? DisabledBorder : inks.CheckBorder));
    // A hot button stacks 13-, 11- and 9-pixel discs, which leaves a one-pixel orange ring between
    // the border and the face.
    if (row4 == 1) {
        Disc(dc, rect.left + 1, rect.top + 1, 11, solid(HotDark));
        Disc(dc, rect.left + 2, rect.top + 2, 9, GlyphFace(row4, 9));
    } else {
        Disc(dc, rect.left + 1, rect.top + 1, 11, GlyphFace(row4, 11));
    }
    // An offset of 4 plus a radius of 2 puts the dot's centre at 6, the centre column of the
    // 13-pixel glyph.
    if (checked)
        Disc(dc, rect.left + 4, rect.top + 4, 5, solid(disabled ? DisabledBorder : inks.CheckMark));
}

// The group box's frame is the same light line in every scheme.
constexpr COLORREF GroupBorder = RGB(208, 208, 191);

void PaintGroupBox(HDC dc, const RECT& rect, int state)
{
    RoundedOutline(dc, rect, state == GBS_DISABLED ? DisabledBorder : GroupBorder);
}

[[nodiscard]] int ButtonStateCount(int part)
{
    switch (part) {
    case BP_PUSHBUTTON:
        return 5;
    case BP_RADIOBUTTON:
        return 8;
    case BP_CHECKBOX:
        return 12;
    case BP_GROUPBOX:
        return 2;
    default:
        return 0;
    }
}

[[nodiscard]] bool ButtonPartDisabled(int part, int state)
{
    switch (part) {
    case BP_PUSHBUTTON:
        return state == PBS_DISABLED;
    case BP_GROUPBOX:
        return state == GBS_DISABLED;
    default:
        // Radio and check boxes end each group of four with the disabled state, so states 4, 8 and
        // 12 are disabled.
        return state % 4 == 0;
    }
}

[[nodiscard]] COLORREF ButtonBorderColour(int part, const SchemeInks& inks)
{
    switch (part) {
    case BP_PUSHBUTTON:
        return inks.ButtonBorder;
    case BP_GROUPBOX:
        return GroupBorder;
    default:
        return inks.CheckBorder;
    }
}

void PaintButtonPart(HDC dc, int part, int state, const RECT& rect, const SchemeInks& inks)
{
    switch (part) {
    case BP_PUSHBUTTON:
        PaintPushButton(dc, rect, state, inks);
        return;
    case BP_RADIOBUTTON:
        PaintRadioButton(dc, rect, state, inks);
        return;
    case BP_GROUPBOX:
        PaintGroupBox(dc, rect, state);
        return;
    default:
        PaintCheckBox(dc, rect, state, inks);
        return;
    }
}

// A light face over a band three pixels high (the scheme's shade, orange while hot), with a
// divider at the right edge; a pressed item sinks, its face running from dark to light.
void PaintHeaderItem(HDC dc, const RECT& rect, int state, const SchemeInks& inks)
{
    // The band is three rows where there is room: height 20 gives 3, height 6 gives 2, and height
    // 2 gives 0, so no band is drawn.
    const int band = std::min(3, (rect.bottom - rect.top) / 3);
    const RECT face{rect.left, rect.top, rect.right, rect.bottom - band};
    const RECT under{rect.left, face.bottom, rect.right, rect.bottom};
    if (state == HIS_PRESSED)
        Gradient(dc, face, PressedTop, PressedBottom, Along::Down);
    else
        Gradient(dc, face, FaceTop, HeaderFaceBottom, Along::Down);
    if (state == HIS_HOT)
        Gradient(dc, under, HotLight, HotDark, Along::Down);
    else
        Gradient(dc, under, HeaderFaceBottom, inks.HeaderShade, Along::Down);
    // The divider is a shaded column with a light one to its right, both stopping 3 pixels inside
    // the face's top and bottom.
    Fill(dc, {rect.right - 2, rect.top + 3, rect.right - 1, face.bottom - 3}, inks.HeaderShade);
    Fill(dc, {rect.right - 1, rect.top + 3, rect.right, face.bottom - 3}, FaceTop);
}

// A tool-bar button lies flat on its bar until the mouse comes: only then, or pressed or
// checked, does it show a face with a rounded border.
void PaintToolBarButton(HDC dc, const RECT& rect, int state, const SchemeInks& inks)
{
    // Normal and disabled return before the outline, so only hot, pressed and other states get a
    // border. Every other state gets a flat PressedBottom face.
    switch (state) {
    case TS_NORMAL:
        Gradient(dc, rect, BarBottom, BarTop, Along::Down);
        return;
    case TS_DISABLED:
        Fill(dc, rect, DisabledFace);
        return;
    case TS_HOT:
        Gradient(dc, Inside(rect), FaceTop, FaceBottom, Along::Down);
        break;
    case TS_PRESSED:
        Gradient(dc, Inside(rect), PressedTop, PressedBottom, Along::Down);
        break;
    default:
        Fill(dc, Inside(rect), PressedBottom);
        break;
    }
    RoundedOutline(dc, rect, inks.DropBorder);
}

[[nodiscard]] COLORREF FieldFill(int state)
{
    // A read-only field shares the disabled fill, but PaintEditText draws its border in the normal
    // colour.
    return state == ETS_DISABLED || state == ETS_READONLY ? DisabledFace : GetSysColor(COLOR_WINDOW);
}

void PaintEditText(HDC dc, RECT rect, int state, const SchemeInks& inks)
{
    const GdiObject<HBRUSH> border(CreateSolidBrush(state == ETS_DISABLED ? DisabledBorder : inks.FieldBorder));
    (void)FrameRect(dc, &rect, border.Get());
    (void)InflateRect(&rect, -1, -1);
    Fill(dc, rect, FieldFill(state));
}

void PaintBar(HDC dc, const RECT& rect, Along along, const SchemeInks& inks)
{
    Gradient(dc, Inside(rect), BarTop, BarBottom, along);
    RoundedOutline(dc, rect, inks.FieldBorder);
}

// Chunks from the left (or the top) on; the last is cut where the rectangle ends.
void PaintChunks(HDC dc, const RECT& rect, Along along, const SchemeInks& inks)
{
    // While `saved` is alive, the clip is narrowed to the rectangle so the last chunk is cut where
    // the rectangle ends.
    const SavedDC saved(dc);
    (void)IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    const int length = along == Along::Across ? rect.right - rect.left : rect.bottom - rect.top;
    for (int at = 0; at < length; at += ChunkLength + ChunkSpace) {
        const RECT chunk = along == Along::Across
                               ? RECT{rect.left + at, rect.top, rect.left + at + ChunkLength, rect.bottom}
                               : RECT{rect.left, rect.top + at, rect.right, rect.top + at + ChunkLength};
        // Each chunk is shaded across its thickness, so horizontal chunks band downwards.
        Band(dc, chunk, inks.ChunkEdge, inks.ChunkMiddle, along == Along::Across ? Along::Down : Along::Across);
    }
}

[[nodiscard]] int StateCount(ThemeClass themeClass, int part)
{
    switch (themeClass) {
    case ThemeClass::Button:
        return ButtonStateCount(part);
    case ThemeClass::ComboBox:
        // Zero states marks a part that HasPart rejects.
        return part == CP_DROPDOWNBUTTON ? 4 : 0;
    case ThemeClass::Edit:
        return part == EP_EDITTEXT ? 6 : 0;
    case ThemeClass::Progress:
        return part >= PP_BAR && part <= PP_CHUNKVERT ? 1 : 0;
    case ThemeClass::Header:
        return part == HP_HEADERITEM ? 3 : 0;
    case ThemeClass::Spin:
        return part == SPNP_UP || part == SPNP_DOWN ? 4 : 0;
    case ThemeClass::ToolBar:
        return part == TP_BUTTON ? 5 : 0;
    case ThemeClass::Tab:
        return TabStateCount(part);
    case ThemeClass::ScrollBar:
        return ScrollBarStateCount(part);
    case ThemeClass::TrackBar:
        return TrackBarStateCount(part);
    case ThemeClass::Status:
        return part >= SP_PANE && part <= SP_GRIPPER ? 1 : 0;
    case ThemeClass::Window:
        return WindowStateCount(part);
    }
    return 0;
}

[[nodiscard]] bool Disabled(ThemeClass themeClass, int part, int state)
{
    switch (themeClass) {
    case ThemeClass::Button:
        return ButtonPartDisabled(part, state);
    case ThemeClass::ComboBox:
        return state == CBXS_DISABLED;
    case ThemeClass::Edit:
        return state == ETS_DISABLED;
    case ThemeClass::Spin:
        return state == UPS_DISABLED;
    case ThemeClass::ToolBar:
        return state == TS_DISABLED;
    case ThemeClass::Tab:
        return TabPartDisabled(part, state);
    case ThemeClass::ScrollBar:
        return ScrollBarPartDisabled(part, state);
    case ThemeClass::TrackBar:
        return TrackBarPartDisabled(part, state);
    case ThemeClass::Window:
        return WindowPartDisabled(part, state);
    case ThemeClass::Progress:
    case ThemeClass::Header:
    case ThemeClass::Status:
        return false;
    }
    return false;
}

} // namespace

std::optional<ThemeClass> ThemeClassOfName(std::string_view name)
{
    // Every key is upper case, which the case-folding comparison below relies on.
    static constexpr std::array<std::pair<std::string_view, ThemeClass>, 12> Names{{
        {"BUTTON", ThemeClass::Button},
        {"COMBOBOX", ThemeClass::ComboBox},
        {"EDIT", ThemeClass::Edit},
        {"PROGRESS", ThemeClass::Progress},
        {"HEADER", ThemeClass::Header},
        {"SPIN", ThemeClass::Spin},
        {"TOOLBAR", ThemeClass::ToolBar},
        {"TAB", ThemeClass::Tab},
        {"SCROLLBAR", ThemeClass::ScrollBar},
        {"TRACKBAR", ThemeClass::TrackBar},
        {"STATUS", ThemeClass::Status},
        {"WINDOW", ThemeClass::Window},
    }};
    const auto sameName = [name](std::string_view known) {
        // Each byte of `name` is folded through unsigned char before toupper, which keeps it
        // defined for bytes above 127. ranges::equal also requires equal lengths, so "Button"
        // matches but "BUTTONS" does not.
        return std::ranges::equal(name, known, {}, [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    };
    const auto* found = std::ranges::find_if(Names, [&](const auto& entry) { return sameName(entry.first); });
    if (found == Names.end())
        return std::nullopt;
    return found->second;
}

// An unknown part has a state count of 0, so every state fails for it.
bool HasPart(ThemeClass themeClass, int part, int state) { return state >= 1 && state <= StateCount(themeClass, part); }

void PaintPart(HDC dc, ThemeClass themeClass, int part, int state, const RECT& rect, const SchemeInks& inks)
{
    switch (themeClass) {
    case ThemeClass::Button:
        PaintButtonPart(dc, part, state, rect, inks);
        return;
    case ThemeClass::ComboBox:
        // The combo box draws its drop-down button whatever part is asked for.
        PaintArrowButton(dc, rect, state, Pointing::Down, inks);
        return;
    case ThemeClass::Spin:
        PaintArrowButton(dc, rect, state, part == SPNP_UP ? Pointing::Up : Pointing::Down, inks);
        return;
    case ThemeClass::Header:
        PaintHeaderItem(dc, rect, state, inks);
        return;
    case ThemeClass::ToolBar:
        PaintToolBarButton(dc, rect, state, inks);
        return;
    case ThemeClass::Tab:
        PaintTabPart(dc, part, state, rect, inks);
        return;
    case ThemeClass::ScrollBar:
        PaintScrollBarPart(dc, part, state, rect, inks);
        return;
    case ThemeClass::TrackBar:
        PaintTrackBarPart(dc, part, state, rect, inks);
        return;
    case ThemeClass::Status:
        PaintStatusPart(dc, part, rect, inks);
        return;
    case ThemeClass::Window:
        PaintWindowPart(dc, part, state, rect, inks);
        return;
    case ThemeClass::Edit:
        PaintEditText(dc, rect, state, inks);
        return;
    case ThemeClass::Progress:
        switch (part) {
        case PP_BAR:
            PaintBar(dc, rect, Along::Down, inks);
            return;
        case PP_BARVERT:
            PaintBar(dc, rect, Along::Across, inks);
            return;
        case PP_CHUNK:
            PaintChunks(dc, rect, Along::Across, inks);
            return;
        default:
            // PP_CHUNKVERT, and any other progress part, lands here.
            PaintChunks(dc, rect, Along::Down, inks);
            return;
        }
    }
}

std::optional<COLORREF> PartColor(ThemeClass themeClass, int part, int state, int property, const SchemeInks& inks)
{
    // The window class is answered before the shared text colour, so its text colour comes from
    // WindowPartColor too.
    if (themeClass == ThemeClass::Window)
        return WindowPartColor(part, state, property, inks);
    const bool disabled = Disabled(themeClass, part, state);
    if (property == TMT_TEXTCOLOR) {
        if (disabled)
            return DisabledText;
        // Only the group box's caption uses the scheme's own text colour; every other enabled part
        // uses the system button text.
        return themeClass == ThemeClass::Button && part == BP_GROUPBOX ? inks.GroupText : GetSysColor(COLOR_BTNTEXT);
    }
    // These four classes answer border and fill through PartInk and give nullopt for any other
    // property.
    switch (themeClass) {
    case ThemeClass::Tab:
        return TabPartColor(part, state, property, inks);
    case ThemeClass::ScrollBar:
        return ScrollBarPartColor(part, state, property, inks);
    case ThemeClass::TrackBar:
        return TrackBarPartColor(part, state, property, inks);
    case ThemeClass::Status:
        return StatusPartColor(property, inks);
    default:
        break;
    }
    switch (property) {
    case TMT_BORDERCOLOR:
        if (disabled)
            return DisabledBorder;
        switch (themeClass) {
        case ThemeClass::Button:
            return ButtonBorderColour(part, inks);
        case ThemeClass::ComboBox:
        case ThemeClass::Spin:
        case ThemeClass::ToolBar:
            return inks.DropBorder;
        case ThemeClass::Header:
            return inks.HeaderShade;
        case ThemeClass::Edit:
        case ThemeClass::Progress:
            return inks.FieldBorder;
        case ThemeClass::Tab:
        case ThemeClass::ScrollBar:
        case ThemeClass::TrackBar:
        case ThemeClass::Status:
        case ThemeClass::Window:
            break; // answered above
        }
        return std::nullopt;
    case TMT_FILLCOLOR:
        switch (themeClass) {
        case ThemeClass::Button:
            return disabled ? DisabledFace : FaceBottom;
        case ThemeClass::ComboBox:
            return disabled ? DisabledFace : inks.DropFaceBottom;
        case ThemeClass::Edit:
            return FieldFill(state);
        case ThemeClass::Progress:
            // Chunk parts are numbered after the bar parts, so this comparison separates the two.
            return part >= PP_CHUNK ? inks.ChunkMiddle : BarBottom;
        case ThemeClass::Spin:
            return disabled ? DisabledFace : inks.DropFaceBottom;
        case ThemeClass::Header:
            return HeaderFaceBottom;
        case ThemeClass::ToolBar:
            return disabled ? DisabledFace : BarTop;
        case ThemeClass::Tab:
        case ThemeClass::ScrollBar:
        case ThemeClass::TrackBar:
        case ThemeClass::Status:
        case ThemeClass::Window:
            break; // answered above
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

SIZE PartSize(ThemeClass themeClass, int part, THEMESIZE size, const RECT* rect)
{
    // With no rectangle, TS_DRAW sizes come out as zero.
    const SIZE drawn = rect ? SIZE{rect->right - rect->left, rect->bottom - rect->top} : SIZE{0, 0};
    switch (themeClass) {
    case ThemeClass::Button:
        if (part == BP_CHECKBOX || part == BP_RADIOBUTTON)
            return {13, 13};
        break;
    case ThemeClass::ComboBox:
        // The drop-down button takes the system's vertical scroll-bar arrow size.
        return {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYVSCROLL)};
    case ThemeClass::Progress:
        if (part == PP_CHUNK)
            return {ChunkLength, size == TS_DRAW ? drawn.cy : 1};
        if (part == PP_CHUNKVERT)
            return {size == TS_DRAW ? drawn.cx : 1, ChunkLength};
        break;
    case ThemeClass::Edit:
    case ThemeClass::Header:
    case ThemeClass::Spin:
    case ThemeClass::ToolBar:
    case ThemeClass::Tab:
    case ThemeClass::ScrollBar:
    case ThemeClass::TrackBar:
    case ThemeClass::Status:
    case ThemeClass::Window:
        break;
    }
    // Borders and faces stretch: at least their frame, or all they are given.
    return size == TS_DRAW ? drawn : SIZE{4, 4};
}

} // namespace winapi_theme::detail
