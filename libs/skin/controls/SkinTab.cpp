/*
 * Skins tab and page controls from the skin's Tabs picture, and button-style tab controls from its
 * Buttons picture. PrepareImages makes oriented copies of the tab and pane pictures on attach and
 * on each skin change; with no tab picture the control paints itself. A paint draws the strip into
 * a work bitmap as if the tabs were on top, rotates it for side tabs and copies it into place,
 * then draws the scroll arrows and the pane border and opens that border under the chosen tab.
 * Close crosses drawn during a paint leave hit rectangles that a later left click is tested
 * against.
 */
#include "libs/skin/controls/SkinTab.h"

#include "libs/skin/SkinTypes.h"
#include "libs/skin/controls/SkinUpDown.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinDraw.h"
#include "libs/skin/drawing/SkinPaint.h"
#include "libs/skin/drawing/SkinRoutines.h"
#include "libs/skin/forms/WinSkinForm.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTabs.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/classlib/forms/graphics/GraphicsObjects.h"
#include "platform/winapi/controls/TabControl.h"

#include <array>
#include <utility>

TSkinTabPosition TabPositionOfStyle(LONG style)
{
    // TCS_BOTTOM alone is bottom, TCS_VERTICAL alone left, both together right, neither top.
    const bool bottom = (style & TCS_BOTTOM) != 0;
    const bool vertical = (style & TCS_VERTICAL) != 0;
    if (bottom)
        return vertical ? stpRight : stpBottom;
    return vertical ? stpLeft : stpTop;
}

RECT TabStripRect(const RECT& bounds, const RECT& pane, TSkinTabPosition position)
{
    // The strip is the bounds cut at the pane's side facing the tabs: top tabs, bounds 0..200 and
    // pane top 24 give a strip from 0 to 24.
    RECT strip = bounds;
    switch (position) {
    case stpTop:
        strip.bottom = pane.top;
        break;
    case stpBottom:
        strip.top = pane.bottom;
        break;
    case stpLeft:
        strip.right = pane.left;
        break;
    case stpRight:
        strip.left = pane.right;
        break;
    }
    return strip;
}

RECT TabInStrip(const RECT& item, TSkinTabPosition position, const RECT& bounds, const RECT& pane, int stripLength)
{
    // Places a tab in the work bitmap, drawn as for top tabs. Top moves it one row down; bottom
    // moves it up by pane.bottom + 1, so a tab at 181 below a pane ending at 180 starts at row 0;
    // side tabs swap axes and mirror, left on stripLength and right on bounds.right, so the later
    // rotation puts each back.
    switch (position) {
    case stpTop:
        return RECT{item.left, item.top + 1, item.right, item.bottom + 1};
    case stpBottom:
        return RECT{item.left, item.top - (pane.bottom + 1), item.right, item.bottom - (pane.bottom + 1)};
    case stpLeft:
        return RECT{stripLength - item.bottom, item.left, stripLength - item.top, item.right};
    case stpRight:
        return RECT{item.top - 1, bounds.right - item.right, item.bottom - 1, bounds.right - item.left};
    }
    return item;
}

namespace {

// A 24-bit copy of the picture, flipped top to bottom when asked; null for an empty picture.
std::unique_ptr<TBitmap> OrientedCopy(TBitmap& picture, bool flip)
{
    // An empty picture gives null, so a Tabs element without an image leaves HasTabs false.
    if (picture.Empty())
        return nullptr;
    auto copy = std::make_unique<TBitmap>();
    CopyBitmap(picture, *copy);
    // The copy is 24-bit whatever the source's format.
    copy->SetPixelFormat(pf24bit);
    // Bottom tabs use the picture upside down.
    if (flip)
        FlipBitmap(*copy);
    return copy;
}

} // namespace

void TSkinTab::ControlAttached()
{
    // A plain tab control gives null here and takes mode 2.
    auto* pages = dynamic_cast<TPageControl*>(m_control);
    // A plain tab control's windowless children stand on its pane and are painted after it.
    if (!pages)
        m_mode = 2;
    // Close crosses only on a page control whose Tag is TabCloseButtonsTag and whose tabs are on
    // top.
    m_closeButtons = pages && pages->Tag() == TabCloseButtonsTag &&
                     TabPositionOfStyle(GetWindowLongA(m_handle, GWL_STYLE)) == stpTop;
    PrepareImages();
}

void TSkinTab::AttachWindow(TWinSkinForm& form, HWND window)
{
    TSkinHook::AttachWindow(form, window);
    // Only the hook's own window rebuilds the pictures.
    if (Handle() == window)
        PrepareImages();
}

void TSkinTab::SkinChanged()
{
    // The pictures are rebuilt before the base reacts to the new skin.
    PrepareImages();
    TSkinHook::SkinChanged();
}

bool TSkinTab::HasTabs() const { return m_tabImage != nullptr; }

void TSkinTab::PrepareImages()
{
    // Without a handle the style reads as 0, which is top.
    m_position = TabPositionOfStyle(m_handle ? GetWindowLongA(m_handle, GWL_STYLE) : 0);
    // The old pictures go first, so a skin without Tabs leaves none.
    m_tabImage.reset();
    m_paneImage.reset();
    if (!m_data)
        return;
    TSkinElements& elements = m_data->Elements();
    TDataSkinBorder* tabs = elements.BorderElement("Tabs");
    TDataSkinObject* pane = elements.Element("Tab.Pane");
    if (!tabs)
        return;
    m_tabImage = OrientedCopy(tabs->Image, m_position == stpBottom);
    // Tabs style 0 takes the pane from the Tabs Glyph, style 1 from the Tab.Pane element; any
    // other style gets no pane picture and no pane border.
    if (tabs->Style == 0)
        m_paneImage = OrientedCopy(tabs->Glyph, m_position == stpBottom);
    else if (tabs->Style == 1 && pane)
        m_paneImage = OrientedCopy(pane->Image, m_position == stpBottom);
    if (!m_paneImage)
        return;
    // The pane picture is drawn straight on the window, so for side tabs it is rotated once here.
    if (m_position == stpLeft)
        RotateLeft(*m_paneImage);
    else if (m_position == stpRight)
        RotateRight(*m_paneImage);
}

bool TSkinTab::BeforeMessage(TMessage& message)
{
    // Without a tab picture the control keeps its own painting.
    if (!HasTabs())
        return TSkinHook::BeforeMessage(message);
    switch (message.Msg) {
    case WM_PAINT:
        HandlePaint(message);
        return false;
    case WM_LBUTTONDOWN:
        // A click on a close cross is answered here with a result of 0.
        if (m_closeButtons && HitCloseButton(message)) {
            message.Result = 0;
            return false;
        }
        break;
    default:
        break;
    }
    return TSkinHook::BeforeMessage(message);
}

bool TSkinTab::HitCloseButton(const TMessage& message)
{
    // The words are signed, so a point left of or above the control is negative.
    const POINT at{static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))};
    // The index is the tab's; a tab without a drawn cross has an empty rectangle that never hits.
    for (std::size_t tab = 0; tab < m_hitRects.size(); ++tab) {
        if (!PtInRect(&m_hitRects[tab], at))
            continue;
        // The rectangles are those of the last paint: once a page goes, the others are stale.
        const HWND control = m_handle;
        // The form gets WM_SKIN_CLOSETAB with the control and tab index; a nonzero answer keeps
        // the page, and without a form the page goes.
        const bool keep = m_form && SendMessageA(m_form->Window(), WM_SKIN_CLOSETAB, reinterpret_cast<WPARAM>(control),
                                                 static_cast<LPARAM>(tab)) != 0;
        m_hitRects.clear();
        // The page is matched by its TabIndex, not by its place among the pages.
        if (auto* pages = dynamic_cast<TPageControl*>(m_control); pages && !keep)
            for (int i = 0; i < pages->PageCount(); ++i)
                if (pages->Pages(i)->TabIndex() == static_cast<int>(tab)) {
                    delete pages->Pages(i);
                    break;
                }
        // The control may be gone after the form's handler or the delete, so it is checked before
        // invalidating.
        if (IsWindow(control))
            (void)InvalidateRect(control, nullptr, TRUE);
        return true;
    }
    return false;
}

void TSkinTab::PaintSkin(HDC dc, const RECT& rect)
{
    if (!HasTabs())
        return;
    ReadWindowState();
    RECT pane = rect;
    (void)SendMessageA(m_handle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&pane));
    // TCM_ADJUSTRECT with FALSE gives the display area; 4 pixels more take in its border, and one
    // row comes off the tab side: a display top of 28 gives a pane top of 25.
    InflateRect(&pane, 4, 4);
    switch (m_position) {
    case stpTop:
        ++pane.top;
        break;
    case stpBottom:
        --pane.bottom;
        break;
    case stpLeft:
        ++pane.left;
        break;
    case stpRight:
        --pane.right;
        break;
    }
    // Strip first, arrows over it, then the border and the opening over the border; in mode 2 the
    // windowless children come last.
    PaintStrip(dc, rect, pane);
    DrawScrollArrows(dc, TabStripRect(rect, pane, m_position));
    DrawPaneBorder(dc, pane);
    OpenPaneUnderChosenTab(dc, pane);
    if (auto* windowed = dynamic_cast<TWinControl*>(m_control); windowed && m_mode == 2)
        windowed->PaintControls(dc, nullptr);
}

void TSkinTab::PaintStrip(HDC dc, const RECT& rect, const RECT& pane)
{
    const int count = static_cast<int>(SendMessageA(m_handle, TCM_GETITEMCOUNT, 0, 0));
    const int focus = static_cast<int>(SendMessageA(m_handle, TCM_GETCURFOCUS, 0, 0));
    const auto images = reinterpret_cast<HIMAGELIST>(SendMessageA(m_handle, TCM_GETIMAGELIST, 0, 0));
    // The hit rectangles start empty on every paint, one per tab.
    m_hitRects.assign(static_cast<std::size_t>(std::max(0, count)), RECT{});
    const RECT strip = TabStripRect(rect, pane, m_position);
    const bool side = m_position == stpLeft || m_position == stpRight;
    int width = strip.right - strip.left;
    int height = strip.bottom - strip.top;
    if (width <= 0 || height <= 0)
        return;
    // Side strips are drawn lying down: width and height swap here and the bitmap is rotated
    // after.
    if (side)
        std::swap(width, height);
    m_work.SetPixelFormat(pf24bit);
    m_work.SetSize(width, height);
    TCanvas& canvas = *m_work.Canvas();
    // The gaps between tabs show the parent's colour.
    FillParentColor(canvas.Handle(), RECT{0, 0, width, height});
    if (const auto font = reinterpret_cast<HFONT>(SendMessageA(m_handle, WM_GETFONT, 0, 0)))
        canvas.Font()->SetHandle(font);
    const TDataSkinObject& tabs = *m_data->Elements().Element("Tabs");
    const TColor fallback = m_data->Elements().Colours().ButtonText;
    for (int i = 0; i < count; ++i) {
        std::array<char, 80> text{};
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_STATE;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        item.iImage = -1;
        RECT itemRect{};
        if (!SendMessageA(m_handle, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)) ||
            !SendMessageA(m_handle, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&itemRect)))
            continue;
        // For side tabs stripLength is the strip's height, on which a left tab is mirrored.
        const RECT place = TabInStrip(itemRect, m_position, rect, pane, side ? width : height);
        // The focused tab draws frame 2, the others frame 1.
        const int state = i == focus ? 2 : 1;
        DrawTab(canvas.Handle(), place, state);
        if (m_closeButtons)
            DrawCloseCross(place, i);
        // Other tabs take NormalColour2 and the chosen one MouseOverColour2; -1 falls back to the
        // skin's button text.
        const TColor colour = state == 1 ? tabs.NormalColour2 : tabs.MouseOverColour2;
        canvas.Font()->SetColor(colour == -1 ? fallback : colour);
        // A text that fills all 80 chars still ends in a null.
        text.back() = '\0';
        DrawImageText(canvas, place, 1, text.data(), item.iImage, images, m_enabled, BiDiTextFlags(0));
    }
    if (m_position == stpLeft)
        RotateLeft(m_work);
    else if (m_position == stpRight)
        RotateRight(m_work);
    (void)BitBlt(dc, strip.left, strip.top, strip.right - strip.left, strip.bottom - strip.top,
                 m_work.Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TSkinTab::DrawScrollArrows(HDC dc, const RECT& strip)
{
    std::array<RECT, 2> arrows{};
    // Two arrow rectangles are filled in; the flags say whether they are shown and which are
    // enabled.
    const LRESULT flags = SendMessageA(m_handle, TCM_GETSCROLLARROWS, 0, reinterpret_cast<LPARAM>(arrows.data()));
    if ((flags & TCSA_SHOWN) == 0)
        return;
    // The row runs on under the arrows: the strip behind them is cleared across its depth.
    RECT behind{arrows[0].left, arrows[0].top, arrows[1].right, arrows[1].bottom};
    // Arrows over the strip have it cleared across its full depth behind them.
    if (RECT inStrip{}; IntersectRect(&inStrip, &behind, &strip)) {
        behind.top = strip.top;
        behind.bottom = strip.bottom;
    }
    FillParentColor(dc, behind);
    const std::array<LRESULT, 2> enabledFlags{TCSA_LEFTENABLED, TCSA_RIGHTENABLED};
    // Side 0 is the left half of the skin's up-down, side 1 the right; an arrow without its
    // enabled flag draws disabled.
    for (std::size_t side = 0; side < arrows.size(); ++side)
        DrawSkinUpDownHalf(dc, arrows[side], *m_data, true, static_cast<int>(side),
                           (flags & enabledFlags[side]) != 0 ? udsNormal : udsDisabled);
}

void TSkinTab::DrawTab(HDC dc, const RECT& rect, int state) const
{
    const TDataSkinObject& tabs = *m_data->Elements().Element("Tabs");
    const TSkinMargins margins{tabs.LeftWidth, tabs.TopHeight, tabs.RightWidth, tabs.BottomHeight};
    // The tab picture is taken as five frames and `state` picks one; Trans 1 draws it transparent.
    DrawElement(dc, rect, *m_tabImage, false, tabs.Tile == 1, tabs.Trans == 1, 5, state, margins);
}

void TSkinTab::DrawCloseCross(const RECT& rect, int index)
{
    TCanvas& canvas = *m_work.Canvas();
    // A tab ending at x 100, y 0 gets a box from (92,2) to (98,8) with both diagonals: the
    // polyline closes the box and draws one, MoveTo and LineTo the other.
    const int r = rect.right;
    const int t = rect.top;
    const std::array<TPoint, 6> box{
        {{r - 8, t + 2}, {r - 2, t + 2}, {r - 2, t + 8}, {r - 8, t + 8}, {r - 8, t + 2}, {r - 2, t + 8}}};
    canvas.Polyline(box);
    canvas.MoveTo(r - 2, t + 2);
    canvas.LineTo(r - 8, t + 8);
    // The cross's box is kept in work-bitmap coordinates, which the click test uses as they are.
    m_hitRects[static_cast<std::size_t>(index)] = RECT{r - 8, t + 2, r - 2, t + 8};
}

void TSkinTab::DrawPaneBorder(HDC dc, const RECT& pane)
{
    if (!m_paneImage)
        return;
    const TDataSkinObject& tabs = *m_data->Elements().Element("Tabs");
    const TDataSkinObject* paneElement = m_data->Elements().Element("Tab.Pane");
    // These margins serve the Tabs glyph; with a nonzero style and a Tab.Pane element, that
    // element's margins are used.
    TSkinMargins margins{4, 5, 4, 4};
    if (tabs.Style != 0 && paneElement)
        margins = TSkinMargins{paneElement->LeftWidth, paneElement->TopHeight, paneElement->RightWidth,
                               paneElement->BottomHeight};
    try {
        // The pane picture is drawn as one frame over the whole pane.
        DrawElement(dc, pane, *m_paneImage, false, false, false, 1, 1, margins);
    } catch (const std::exception&) {
        // The pane keeps the control's own border.
    }
}

// The chosen tab's picture is open at its foot and ends in the pane's face: the pane's border is
// cleared under it, between the tab's sides, to the depth of the border picture's edge facing the
// tabs, with the colour the picture shows inside that edge.
void TSkinTab::OpenPaneUnderChosenTab(HDC dc, const RECT& pane) const
{
    // The focused tab counts as the chosen one; -1 or no rectangle leaves the border closed.
    const int chosen = static_cast<int>(SendMessageA(m_handle, TCM_GETCURFOCUS, 0, 0));
    RECT tab{};
    if (!m_paneImage || m_paneImage->Empty() || chosen < 0 ||
        !SendMessageA(m_handle, TCM_GETITEMRECT, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(&tab)))
        return;
    const HDC picture = m_paneImage->Canvas()->Handle();
    const int width = m_paneImage->Width(), height = m_paneImage->Height();
    const bool side = m_position == stpLeft || m_position == stpRight;
    // From the picture's edge facing the tabs inwards, along its middle.
    const auto at = [&](int step) {
        switch (m_position) {
        case stpTop:
            return GetPixel(picture, width / 2, step);
        case stpBottom:
            return GetPixel(picture, width / 2, height - 1 - step);
        case stpLeft:
            return GetPixel(picture, step, height / 2);
        case stpRight:
            return GetPixel(picture, width - 1 - step, height / 2);
        }
        return CLR_INVALID;
    };
    // With top tabs, a 20-pixel-high picture whose row 10 is the face and rows 0 to 2 differ gives
    // a depth of 3; the search never passes half the depth.
    const COLORREF inside = at((side ? width : height) / 2);
    int depth = 0;
    while (depth < (side ? width : height) / 2 && at(depth) != inside)
        ++depth;
    RECT open{};
    switch (m_position) {
    case stpTop:
        // One pixel is kept at each side of the tab so its sides join the border.
        open = RECT{tab.left + 1, pane.top, tab.right - 1, pane.top + depth};
        break;
    case stpBottom:
        open = RECT{tab.left + 1, pane.bottom - depth, tab.right - 1, pane.bottom};
        break;
    case stpLeft:
        open = RECT{pane.left, tab.top + 1, pane.left + depth, tab.bottom - 1};
        break;
    case stpRight:
        open = RECT{pane.right - depth, tab.top + 1, pane.right, tab.bottom - 1};
        break;
    }
    RECT shown{};
    // A depth of 0 draws nothing, and the opening is clipped to the pane.
    if (depth > 0 && IntersectRect(&shown, &open, &pane))
        FillRectColor(dc, shown, static_cast<TColor>(inside));
}

// Button tabs need the skin's Buttons picture.
bool TSkinTabBtn::HasPicture() const { return m_data && !m_data->Elements().Buttons().Image.Empty(); }

bool TSkinTabBtn::BeforeMessage(TMessage& message)
{
    if (message.Msg == WM_PAINT && HasPicture()) {
        HandlePaint(message);
        return false;
    }
    return TSkinHook::BeforeMessage(message);
}

void TSkinTabBtn::PaintSkin(HDC dc, const RECT& rect)
{
    if (!HasPicture())
        return;
    ReadWindowState();
    RECT display = rect;
    (void)SendMessageA(m_handle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    InflateRect(&display, 4, 4);
    // The strip runs from the top to one row past the display area, so button tabs are drawn only
    // above it.
    const RECT strip{rect.left, rect.top, rect.right, display.top + 1};
    if (strip.right <= strip.left || strip.bottom <= strip.top)
        return;
    m_work.SetPixelFormat(pf24bit);
    m_work.SetSize(strip.right - strip.left, strip.bottom - strip.top);
    TCanvas& canvas = *m_work.Canvas();
    FillRectColor(canvas.Handle(), RECT{0, 0, m_work.Width(), m_work.Height()},
                  m_data->Elements().Colours().ButtonFace);
    if (const auto font = reinterpret_cast<HFONT>(SendMessageA(m_handle, WM_GETFONT, 0, 0)))
        canvas.Font()->SetHandle(font);
    // Black unless the Buttons element gives a colour for the state.
    canvas.Font()->SetColor(clBlack);
    TDataSkinButton& buttons = m_data->Elements().Buttons();
    const int count = static_cast<int>(SendMessageA(m_handle, TCM_GETITEMCOUNT, 0, 0));
    const int focus = static_cast<int>(SendMessageA(m_handle, TCM_GETCURFOCUS, 0, 0));
    const auto images = reinterpret_cast<HIMAGELIST>(SendMessageA(m_handle, TCM_GETIMAGELIST, 0, 0));
    const TSkinMargins margins{buttons.LeftWidth, buttons.TopHeight, buttons.RightWidth, buttons.BottomHeight};
    for (int i = 0; i < count; ++i) {
        std::array<char, 80> text{};
        TCITEMA item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        item.iImage = -1;
        RECT place{};
        if (!SendMessageA(m_handle, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)) ||
            !SendMessageA(m_handle, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&place)))
            continue;
        // Each tab moves into work-bitmap coordinates, one row lower.
        OffsetRect(&place, -strip.left, 1 - strip.top);
        const int state = i == focus ? 2 : 1;
        DrawElement(canvas.Handle(), place, buttons.Image, false, buttons.Tile == 1, buttons.Trans == 1,
                    std::max(buttons.Frame, 1), state, margins);
        if (state == 1 && buttons.HasNormalColour2)
            canvas.Font()->SetColor(buttons.NormalColour2);
        else if (state == 2 && buttons.HasPressedColour2)
            canvas.Font()->SetColor(buttons.PressedColour2);
        text.back() = '\0';
        DrawImageText(canvas, place, 1, text.data(), item.iImage, images, m_enabled, BiDiTextFlags(0));
    }
    (void)BitBlt(dc, strip.left, strip.top, m_work.Width(), m_work.Height(), canvas.Handle(), 0, 0, SRCCOPY);
}
