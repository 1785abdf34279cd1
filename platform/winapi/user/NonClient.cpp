/*
 * Computes the classic non-client layout from a window's style bits and outer rectangle. The
 * layout is built from the outside in: frame, caption with its buttons and icon, menu bar, client
 * edge, then scroll bars taken out of the client. A minimised window is laid out instead as a
 * caption bar only. DefaultHitTest builds the same layout from the window's screen rectangle and
 * checks its parts in a fixed order, so the first part that matches decides the answer. All sizes
 * come from GetSystemMetrics.
 */
#include "platform/winapi/user/NonClient.h"
#include "platform/winapi/user/Painting.h"

#include <algorithm>
#include <utility>

namespace winapi_user::detail {

namespace {

bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

bool Inside(const RECT& rect, POINT pt)
{
    return pt.x >= rect.left && pt.x < rect.right && pt.y >= rect.top && pt.y < rect.bottom;
}

// The thickest frame present wins. A sizing frame is 4 pixels, a dialog or modal frame 3, and a
// thin border 1.
int BorderThickness(DWORD style, DWORD exStyle)
{
    if (style & WS_THICKFRAME)
        return GetSystemMetrics(SM_CXFRAME);
    if ((exStyle & WS_EX_DLGMODALFRAME) || (style & WS_DLGFRAME))
        return GetSystemMetrics(SM_CXDLGFRAME);
    if (style & WS_BORDER)
        return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

// A client edge (2 pixels) and a static edge (1 pixel) add up when both are set.
int EdgeThickness(DWORD exStyle)
{
    return ((exStyle & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE) : 0) +
           ((exStyle & WS_EX_STATICEDGE) ? GetSystemMetrics(SM_CXBORDER) : 0);
}

// The far sides never pass the near ones, so a rectangle too small for the inset comes out empty
// rather than inverted. A 10-wide rectangle inset by 6 gets left = right = 6.
RECT Inset(const RECT& rect, int by)
{
    return RECT{rect.left + by, rect.top + by, std::max(rect.right - by, rect.left + by),
                std::max(rect.bottom - by, rect.top + by)};
}

// The small icon at the start of the caption bar.
RECT CaptionIcon(const RECT& bar)
{
    const int icon = GetSystemMetrics(SM_CXSMICON);
    // The icon is centred in the bar above its 1-pixel separator line. With a 19-pixel bar and a
    // 16-pixel icon, iconTop = top + (19 − 1 − 16) / 2 = top + 1.
    const int iconTop = bar.top + (bar.bottom - bar.top - 1 - icon) / 2;
    return RECT{bar.left + 2, iconTop, bar.left + 2 + icon, iconTop + icon};
}

// The system buttons, right to left: close, then maximise and minimise side by side.
void LayoutButtons(NonClientLayout& layout, DWORD style, DWORD exStyle)
{
    if (!(style & WS_SYSMENU))
        return;
    const RECT& bar = layout.caption;
    // With the 19-pixel caption, the buttons are 14 high and 16 wide and start 2 pixels below the
    // bar's top.
    const int height = bar.bottom - bar.top - 5;
    const int width = height + 2;
    const int top = bar.top + 2;
    layout.closeButton = RECT{bar.right - 2 - width, top, bar.right - 2, top + height};
    const bool tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
    // Tool windows get only Close. Maximise and minimise are laid out together when either box
    // style is set, with a 2-pixel gap before Close and none between each other.
    if (!tool && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
        layout.maxButton = RECT{layout.closeButton.left - 2 - width, top, layout.closeButton.left - 2, top + height};
        layout.minButton = RECT{layout.maxButton.left - width, top, layout.maxButton.left, top + height};
    }
    // Tool windows and modal-frame dialogs have no icon, which leaves `icon` empty and lets the
    // title start at the left edge.
    if (!tool && !(exStyle & WS_EX_DLGMODALFRAME))
        layout.icon = CaptionIcon(bar);
}

void LayoutScrollBars(NonClientLayout& layout, DWORD style, DWORD exStyle)
{
    RECT& client = layout.client;
    const int vertical = GetSystemMetrics(SM_CXVSCROLL), horizontal = GetSystemMetrics(SM_CYHSCROLL);
    // A bar is left out entirely when the client is narrower (or shorter) than the bar.
    const bool hasV = (style & WS_VSCROLL) && client.right - client.left >= vertical;
    const bool hasH = (style & WS_HSCROLL) && client.bottom - client.top >= horizontal;
    // The horizontal bar is taken first and spans the full width. The vertical bar is then cut
    // from what remains, so it ends above the horizontal one.
    if (hasH) {
        layout.hscroll = RECT{client.left, client.bottom - horizontal, client.right, client.bottom};
        client.bottom -= horizontal;
    }
    if (hasV) {
        const bool left = (exStyle & WS_EX_LEFTSCROLLBAR) != 0;
        layout.vscroll = left ? RECT{client.left, client.top, client.left + vertical, client.bottom}
                              : RECT{client.right - vertical, client.top, client.right, client.bottom};
        (left ? client.left : client.right) += left ? vertical : -vertical;
        if (hasH) {
            // The size box takes the corner where the two bars cross, and the horizontal bar is
            // shortened so that it stops at the vertical bar.
            layout.sizeBox = RECT{layout.vscroll.left, layout.hscroll.top, layout.vscroll.right, layout.hscroll.bottom};
            (left ? layout.hscroll.left : layout.hscroll.right) = left ? layout.vscroll.right : layout.vscroll.left;
        }
    }
}

LRESULT FrameHit(const NonClientLayout& layout, POINT pt)
{
    const RECT& outer = layout.outer;
    const int frame = layout.border;
    // The corners reach along the edges as far as a caption is high, as Win32's do.
    const int corner = GetSystemMetrics(SM_CYCAPTION) + frame;
    // Top and bottom are tested before left and right. A point in the frame band close to a corner
    // therefore always reads as that corner.
    const bool left = pt.x < outer.left + frame, right = pt.x >= outer.right - frame;
    const bool top = pt.y < outer.top + frame, bottom = pt.y >= outer.bottom - frame;
    // With a 4-pixel frame the corner reach is 19 + 4 = 23. A point 2 pixels below the top edge
    // and 20 pixels from the left edge gives HTTOPLEFT.
    const bool nearLeft = pt.x < outer.left + corner, nearRight = pt.x >= outer.right - corner;
    const bool nearTop = pt.y < outer.top + corner, nearBottom = pt.y >= outer.bottom - corner;
    if (top)
        return nearLeft ? HTTOPLEFT : nearRight ? HTTOPRIGHT : HTTOP;
    if (bottom)
        return nearLeft ? HTBOTTOMLEFT : nearRight ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left)
        return nearTop ? HTTOPLEFT : nearBottom ? HTBOTTOMLEFT : HTLEFT;
    if (right)
        return nearTop ? HTTOPRIGHT : nearBottom ? HTBOTTOMRIGHT : HTRIGHT;
    return HTNOWHERE;
}

} // namespace

NonClientLayout LayoutNonClient(DWORD style, DWORD exStyle, const RECT& outer, int menuBarHeight)
{
    NonClientLayout layout;
    layout.outer = outer;
    if (style & WS_MINIMIZE) {
        // Shown minimised (with no window manager to keep its icon), a window is a small caption
        // bar: a raised frame round its icon, title and buttons. A document of an MDI client offers
        // Restore (in Minimise's place), Maximise and Close; a top-level window's bar stands in for
        // its taskbar button and offers Restore, beside Close, and Close.
        layout.client = RECT{outer.left, outer.top, outer.left, outer.top};
        layout.border = GetSystemMetrics(SM_CXDLGFRAME);
        layout.caption = Inset(outer, layout.border);
        LayoutButtons(layout, style, exStyle);
        if (!(style & WS_CHILD))
            layout.minButton = std::exchange(layout.maxButton, RECT{});
        // The icon is set even for styles that LayoutButtons gives no icon.
        layout.icon = CaptionIcon(layout.caption);
        return layout;
    }
    layout.border = BorderThickness(style, exStyle);
    RECT inner = Inset(outer, layout.border);
    const int caption = CaptionHeight(style, exStyle);
    if (caption) {
        // The caption is cut short when the window is shorter than the frame and caption together.
        layout.caption = RECT{inner.left, inner.top, inner.right, std::min(inner.top + caption, inner.bottom)};
        inner.top = layout.caption.bottom;
        LayoutButtons(layout, style, exStyle);
    }
    if (menuBarHeight > 0) {
        layout.menuBar =
            RECT{inner.left, inner.top, inner.right, std::min<LONG>(inner.top + menuBarHeight, inner.bottom)};
        inner.top = layout.menuBar.bottom;
    }
    // `edged` keeps the area before the client edge is removed, so the painter draws the edge
    // there.
    layout.edged = inner;
    layout.client = Inset(inner, EdgeThickness(exStyle));
    LayoutScrollBars(layout, style, exStyle);
    return layout;
}

NonClientLayout LayoutNonClient(const Window& window, const RECT& outer)
{
    return LayoutNonClient(window.style, window.exStyle, outer, MenuBarHeight(window));
}

bool CaptionButtonOffered(const Window& window, LRESULT hit)
{
    if (hit == HTMAXBUTTON)
        return (window.style & WS_MAXIMIZEBOX) != 0;
    if (hit == HTMINBUTTON)
        return (window.style & WS_MINIMIZEBOX) != 0;
    // Any hit other than maximise or minimise is treated as Close, which is offered unless the
    // class has CS_NOCLOSE.
    return !(window.windowClass->style & CS_NOCLOSE);
}

int MenuBarHeight(const Window& window)
{
    // A child window never gets a menu bar, and neither does a window whose menu handle is no
    // longer a menu.
    if ((window.style & WS_CHILD) || !window.menu || !IsMenu(window.menu))
        return 0;
    return GetSystemMetrics(SM_CYMENU);
}

int FrameThickness(DWORD style, DWORD exStyle) { return BorderThickness(style, exStyle) + EdgeThickness(exStyle); }

int CaptionHeight(DWORD style, DWORD exStyle)
{
    if (!HasCaption(style))
        return 0;
    return GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

RECT DefaultClientRect(const Window& window, const RECT& windowRect)
{
    return LayoutNonClient(window, windowRect).client;
}

LRESULT DefaultHitTest(const Window& window, POINT pt)
{
    const NonClientLayout layout = LayoutNonClient(window, ScreenWindowRect(window));
    // Points outside the outer rectangle or outside the window's shape hit nothing.
    if (!Inside(layout.outer, pt) || !ShapeContains(window, pt))
        return HTNOWHERE;
    if (window.style & WS_MINIMIZE) // the bar of a minimised window is caption round its icon and buttons
        return Inside(layout.closeButton, pt) ? HTCLOSE
               : Inside(layout.maxButton, pt) ? HTMAXBUTTON
               : Inside(layout.minButton, pt) ? HTMINBUTTON
               : Inside(layout.icon, pt)      ? HTSYSMENU
                                              : HTCAPTION;
    // The window's stored client rectangle decides HTCLIENT before any frame test runs.
    if (Inside(ScreenClientRect(window), pt))
        return HTCLIENT;
    // Sizing edges are reported only for a sizing frame, and never while the window is minimised
    // or maximised.
    if ((window.style & WS_THICKFRAME) && !(window.style & (WS_MINIMIZE | WS_MAXIMIZE)))
        if (const LRESULT frame = FrameHit(layout, pt); frame != HTNOWHERE)
            return frame;
    if (Inside(layout.caption, pt)) {
        if (Inside(layout.closeButton, pt))
            return HTCLOSE;
        if (Inside(layout.maxButton, pt))
            return HTMAXBUTTON;
        if (Inside(layout.minButton, pt))
            return HTMINBUTTON;
        if (Inside(layout.icon, pt))
            return HTSYSMENU;
        return HTCAPTION;
    }
    if (Inside(layout.menuBar, pt))
        return HTMENU;
    if (Inside(layout.vscroll, pt))
        return HTVSCROLL;
    if (Inside(layout.hscroll, pt))
        return HTHSCROLL;
    // The size box resizes only when the window has a sizing frame. Otherwise it falls through to
    // HTBORDER, as any remaining non-client point does.
    if (Inside(layout.sizeBox, pt) && (window.style & WS_THICKFRAME))
        return HTBOTTOMRIGHT;
    return HTBORDER;
}

} // namespace winapi_user::detail
