/*
 * Positions drop-down windows, check boxes and edit buttons relative to an editor or cell, and
 * tests or consumes pending mouse clicks. A drop-down is placed by finding the work area of the
 * monitor nearest the editor's screen rectangle, then choosing a vertical side and a horizontal
 * offset separately. Each of those steps may shrink the drop-down to fit, and each tells it
 * through WM_DROPDOWN_GRIPSIDE which side its grip belongs on. PlaceDropDownUnderEdit first
 * converts an editor's parent-relative position to screen coordinates. The click helpers peek at
 * the next mouse message for a control's window and remove it only when it is a left press inside
 * the accepted area.
 */
#include "libs/grid/tools/toolctrls/ToolCtrlsGx.h"

#include "libs/grid/core/GridLibGx.h"
#include "platform/winapi/gdi/Font.h"
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/user/WinUser.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Falls back to the system-wide work area when the monitor query fails; if that query fails too,
// the returned rectangle is empty.
RECT WorkAreaNear(const RECT& rect)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoA(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info))
        return info.rcWork;
    RECT area{};
    (void)QuerySystemParameter(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// Opens downwards unless only the room above suffices, or neither does and there is more above.
int PlaceVertically(const RECT& editor, const RECT& area, TWinControl& dropDown)
{
    const int below = area.bottom - editor.bottom;
    const int above = editor.top - area.top;
    const int height = dropDown.Height();
    // Example: area 0 to 768, editor 680 to 700, drop-down 200 high. Below is 68 and above is 680,
    // so it opens upwards with top 480. When neither side fits, the larger side wins and the
    // height is cut to that side's room.
    const bool upwards = (height > below && height <= above) || (height > below && height > above && above > below);
    if (upwards) {
        dropDown.SetHeight(std::min(height, above));
        (void)SendMessageA(dropDown.Handle(), WM_DROPDOWN_GRIPSIDE, ddsTop, 0);
        // The height is read back after SetHeight, so the top follows the possibly reduced height.
        return editor.top - dropDown.Height();
    }
    dropDown.SetHeight(std::min(height, below));
    (void)SendMessageA(dropDown.Handle(), WM_DROPDOWN_GRIPSIDE, ddsBottom, 0);
    return editor.bottom;
}

int PlaceHorizontally(const RECT& editor, const RECT& area, TWinControl& dropDown, TDropDownAlign align)
{
    // Caps the width at the work area's width first, so the clamping below can keep both edges
    // inside the area.
    dropDown.SetWidth(std::min<int>(dropDown.Width(), area.right - area.left));
    const int width = dropDown.Width();
    int left = editor.left;
    if (align == ddaRight)
        left = editor.right - width;
    else if (align == ddaCenter)
        left = (editor.left + editor.right) / 2 - width / 2;
    // The grip defaults to the side away from the anchored edge. Clamping against the right edge
    // moves it to the left, and clamping against the left edge moves it to the right. Example:
    // ddaRight, editor right 1000 and width 300 give left 700; with area right 900 this becomes
    // 600 with the grip on the left.
    int side = align == ddaRight ? ddsLeft : ddsRight;
    if (left + width > area.right) {
        left = area.right - width;
        side = ddsLeft;
    } else if (left < area.left) {
        left = area.left;
        side = ddsRight;
    }
    (void)SendMessageA(dropDown.Handle(), WM_DROPDOWN_GRIPSIDE, side, 0);
    return left;
}

} // namespace

// The check box takes its standard size, capped by the cell, and is offset only when the cell has
// room to spare; otherwise it sits at the cell's top-left. Example: a 20-wide cell at x 0 and a
// 13-wide box, centred, give left 10 - 6 = 4.
RECT PlaceCheckBoxRect(RECT cell, TCheckBoxHorzPlace horz, TCheckBoxVertPlace vert)
{
    const int cellWidth = cell.right - cell.left;
    const int cellHeight = cell.bottom - cell.top;
    const int width = std::min(CheckBoxWidth(), cellWidth);
    const int height = std::min(CheckBoxHeight(), cellHeight);
    int left = cell.left;
    int top = cell.top;
    if (cellWidth > width) {
        if (horz == cbhRight)
            left = cell.right - width;
        else if (horz == cbhCenter)
            left = cell.left + cellWidth / 2 - width / 2;
    }
    if (cellHeight > height) {
        if (vert == cbvCenter)
            top = cell.top + cellHeight / 2 - height / 2;
        else if (vert == cbvBottom)
            top = cell.bottom - height;
    }
    return RECT{left, top, left + width, top + height};
}

// Flat buttons are one and a half times as tall as wide, rounded: width 10 gives (30 + 1) / 2 =
// 15. Other buttons are square.
int EditButtonHeightForWidth(int width, bool flat) { return flat ? (width * 3 + 1) / 2 : width; }

int DefaultFlatButtonWidth()
{
    // Computed once, on the first call, from the screen font's height, so later font or metric
    // changes are not seen. Two thirds of the height is rounded and forced odd, then capped at the
    // vertical scroll bar width: a height of 16 gives 33 / 3 = 11.
    static const int width = [] {
        const HDC screen = GetDC(nullptr);
        TEXTMETRICA metrics{};
        (void)GetTextMetricsA(screen, &metrics);
        (void)ReleaseDC(nullptr, screen);
        int result = (metrics.tmHeight * 2 + 1) / 3;
        if (result % 2 == 0)
            ++result;
        return std::min(result, GetSystemMetrics(SM_CXVSCROLL));
    }();
    return width;
}

// Vertical placement runs before horizontal placement. Both may resize dropDown, and each sends
// its own grip-side message, the horizontal one last.
TPoint PlaceDropDownRect(RECT editorScreenRect, TWinControl& dropDown, TDropDownAlign align)
{
    const RECT area = WorkAreaNear(editorScreenRect);
    const int top = PlaceVertically(editorScreenRect, area, dropDown);
    const int left = PlaceHorizontally(editorScreenRect, area, dropDown, align);
    return TPoint{left, top};
}

TPoint PlaceDropDownUnderEdit(TControl& editor, TWinControl& dropDown, TDropDownAlign align)
{
    // A control without a parent has its Left and Top used as screen coordinates unchanged.
    const TPoint origin = editor.Parent() ? editor.Parent()->ClientToScreen(TPoint{editor.Left(), editor.Top()})
                                          : TPoint{editor.Left(), editor.Top()};
    return PlaceDropDownRect(RECT{origin.x, origin.y, origin.x + editor.Width(), origin.y + editor.Height()}, dropDown,
                             align);
}

bool IsDoubleClickPair(POINT first, POINT second, DWORD milliseconds)
{
    // Both limits are inclusive: a second click exactly at the double-click time and at the edge
    // of the tolerance still counts.
    return milliseconds <= GetDoubleClickTime() && std::abs(second.x - first.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
           std::abs(second.y - first.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
}

namespace {

// The window a control's mouse messages come to, and the control's bounds in it.
HWND MouseWindow(TControl& control, RECT& bounds)
{
    // A window control receives its own messages in client coordinates. A windowless control's
    // messages arrive at its parent, which is where BoundsRect is expressed. A missing handle
    // returns null, so nothing is peeked.
    if (auto* window = dynamic_cast<TWinControl*>(&control)) {
        bounds = window->ClientRect();
        return window->HandleAllocated() ? window->Handle() : nullptr;
    }
    bounds = control.BoundsRect();
    TWinControl* parent = control.Parent();
    return parent && parent->HandleAllocated() ? parent->Handle() : nullptr;
}

// A window control's own clicks count wherever they fall unless `clientAreaOnly`; a windowless
// control's clicks are those on its bounds in the parent.
bool TakeClick(TControl& control, bool clientAreaOnly)
{
    RECT bounds{};
    const HWND window = MouseWindow(control, bounds);
    if (!window)
        return false;
    MSG message{};
    // Looks at the first pending mouse message without removing it; if any other mouse message
    // comes first, the click is left alone.
    if (!PeekMessageA(&message, window, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE))
        return false;
    if (message.message != WM_LBUTTONDOWN && message.message != WM_LBUTTONDBLCLK)
        return false;
    // Casting each word through short keeps negative coordinates negative.
    const POINT point{static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam))};
    const bool windowless = dynamic_cast<TWinControl*>(&control) == nullptr;
    // For a window control with clientAreaOnly false, the point is not tested at all.
    if ((clientAreaOnly || windowless) && !PtInRect(&bounds, point))
        return false;
    (void)PeekMessageA(&message, window, message.message, message.message, PM_REMOVE);
    return true;
}

} // namespace

bool GridTakeMouseClick(TControl& grid) { return TakeClick(grid, true); }

bool ControlTakeMouseClick(TControl& control) { return TakeClick(control, false); }
