/*
 * Supplies the default handling of window messages: DefWindowProcA finds the window object for the
 * handle and hands each message to a small helper. Helpers that change what the caption shows
 * (text, icons, activation) redraw the frame at once through DrawFrameNow instead of waiting for
 * WM_NCPAINT. Keyboard entry to menus spans WM_SYSKEYDOWN, WM_SYSKEYUP and WM_SYSCHAR, which share
 * the per-thread flag t_altAlone. They send SC_KEYMENU to the root window, where SystemCommand and
 * KeyMenu act on it. Child windows pass mouse-activation, cursor, wheel and context-menu questions
 * to their parent through AskParent.
 */
#include "platform/winapi/gdi/Gdi.h"
#include "platform/winapi/gdi/SysColors.h"
#include "platform/winapi/user/Cursors.h"
#include "platform/winapi/user/DisplayLink.h"
#include "platform/winapi/user/Menus.h"
#include "platform/winapi/user/NonClient.h"
#include "platform/winapi/user/NonClientTrack.h"
#include "platform/winapi/user/Painting.h"
#include "platform/winapi/user/WindowInternals.h"

#include <algorithm>
#include <cstring>

namespace detail = winapi_user::detail;

// The default answers of a window.

namespace {

// Every bit of WS_CAPTION must be set, since it combines WS_BORDER and WS_DLGFRAME; a window with
// only a border has no title bar to redraw.
bool HasCaption(const detail::Window& window) { return (window.style & WS_CAPTION) == WS_CAPTION; }

// The frame is drawn at once, not through WM_NCPAINT, as Win32's default does for activation and
// title changes.
void DrawFrameNow(const detail::Window& window)
{
    if (!detail::IsVisibleChain(window))
        return;
    const HDC dc = GetWindowDC(window.handle);
    detail::DrawNonClient(window, dc, detail::IsCaptionActive(window));
    (void)ReleaseDC(window.handle, dc);
}

LRESULT SetText(detail::Window& window, LPCSTR text)
{
    // A null text sets an empty title rather than failing.
    window.text = text ? text : "";
    // Only a window already announced to the display has a title there to mirror.
    if (window.announced)
        detail::MirrorTitle(window);
    if (HasCaption(window))
        DrawFrameNow(window);
    return TRUE;
}

LRESULT NcActivate(detail::Window& window, WPARAM active)
{
    // The state is recorded before drawing so that DrawNonClient, which reads IsCaptionActive,
    // draws the new state.
    detail::SetCaptionActive(window.handle, active != 0);
    if (HasCaption(window))
        DrawFrameNow(window);
    return TRUE;
}

void NcPaint(const detail::Window& window, WPARAM region)
{
    // WM_NCPAINT's wParam of 1, or 0, means the whole frame; any larger value is an update region
    // that the DC is clipped to through DCX_INTERSECTRGN.
    const bool all = region <= 1;
    const HDC dc = GetDCEx(window.handle, all ? nullptr : reinterpret_cast<HRGN>(region),
                           DCX_WINDOW | DCX_USESTYLE | (all ? 0 : DCX_INTERSECTRGN));
    detail::DrawNonClient(window, dc, detail::IsCaptionActive(window));
    (void)ReleaseDC(window.handle, dc);
}

void Paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    // BeginPaint validates the update region even though nothing is drawn, so WM_PAINT does not
    // come back for the same area.
    if (BeginPaint(hwnd, &ps))
        (void)EndPaint(hwnd, &ps);
}

LRESULT EraseBackground(const detail::Window& window, HDC dc)
{
    // A class without a background brush answers 0, telling the caller the background was not
    // erased.
    const HBRUSH brush = BrushFromSysColorValue(window.windowClass->background);
    if (!brush || !dc)
        return 0;
    RECT rect{};
    (void)GetClipBox(dc, &rect);
    (void)FillRect(dc, &rect, brush);
    return 1;
}

LRESULT GetIcon(const detail::Window& window, WPARAM kind)
{
    // Any kind other than ICON_BIG reads the small icon.
    return reinterpret_cast<LRESULT>(kind == ICON_BIG ? window.bigIcon : window.smallIcon);
}

LRESULT SetIcon(detail::Window& window, WPARAM kind, LPARAM icon)
{
    // A reference to the chosen field lets one path replace either icon; the old handle is
    // returned to the caller, not destroyed.
    HICON& slot = kind == ICON_BIG ? window.bigIcon : window.smallIcon;
    const HICON previous = slot;
    slot = reinterpret_cast<HICON>(icon);
    if (HasCaption(window))
        DrawFrameNow(window);
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT GetText(const detail::Window& window, WPARAM size, LPSTR buffer)
{
    // A zero size leaves no room even for the terminator, so nothing is written.
    if (!buffer || size == 0)
        return 0;
    // At most size - 1 characters are copied: with size 4 and the text "Hello", count is 3, the
    // buffer holds "Hel" and 3 is returned, the length without the terminator.
    const std::size_t count = std::min(window.text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, window.text.data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT CalcSize(const detail::Window& window, WPARAM calcValidRects, LPARAM lParam)
{
    // With wParam nonzero, lParam points to NCCALCSIZE_PARAMS and its first rectangle is used;
    // otherwise lParam is a bare RECT. Either way the rectangle is replaced in place by the client
    // area.
    RECT* rect = calcValidRects ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                : reinterpret_cast<RECT*>(lParam);
    if (rect)
        *rect = detail::DefaultClientRect(window, *rect);
    return 0;
}

void ClampToTrackSize(detail::Window& window, WINDOWPOS& pos)
{
    // A change that keeps the size has nothing to clamp.
    if (pos.flags & SWP_NOSIZE)
        return;
    // Fixed-frame pop-ups and children are sized as asked; overlapped windows and any window with
    // a sizing frame get track limits.
    if (!(window.style & WS_THICKFRAME) && (window.style & (WS_POPUP | WS_CHILD)))
        return;
    // The defaults are offered to the window through WM_GETMINMAXINFO, which may change them
    // before they are applied.
    MINMAXINFO info = detail::DefaultMinMaxInfo(window.style, window.exStyle);
    (void)SendMessageA(window.handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // Minimised and maximised windows keep the size their state gives them, though the message has
    // still been sent.
    if (window.style & (WS_MINIMIZE | WS_MAXIMIZE))
        return;
    // The lower bound is the smaller of min and max, so a minimum above the maximum cannot give
    // std::clamp an invalid range: with min 300 and max 200, a width of 250 becomes 200.
    pos.cx =
        std::clamp<int>(pos.cx, std::min<int>(info.ptMinTrackSize.x, info.ptMaxTrackSize.x), info.ptMaxTrackSize.x);
    pos.cy =
        std::clamp<int>(pos.cy, std::min<int>(info.ptMinTrackSize.y, info.ptMaxTrackSize.y), info.ptMaxTrackSize.y);
}

void PositionChanged(detail::Window& window, const WINDOWPOS& pos)
{
    const HWND hwnd = window.handle;
    // The client rectangle is already updated, so WM_MOVE reports its top-left corner and WM_SIZE
    // its width and height.
    const RECT client = window.clientRect;
    if (!(pos.flags & SWP_NOCLIENTMOVE))
        (void)SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(client.left), static_cast<WORD>(client.top)));
    // A change of state sends WM_SIZE even when the client size stayed the same, so the window
    // learns it was minimised, maximised or restored.
    if (!(pos.flags & SWP_NOCLIENTSIZE) || (pos.flags & SWP_STATECHANGED)) {
        const WPARAM kind = (window.style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                            : (window.style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                           : SIZE_RESTORED;
        (void)SendMessageA(
            hwnd, WM_SIZE, kind,
            MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
    }
}

// Whether the last system key down was Alt itself (so that its release enters the menu bar).
thread_local bool t_altAlone = false;

// SC_KEYMENU: a blank opens the system menu; 0 (Alt or F10 alone) highlights the menu bar's first
// item; a letter opens the bar item whose mnemonic it is.
void KeyMenu(HWND hwnd, LPARAM key)
{
    // A blank arrives from Alt+Space through WM_SYSCHAR.
    if (key == ' ') {
        detail::TrackSystemMenu(hwnd);
        return;
    }
    // With no menu bar, or an empty one, Alt alone and mnemonics do nothing.
    if (!GetMenu(hwnd) || GetMenuItemCount(GetMenu(hwnd)) <= 0)
        return;
    // Key 0 comes from Alt or F10 released alone; any other key is matched against mnemonics, and
    // a key with no match (a result below 0) is ignored.
    if (key == 0)
        detail::EnterMenuBar(hwnd);
    else if (const int item = detail::MenuBarMnemonic(hwnd, static_cast<char>(key)); item >= 0)
        detail::TrackMenuBar(hwnd, item, true);
}

LRESULT SystemCommand(HWND hwnd, WPARAM command, LPARAM lParam)
{
    // The low four bits of a system command are masked off, so only the rest selects the case;
    // MoveOrSize still gets the full value.
    switch (command & 0xFFF0) {
    case SC_MOVE:
    case SC_SIZE:
        detail::MoveOrSize(hwnd, command, lParam);
        return 0;
    case SC_CLOSE:
        // The window's own answer to WM_CLOSE is returned; the default answer destroys it.
        return SendMessageA(hwnd, WM_CLOSE, 0, 0);
    case SC_MINIMIZE:
        return ShowWindow(hwnd, SW_MINIMIZE);
    case SC_MAXIMIZE:
        return ShowWindow(hwnd, SW_MAXIMIZE);
    case SC_RESTORE:
        return ShowWindow(hwnd, SW_RESTORE);
    case SC_MOUSEMENU:
        detail::TrackSystemMenu(hwnd);
        return 0;
    case SC_KEYMENU:
        KeyMenu(hwnd, lParam);
        return 0;
    default:
        return 0;
    }
}

// Shift+F10 (as it goes down) and the Menu key (as it comes up) ask the window with the focus
// for its context menu; the position (-1, -1) says that the keyboard asked.
bool AsksForContextMenu(UINT message, WPARAM key)
{
    // F10 arrives as a system key, so WM_SYSKEYDOWN counts as a press too.
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    if (key == VK_F10)
        return down && (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // The Menu key asks only on release, so holding it down does not ask again with each repeated
    // press.
    return key == VK_APPS && !down;
}

void KeyboardContextMenu(HWND hwnd)
{
    (void)SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(0xFFFF, 0xFFFF));
}

// A child passes some questions to its parent first, as Win32's default does.
LRESULT AskParent(const detail::Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A top-level window answers 0, which the callers take as the parent not having handled the
    // question.
    if (!(window.style & WS_CHILD))
        return 0;
    return SendMessageA(window.parent, message, wParam, lParam);
}

// Redrawing off takes the visible bit alone, as Win32 does: the window stays on the screen, but
// nothing in it is invalidated or painted until redrawing is back on, when the caller repaints.
void SetRedraw(detail::Window& window, bool on)
{
    // Turning redraw off on a hidden window sets no flag, so turning it back on leaves that window
    // hidden.
    if (!on && (window.style & WS_VISIBLE)) {
        window.style &= ~WS_VISIBLE;
        window.redrawSuspended = true;
    } else if (on && window.redrawSuspended) {
        // Only a window hidden by redraw-off is made visible again.
        window.style |= WS_VISIBLE;
        window.redrawSuspended = false;
    }
}

} // namespace

// Every message not listed, and every message to a handle with no window object, answers 0.
LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    const auto window = detail::FindWindowObject(hWnd);
    if (!window)
        return 0;
    switch (Msg) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // A name given as an integer resource (IS_INTRESOURCE) is not a string and is not copied.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            window->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE:
        return CalcSize(*window, wParam, lParam);
    case WM_NCHITTEST:
        // The coordinates are extracted signed, so points left of or above the screen origin stay
        // negative.
        return detail::DefaultHitTest(*window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCACTIVATE:
        return NcActivate(*window, wParam);
    case WM_NCPAINT:
        NcPaint(*window, wParam);
        return 0;
    case WM_PAINT:
        Paint(hWnd);
        return 0;
    case WM_ERASEBKGND:
        return EraseBackground(*window, reinterpret_cast<HDC>(wParam));
    case WM_PRINT:
        detail::DefaultPrint(hWnd, reinterpret_cast<HDC>(wParam), lParam);
        return 0;
    // A press queued before the window was disabled (a modal box opened meanwhile) moves,
    // sizes or closes nothing.
    case WM_NCLBUTTONDOWN:
        return IsWindowEnabled(hWnd) ? detail::NonClientButtonDown(hWnd, wParam, lParam) : 0;
    case WM_NCLBUTTONDBLCLK:
        return IsWindowEnabled(hWnd) ? detail::NonClientDoubleClick(hWnd, wParam, lParam) : 0;
    case WM_NCMOUSEMOVE:
        detail::NonClientMouseMove(hWnd, wParam, lParam);
        return 0;
    case WM_NCMOUSELEAVE:
        detail::NonClientMouseLeave(hWnd);
        return 0;
    case WM_GETICON:
        return GetIcon(*window, wParam);
    case WM_SETICON:
        return SetIcon(*window, wParam, lParam);
    case WM_SETTEXT:
        return SetText(*window, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
        return GetText(*window, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
        // The length excludes the terminator, matching what GetText copies when the buffer is
        // large enough.
        return static_cast<LRESULT>(window->text.size());
    case WM_CLOSE:
        (void)DestroyWindow(hWnd);
        return 0;
    case WM_SETREDRAW:
        SetRedraw(*window, wParam != FALSE);
        return 0;
    case WM_WINDOWPOSCHANGING:
        ClampToTrackSize(*window, *reinterpret_cast<WINDOWPOS*>(lParam));
        return 0;
    case WM_WINDOWPOSCHANGED:
        PositionChanged(*window, *reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    case WM_ACTIVATE:
        // A minimised window takes no focus when it is activated.
        if (LOWORD(wParam) != WA_INACTIVE && !(window->style & WS_MINIMIZE))
            (void)SetFocus(hWnd);
        return 0;
    case WM_MOUSEACTIVATE: {
        const LRESULT parentAnswer = AskParent(*window, Msg, wParam, lParam);
        // A parent answering 0 leaves the child to be activated with MA_ACTIVATE.
        return parentAnswer ? parentAnswer : MA_ACTIVATE;
    }
    case WM_SETCURSOR:
        // A parent answering TRUE has set the cursor itself, so the child must not replace it.
        if (AskParent(*window, Msg, wParam, lParam))
            return TRUE;
        // The low word is the hit-test code, read signed so negative codes stay negative; the high
        // word is the mouse message.
        detail::SetCursorForHit(*window, static_cast<SHORT>(LOWORD(lParam)), HIWORD(lParam));
        return FALSE;
    case WM_MOUSEWHEEL:
        return AskParent(*window, Msg, wParam, lParam);
    case WM_CANCELMODE:
        // Only a capture held by this window is released.
        if (GetCapture() == hWnd)
            (void)ReleaseCapture();
        return 0;
    case WM_SYSCOMMAND:
        return SystemCommand(hWnd, wParam, lParam);
    case WM_CONTEXTMENU:
        return AskParent(*window, Msg, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (AsksForContextMenu(Msg, wParam))
            KeyboardContextMenu(hWnd);
        return 0;
    case WM_SYSKEYDOWN:
        // Any system key other than Alt itself clears the flag, so releasing Alt after Alt+X does
        // not enter the menu bar.
        t_altAlone = wParam == VK_MENU;
        // Alt+F4 closes the top-level window that contains hWnd, not just the child that has the
        // focus.
        if (wParam == VK_F4 && (GetKeyState(VK_MENU) & 0x8000))
            (void)SendMessageA(GetAncestor(hWnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (AsksForContextMenu(Msg, wParam))
            KeyboardContextMenu(hWnd);
        return 0;
    case WM_SYSKEYUP:
        // Alt pressed and released with no key between, or F10 without Shift: the keyboard enters
        // the menu bar.
        if ((wParam == VK_MENU && t_altAlone) || (wParam == VK_F10 && !(GetKeyState(VK_SHIFT) & 0x8000)))
            (void)SendMessageA(GetAncestor(hWnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, 0);
        else if (AsksForContextMenu(Msg, wParam))
            KeyboardContextMenu(hWnd);
        // The flag is cleared after every system key release, so one Alt press enters the menu bar
        // at most once.
        t_altAlone = false;
        return 0;
    case WM_SYSCHAR:
        (void)SendMessageA(GetAncestor(hWnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    case WM_QUERYOPEN:
        // TRUE lets a minimised window be restored.
        return TRUE;
    default:
        return 0;
    }
}
