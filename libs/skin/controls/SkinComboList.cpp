/*
 * Skins the vertical scroll bar of a combo box's drop-down list and drags its thumb without the
 * system's help. BeforeMessage keeps the system's non-client painting and hover over the scroll
 * bars from the list, and takes over presses on the vertical thumb. AfterMessage redraws the bar
 * after every scroll and paints the chosen row after each WM_PAINT. PaintSkin builds a bar picture
 * from the list's SCROLLBARINFO and copies it into place. DragThumb runs its own message loop and
 * turns each mouse move into a position through ComboListThumbPosition.
 */
#include "libs/skin/controls/SkinComboList.h"

#include "libs/skin/controls/SkinListRows.h"
#include "libs/skin/controls/SkinScrollBar.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/drawing/SkinRoutines.h"
#include "platform/classlib/forms/graphics/GraphicsBitmap.h"
#include "platform/classlib/forms/graphics/GraphicsCanvas.h"
#include "platform/rtl/SysMath.h"

#include <algorithm>

namespace {

// What a list sends itself when its items scroll without a scroll message.
constexpr UINT LB_LISTSCROLLED = 0x01AE;

} // namespace

// Example: nMin 0, nMax 99, nPage 10 gives last 90; track 200 and thumb 20 give span 180, so
// offset 90 maps to MulDiv(90, 90, 180) = 45, and offset 250 is clamped to 180 and maps to 90.
int ComboListThumbPosition(int offset, int track, int thumbLength, const SCROLLINFO& info)
{
    const int page = static_cast<int>(info.nPage);
    // With a page, the highest first visible row still shows the whole last page. The std::max
    // keeps last from falling below nMin when the page is larger than the range: nMin 0, nMax 5,
    // nPage 10 gives -4, raised to 0.
    const int last = std::max(page != 0 ? info.nMax - page + 1 : info.nMax, info.nMin);
    const int span = track - thumbLength;
    // A thumb at the end of the track shows the last position; MulDiv's -1 for an empty track
    // falls back to nMin.
    const int position = info.nMin + MulDiv(std::clamp(offset, 0, std::max(span, 0)), last - info.nMin, span);
    return std::clamp(position, info.nMin, last);
}

// SM_CXHSCROLL is taken as the length of each arrow of the vertical bar; the track and the thumb
// offset are measured past it.
TComboxScrollBar::TComboxScrollBar() : m_arrowSize(GetSystemMetrics(SM_CXHSCROLL)) {}

bool TComboxScrollBar::BeforeMessage(TMessage& message)
{
    switch (message.Msg) {
    case WM_NCPAINT:
        // The bar is painted after each WM_PAINT; the system's would only flash beneath it.
        return false;
    case WM_NCMOUSEMOVE:
        // Moves over either scroll bar are swallowed, so the system shows no hover state on the
        // skinned bar.
        return message.WParam != HTHSCROLL && message.WParam != HTVSCROLL;
    case WM_NCLBUTTONDOWN:
        // Only a press on the vertical bar's thumb is swallowed, and only once its drag has ended.
        // Presses on the arrows, on the track or on the horizontal bar reach the list as usual.
        if (message.WParam == HTVSCROLL &&
            DragThumb(POINT{static_cast<short>(LOWORD(message.LParam)), static_cast<short>(HIWORD(message.LParam))}))
            return false;
        return true;
    default:
        return TSkinHook::BeforeMessage(message);
    }
}

void TComboxScrollBar::AfterMessage(TMessage& message)
{
    switch (message.Msg) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case LB_LISTSCROLLED:
        // Any scroll moves the thumb, so the whole skinned bar is drawn again.
        DrawWindow(nullptr);
        break;
    case WM_PAINT:
        // The base hook paints first, and the chosen row is then drawn over the list in the skin's
        // colours with the menu-item edge.
        TSkinHook::AfterMessage(message);
        PaintChosenDropDownRow(m_handle, reinterpret_cast<HDC>(message.WParam), m_data->Elements().Colours(),
                               ChosenMenuItemEdge(m_data->Elements()));
        break;
    default:
        TSkinHook::AfterMessage(message);
        break;
    }
}

void TComboxScrollBar::PaintSkin(HDC dc, const RECT& rect)
{
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    // Nothing is drawn when the bar's info cannot be read or the vertical bar is hidden.
    if (!ScrollBarInfo(m_handle, OBJID_VSCROLL, info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE))
        return;
    RECT window{};
    (void)GetWindowRect(m_handle, &window);
    TBarPicture bar;
    bar.vertical = true;
    bar.bar = info.rcScrollBar;
    bar.thumbStart = info.xyThumbTop;
    bar.thumbEnd = info.xyThumbBottom;
    bar.enabled = (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0;
    bar.arrow = m_arrowSize;
    bar.surface = SIZE{rect.right, rect.bottom};
    TBitmap picture;
    if (!DrawBarPicture(*m_data, bar, picture))
        return;
    (void)BitBlt(dc, info.rcScrollBar.left - window.left, info.rcScrollBar.top - window.top, picture.Width(),
                 picture.Height(), picture.Canvas()->Handle(), 0, 0, SRCCOPY);
}

bool TComboxScrollBar::DragThumb(POINT press)
{
    const HWND list = m_handle;
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    if (!ScrollBarInfo(list, OBJID_VSCROLL, bar))
        return false;
    // xyThumbTop and xyThumbBottom are measured from the bar's top, so the press is measured the
    // same way before it is checked against them.
    const int along = press.y - bar.rcScrollBar.top;
    if (along < bar.xyThumbTop || along > bar.xyThumbBottom)
        return false;
    (void)SetCapture(list);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    (void)GetScrollInfo(list, SB_VERT, &info);
    // Offsets and the track exclude both arrows, which is what ComboListThumbPosition expects.
    // Example: bar 220 high, arrows 20, thumb 30..50 gives thumbOffset 10, track 180, thumbLength
    // 20.
    const int thumbOffset = bar.xyThumbTop - m_arrowSize;
    const int track = bar.rcScrollBar.bottom - bar.rcScrollBar.top - 2 * m_arrowSize;
    const int thumbLength = bar.xyThumbBottom - bar.xyThumbTop;
    int last = info.nPos;
    MSG msg{};
    // The drag ends when the list is destroyed or another window takes the capture.
    while (IsWindow(list) && GetCapture() == list) {
        // On WM_QUIT (0) or an error (-1) the quit is posted again, so the outer loop ends as
        // well.
        if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // The release is not dispatched. The last tracked position is committed with
        // SB_THUMBPOSITION, and SB_ENDSCROLL follows through the queue.
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
            (void)SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, last), 0);
            (void)PostMessageA(list, WM_VSCROLL, SB_ENDSCROLL, 0);
            break;
        }
        // Escape stops tracking without a final SB_THUMBPOSITION; the list stays at the last
        // tracked position.
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            break;
        (void)TranslateMessage(&msg);
        (void)DispatchMessageA(&msg);
        // msg.pt and press are both screen points, so their vertical difference is the drag
        // distance added to the thumb's starting offset.
        if ((msg.message != WM_MOUSEMOVE && msg.message != WM_NCMOUSEMOVE) || !IsWindow(list) || GetCapture() != list)
            continue;
        const int position = ComboListThumbPosition(thumbOffset + msg.pt.y - press.y, track, thumbLength, info);
        // SB_THUMBTRACK is sent only when the position changes, so moves within one step do not
        // scroll again.
        if (position != last) {
            (void)SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, position), 0);
            last = position;
        }
    }
    if (GetCapture() == list)
        (void)ReleaseCapture();
    // True however the drag ended, so the press that started it is always swallowed.
    return true;
}
