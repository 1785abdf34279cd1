/*
 * Paints the non-client area from the same layout that hit-testing uses: frame, caption bar, icon,
 * buttons and title, then the menu bar, client edge, scroll bars and size box. A caption style
 * registered through SetCaptionStyle, while it reports itself active, replaces the frame, the
 * caption bar, the buttons and the title colour. A mutex-guarded set of handles records which
 * windows show an active caption. The caption font is created once and shared by the painter and
 * CaptionTextWidth.
 */
#include "platform/winapi/gdi/DrawHelpers.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/GdiOwners.h"
#include "platform/winapi/gdi/Icons.h"
#include "platform/winapi/gdi/SysColors.h"
#include "platform/winapi/gdi/Text.h"
#include "platform/winapi/user/CaptionStyle.h"
#include "platform/winapi/user/Menus.h"
#include "platform/winapi/user/NonClient.h"
#include "platform/winapi/user/Painting.h"
#include "platform/winapi/user/ScrollBars.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>

namespace detail = winapi_user::detail;

// The classic non-client look: a raised frame (or a thin line), the caption with its colour
// gradient, small icon, bold title and system buttons, the client edge and the scroll bars. Under
// a visual style the caption style draws the frame, the caption bar and its buttons instead.

namespace {

// Guards g_activeCaptions, which may be read and changed from more than one thread.
std::mutex g_activeMutex;
// Never destroyed: windows freed at program exit (the class library's Application and its forms)
// still reach it after static destructors have begun.
std::set<HWND>& g_activeCaptions = *new std::set<HWND>;

// The pointer is only stored here, never deleted. Setting it to null returns to the classic look.
std::atomic<const winapi_user::CaptionStyle*> g_captionStyle{nullptr};

// Returns null when no style is set or the style reports itself inactive. Callers then take the
// classic path.
const winapi_user::CaptionStyle* ActiveCaptionStyle()
{
    const winapi_user::CaptionStyle* style = g_captionStyle.load();
    return style && style->Active() ? style : nullptr;
}

// The caption font of the system metrics, as every other caption painter takes it.
HFONT CaptionFont()
{
    // Created once, on first use, from the system's caption font, and kept for the life of the
    // process.
    static const HFONT font = [] {
        NONCLIENTMETRICSA metrics{};
        metrics.cbSize = sizeof metrics;
        (void)SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        return CreateFontIndirectA(&metrics.lfCaptionFont);
    }();
    return font;
}

void Fill(HDC dc, const RECT& rect, int colorIndex) { (void)FillRect(dc, &rect, GetSysColorBrush(colorIndex)); }

COLORREF Blend(COLORREF from, COLORREF to, int step, int steps)
{
    const auto channel = [&](int shift) {
        const int a = static_cast<int>((from >> shift) & 0xFF), b = static_cast<int>((to >> shift) & 0xFF);
        // Each channel is interpolated linearly. From 0 to 255 at step 1 of 2, the result is 0 +
        // 255 × 1 / 2 = 127. The max keeps a 1-pixel-wide band from dividing by zero.
        return static_cast<COLORREF>(a + (b - a) * step / std::max(steps, 1)) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// Left to right from the caption colour to its gradient partner, in runs of one colour.
void FillGradient(HDC dc, const RECT& rect, int fromIndex, int toIndex)
{
    const COLORREF from = GetSysColor(fromIndex), to = GetSysColor(toIndex);
    const int width = rect.right - rect.left;
    const SelectionGuard selectBrush(dc, GetStockObject(DC_BRUSH));
    // Adjacent columns that blend to the same colour are painted with a single PatBlt, so a narrow
    // colour range costs few calls.
    for (int x = 0; x < width;) {
        const COLORREF color = Blend(from, to, x, width - 1);
        int run = 1;
        while (x + run < width && Blend(from, to, x + run, width - 1) == color)
            ++run;
        (void)SetDCBrushColor(dc, color);
        (void)PatBlt(dc, rect.left + x, rect.top, run, rect.bottom - rect.top, PATCOPY);
        x += run;
    }
}

// The style's frame: a band `border` wide on each side.
RECT DrawStyledFrame(HDC dc, const winapi_user::CaptionStyle& style, const RECT& outer, int border, bool active)
{
    // The four sides are top and bottom across the full width, with left and right between them,
    // so no pixel is painted twice.
    const RECT inside{outer.left + border, outer.top + border, outer.right - border, outer.bottom - border};
    for (const RECT& side : {RECT{outer.left, outer.top, outer.right, inside.top},
                             RECT{outer.left, inside.top, inside.left, inside.bottom},
                             RECT{inside.right, inside.top, outer.right, inside.bottom},
                             RECT{outer.left, inside.bottom, outer.right, outer.bottom}})
        style.DrawPiece(
            dc, {.piece = winapi_user::CaptionPiece::Frame, .active = active, .offered = true, .pressed = false}, side);
    return inside;
}

// Returns what is left inside the frame.
RECT DrawFrame(HDC dc, const detail::Window& window, const detail::NonClientLayout& layout, bool active)
{
    RECT rect = layout.outer;
    // Thin borders of 0 or 1 pixel keep the classic drawing even while a style is active.
    if (const auto* style = ActiveCaptionStyle(); style && layout.border >= 2)
        return DrawStyledFrame(dc, *style, rect, layout.border, active);
    if (layout.border == 1) {
        (void)FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&rect, -1, -1);
        return rect;
    }
    // A border of 0 draws nothing and returns the outer rectangle unchanged.
    if (layout.border < 2)
        return rect;
    (void)DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
    // The raised edge takes 2 pixels. The rest is filled one ring at a time: a 4-pixel sizing
    // frame gets 2 rings in the border colour, and a 3-pixel dialog frame gets 1 ring of 3D face.
    const int ring = layout.border - 2;
    const int color = (window.style & WS_THICKFRAME) ? (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                                                     : COLOR_3DFACE;
    for (int step = 0; step < ring; ++step) {
        (void)FrameRect(dc, &rect, GetSysColorBrush(color));
        InflateRect(&rect, -1, -1);
    }
    return rect;
}

// The title's colour index. A minimised top-level bar stands small and alone on the screen: its
// inactive title is dark on the inactive caption's grey, where the light grey of a window's
// inactive title would hardly read. A minimised document lies among its client's other documents
// and keeps their inactive title.
int TitleColour(const detail::Window& window, bool active)
{
    if (active)
        return COLOR_CAPTIONTEXT;
    return (window.style & WS_MINIMIZE) && !(window.style & WS_CHILD) ? COLOR_BTNTEXT : COLOR_INACTIVECAPTIONTEXT;
}

void DrawCaption(HDC dc, const detail::Window& window, const detail::NonClientLayout& layout, bool active)
{
    const winapi_user::CaptionStyle* style = ActiveCaptionStyle();
    RECT band = layout.caption;
    // The bottom pixel row of the caption is the separator line, painted in 3D face below the
    // gradient.
    band.bottom -= 1;
    if (style) {
        style->DrawPiece(dc,
                         {.piece = winapi_user::CaptionPiece::Bar, .active = active, .offered = true, .pressed = false},
                         layout.caption);
    } else {
        Fill(dc, RECT{band.left, band.bottom, band.right, band.bottom + 1}, COLOR_3DFACE);
        FillGradient(dc, band, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION,
                     active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    }
    // The icon is drawn only when the layout reserved a place for it.
    if (layout.icon.right > layout.icon.left) {
        if (const HICON icon = detail::CaptionIcon(window))
            (void)DrawIconEx(dc, layout.icon.left, layout.icon.top, icon, layout.icon.right - layout.icon.left,
                             layout.icon.bottom - layout.icon.top, 0, nullptr, DI_NORMAL);
    }
    // DrawCaptionButton returns at once for empty rectangles, so absent buttons draw nothing.
    for (const auto& [hit, rect] : {std::pair{HTCLOSE, layout.closeButton}, std::pair{HTMAXBUTTON, layout.maxButton},
                                    std::pair{HTMINBUTTON, layout.minButton}})
        detail::DrawCaptionButton(dc, window, hit, rect, {.active = active, .pressed = false});
    RECT text = detail::CaptionTextRect(layout);
    const SelectionGuard selectFont(dc, CaptionFont());
    // The previous background mode and text colour are put back after the title, leaving the DC as
    // the caller gave it.
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previousColor =
        SetTextColor(dc, style ? style->TitleColour(active) : GetSysColor(TitleColour(window, active)));
    (void)DrawTextA(dc, window.text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    (void)SetTextColor(dc, previousColor);
    (void)SetBkMode(dc, previousMode);
}

void DrawClientEdge(HDC dc, const detail::Window& window, const detail::NonClientLayout& layout)
{
    RECT rect = layout.edged;
    if (window.exStyle & WS_EX_CLIENTEDGE)
        (void)DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (window.exStyle & WS_EX_STATICEDGE)
        (void)DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
}

} // namespace

namespace winapi_user::detail {

// The order is the window's small icon, then its class's small icon, then the window's or class's
// large icon, and finally the system application icon.
HICON CaptionIcon(const Window& window)
{
    if (window.smallIcon)
        return window.smallIcon;
    if (window.windowClass->smallIcon)
        return window.windowClass->smallIcon;
    if (const HICON own = window.bigIcon ? window.bigIcon : window.windowClass->icon)
        return own;
    return LoadIconA(nullptr, IDI_APPLICATION);
}

RECT CaptionTextRect(const NonClientLayout& layout)
{
    RECT text = layout.caption;
    text.bottom -= 1; // above the separator line
    // The text starts 2 pixels past the icon, or 2 pixels in from the caption's left edge when
    // there is no icon.
    text.left = layout.icon.right > layout.icon.left ? layout.icon.right + 2 : text.left + 2;
    // The leftmost button is minimise when present, otherwise Close. With no buttons, the text
    // stops 2 pixels short of the caption's right end.
    const RECT& first = layout.minButton.right > layout.minButton.left ? layout.minButton : layout.closeButton;
    text.right = first.right > first.left ? first.left - 2 : text.right - 2;
    return text;
}

int CaptionTextWidth(const std::string& title)
{
    const HDC dc = GetDC(nullptr);
    SIZE size{};
    {
        // The inner scope deselects the font before the screen DC is released.
        const SelectionGuard selectFont(dc, CaptionFont());
        (void)GetTextExtentPoint32A(dc, title.c_str(), static_cast<int>(title.size()), &size);
    }
    (void)ReleaseDC(nullptr, dc);
    return size.cx;
}

bool IsCaptionActive(const Window& window)
{
    std::lock_guard lock(g_activeMutex);
    // A caption counts as active only while its handle is in the set.
    return g_activeCaptions.contains(window.handle);
}

void SetCaptionActive(HWND hwnd, bool active)
{
    std::lock_guard lock(g_activeMutex);
    if (active)
        g_activeCaptions.insert(hwnd);
    else
        g_activeCaptions.erase(hwnd);
}

// Dropping the handle also keeps a later window that reuses it from starting out active.
void ForgetCaptionState(HWND hwnd) { SetCaptionActive(hwnd, false); }

void DrawCaptionButton(HDC dc, const Window& window, LRESULT hit, const RECT& where, CaptionButtonState state)
{
    if (where.right <= where.left)
        return;
    // A maximised window's maximise button and a minimised window's minimise button are drawn as
    // Restore.
    const bool restores = (window.style & (hit == HTMAXBUTTON ? WS_MAXIMIZE : WS_MINIMIZE)) != 0;
    const bool offered = CaptionButtonOffered(window, hit);
    if (const auto* style = ActiveCaptionStyle()) {
        using winapi_user::CaptionPiece;
        const CaptionPiece piece = hit == HTCLOSE       ? CaptionPiece::Close
                                   : restores           ? CaptionPiece::Restore
                                   : hit == HTMAXBUTTON ? CaptionPiece::Maximise
                                                        : CaptionPiece::Minimise;
        style->DrawPiece(dc, {.piece = piece, .active = state.active, .offered = offered, .pressed = state.pressed},
                         where);
        return;
    }
    const UINT kind = hit == HTCLOSE       ? DFCS_CAPTIONCLOSE
                      : restores           ? DFCS_CAPTIONRESTORE
                      : hit == HTMAXBUTTON ? DFCS_CAPTIONMAX
                                           : DFCS_CAPTIONMIN;
    RECT rect = where;
    (void)DrawFrameControl(dc, &rect, DFC_CAPTION,
                           kind | (offered ? 0 : DFCS_INACTIVE) | (state.pressed ? DFCS_PUSHED : 0));
}

void DrawNonClient(const Window& window, HDC dc, bool active)
{
    // Painting uses window coordinates, with the outer rectangle placed at 0,0.
    const RECT outer{0, 0, window.windowRect.right - window.windowRect.left,
                     window.windowRect.bottom - window.windowRect.top};
    const NonClientLayout layout = LayoutNonClient(window, outer);
    (void)DrawFrame(dc, window, layout, active);
    if (layout.caption.bottom > layout.caption.top)
        DrawCaption(dc, window, layout, active);
    if (!IsRectEmpty(&layout.menuBar))
        PaintMenuBar(dc, window.menu, layout.menuBar, MenuBarHot(window.handle));
    DrawClientEdge(dc, window, layout);
    if (layout.vscroll.right > layout.vscroll.left)
        DrawScrollBar(dc, window, SB_VERT, PressedPart(window.handle, SB_VERT));
    if (layout.hscroll.right > layout.hscroll.left)
        DrawScrollBar(dc, window, SB_HORZ, PressedPart(window.handle, SB_HORZ));
    if (layout.sizeBox.right > layout.sizeBox.left)
        Fill(dc, layout.sizeBox, COLOR_3DFACE);
}

} // namespace winapi_user::detail

namespace winapi_user {

void SetCaptionStyle(const CaptionStyle* style) { g_captionStyle.store(style); }

} // namespace winapi_user
