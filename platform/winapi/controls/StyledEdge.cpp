/*
 * Paints a visual style's field border over a control's sunken client edge, after the default
 * frame has been drawn, and asks for the frame to be redrawn when the style or the control's state
 * changes. Nothing is drawn while no style is active, so the classic edge stays as the default
 * frame drew it.
 */
#include "platform/winapi/controls/StyledEdge.h"

#include "platform/winapi/controls/ThemeHandle.h"
#include "platform/winapi/gdi/Gdi.h"

namespace winapi_controls::detail {

namespace {

// Over the two pixels of the sunken edge: the style's one-pixel border and its field inside.
void PaintStyledEdge(HWND hwnd, FieldUse use)
{
    const ThemeHandle theme(hwnd, L"EDIT");
    if (!theme)
        return;
    RECT frame{};
    (void)GetWindowRect(hwnd, &frame);
    (void)OffsetRect(&frame, -frame.left, -frame.top);
    const int edge = GetSystemMetrics(SM_CXEDGE);
    const int state = !IsWindowEnabled(hwnd) ? ETS_DISABLED : use == FieldUse::ReadOnly ? ETS_READONLY : ETS_NORMAL;
    const HDC dc = GetWindowDC(hwnd);
    (void)ExcludeClipRect(dc, frame.left + edge, frame.top + edge, frame.right - edge, frame.bottom - edge);
    (void)DrawThemeBackground(theme.Get(), dc, EP_EDITTEXT, state, &frame, nullptr);
    (void)ReleaseDC(hwnd, dc);
}

} // namespace

LRESULT PaintFrameWithStyledEdge(HWND hwnd, WPARAM region, FieldUse use)
{
    // The default frame goes first so the style's border lands on top of it.
    const LRESULT result = DefWindowProcA(hwnd, WM_NCPAINT, region, 0);
    if (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)
        PaintStyledEdge(hwnd, use);
    return result;
}

void RedrawFrame(HWND hwnd) { (void)RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE); }

void RedrawStyledEdge(HWND hwnd)
{
    if (IsThemeActive())
        RedrawFrame(hwnd);
}

} // namespace winapi_controls::detail
