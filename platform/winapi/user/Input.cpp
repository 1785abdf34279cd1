#include "platform/winapi/user/DisplayLink.h"
#include "platform/winapi/user/Menus.h"
#include "platform/winapi/user/MessageSources.h"
#include "platform/winapi/user/Painting.h"
#include "platform/winapi/user/WindowInternals.h"

#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace detail = winapi_user::detail;

// The display's events become input messages here, on the display's thread, the way Win32's
// input thread makes them. Mouse input goes into the queue of the thread whose window has the
// capture or the pointer; where it lands is settled when it comes to the head of that queue
// (ResolveMouseInput): the target window (capture, else the window under the pointer),
// WM_MOUSEACTIVATE and activation for a click, WM_NCHITTEST and WM_SETCURSOR before a mouse
// message, double clicks for classes with CS_DBLCLKS, and WM_(NC)MOUSELEAVE for TrackMouseEvent. Keys
// take the focus the thread has when it takes them out of its queue (KeyboardRouter). The wheel
// goes to the focus.

namespace {

struct LastClick {
    HWND hwnd = nullptr;
    UINT message = 0;
    DWORD time = 0;
    POINT screen{};
};

struct MouseState {
    HWND tracked = nullptr;          // TrackMouseEvent(TME_LEAVE)
    HWND trackedNonClient = nullptr; // TrackMouseEvent(TME_LEAVE | TME_NONCLIENT)
    LastClick lastClick;
};

std::mutex g_mutex;
MouseState g_mouse;

WPARAM MouseKeys(unsigned modifiers)
{
    WPARAM keys = 0;
    if (modifiers & ModLeftButton)
        keys |= MK_LBUTTON;
    if (modifiers & ModRightButton)
        keys |= MK_RBUTTON;
    if (modifiers & ModMiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & ModShift)
        keys |= MK_SHIFT;
    if (modifiers & ModControl)
        keys |= MK_CONTROL;
    return keys;
}

WPARAM ButtonKey(MouseButton button)
{
    switch (button) {
    case MouseButton::Left:
        return MK_LBUTTON;
    case MouseButton::Right:
        return MK_RBUTTON;
    case MouseButton::Middle:
        return MK_MBUTTON;
    default:
        return 0;
    }
}

unsigned ButtonVirtualKey(MouseButton button)
{
    switch (button) {
    case MouseButton::Left:
        return VK_LBUTTON;
    case MouseButton::Right:
        return VK_RBUTTON;
    case MouseButton::Middle:
        return VK_MBUTTON;
    default:
        return 0;
    }
}

// The client message of a button event; the NC one is 0x0161 lower (WM_LBUTTONDOWN - WM_NCLBUTTONDOWN).
UINT ButtonMessage(MouseButton button, bool down)
{
    switch (button) {
    case MouseButton::Left:
        return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case MouseButton::Right:
        return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case MouseButton::Middle:
        return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
        return 0;
    }
}

constexpr UINT CLIENT_TO_NC = WM_LBUTTONDOWN - WM_NCLBUTTONDOWN;

LPARAM PointParam(POINT pt) { return MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)); }

detail::InputMessage MakeInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const DisplayEvent& event)
{
    POINT pt{};
    (void)GetCursorPos(&pt);
    return detail::InputMessage{MSG{hwnd, message, wParam, lParam, event.timeMs, pt}, {}};
}

// Into the queue of the thread that owns the message's window.
void PostInput(detail::InputMessage input)
{
    const auto window = detail::FindWindowObject(input.msg.hwnd);
    if (!window)
        return;
    if (const auto queue = detail::QueueOfThread(window->threadId))
        (void)queue->PostInput(std::move(input));
}

void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const DisplayEvent& event)
{
    PostInput(MakeInput(hwnd, message, wParam, lParam, event));
}

bool IsDoubleClick(HWND hwnd, UINT message, DWORD time, POINT screen)
{
    std::lock_guard lock(g_mutex);
    LastClick& last = g_mouse.lastClick;
    const bool isDouble = last.hwnd == hwnd && last.message == message && time - last.time <= GetDoubleClickTime() &&
                          std::abs(screen.x - last.screen.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                          std::abs(screen.y - last.screen.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // A third click starts over, as in Win32.
    last = isDouble ? LastClick{} : LastClick{hwnd, message, time, screen};
    return isDouble;
}

using TrackedArea = HWND MouseState::*;

// The window whose TrackMouseEvent of `area` ends because the pointer is now over `target` (in
// that area), if any.
HWND EndMouseTrackingUnless(HWND target, TrackedArea area = &MouseState::tracked)
{
    std::lock_guard lock(g_mutex);
    HWND& tracked = g_mouse.*area;
    if (!tracked || tracked == target)
        return nullptr;
    return std::exchange(tracked, nullptr);
}

// The pointer is over the window's frame, caption, menu bar or scroll bars.
bool OverNonClient(LRESULT hit)
{
    return hit != HTCLIENT && hit != HTNOWHERE && hit != HTERROR && hit != HTTRANSPARENT;
}

// A click on an inactive window asks it (WM_MOUSEACTIVATE) whether to activate; MA_NOACTIVATE
// pop-ups and WS_EX_NOACTIVATE windows never take the activation. True when the click is eaten.
bool MouseActivate(HWND target, LRESULT hit, UINT message)
{
    const HWND top = GetAncestor(target, GA_ROOT);
    if (!top || top == GetActiveWindow())
        return false;
    const LRESULT answer = SendMessageA(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                        MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
    const auto topWindow = detail::FindWindowObject(top);
    if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && topWindow && !(topWindow->exStyle & WS_EX_NOACTIVATE))
        (void)detail::ActivateByMouse(top);
    return answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
}

// The window that stands in for a disabled top-level window (the owner of a modal box): its
// enabled pop-up, which a click on the owner brings forward, as in Win32.
void ActivateEnabledPopup(HWND disabled)
{
    if (const HWND popup = GetWindow(GetAncestor(disabled, GA_ROOT), GW_ENABLEDPOPUP))
        (void)SetActiveWindow(popup);
}

// Where the pointer is over the window: a disabled window is never asked, it is all HTERROR (the
// pointer only ever finds a disabled window at the top level: a disabled child counts as its
// parent), so that it takes no click, not even on its caption buttons.
LRESULT HitTest(HWND target, HWND capture, POINT screen)
{
    if (capture)
        return HTCLIENT;
    if (!IsWindowEnabled(target))
        return HTERROR;
    return SendMessageA(target, WM_NCHITTEST, 0, PointParam(screen));
}

bool IsButtonDown(UINT clientMessage)
{
    return clientMessage == WM_LBUTTONDOWN || clientMessage == WM_RBUTTONDOWN || clientMessage == WM_MBUTTONDOWN;
}

// A press in a child's client area is told to its parents first (WM_PARENTNOTIFY with the point in
// each parent's client coordinates), up to a window with WS_EX_NOPARENTNOTIFY or the top level:
// an MDI client activates the document pressed this way.
void NotifyParentsOfPress(HWND target, UINT message, POINT screen)
{
    for (HWND child = target; child && (GetWindowLongA(child, GWL_STYLE) & WS_CHILD) &&
                              !(GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY);
         child = GetParent(child)) {
        const HWND parent = GetParent(child);
        POINT point = screen;
        (void)ScreenToClient(parent, &point);
        (void)SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(message), 0), PointParam(point));
        if (!IsWindow(child))
            return;
    }
}

detail::InputMessage MouseMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const MSG& raw)
{
    return detail::InputMessage{MSG{hwnd, message, wParam, lParam, raw.time, raw.pt}, {}};
}

// What a mouse input becomes as the window system stands now, in order: the leave of the window
// the pointer left, then the mouse message; nothing when the click is eaten or lands nowhere.
std::vector<detail::InputMessage> ResolveMouse(const MSG& raw)
{
    std::vector<detail::InputMessage> messages;
    const POINT screen = raw.pt;
    const HWND capture = GetCapture();
    const HWND target = capture ? capture : WindowFromPoint(screen);
    if (!target)
        return messages;
    if (raw.message == WM_MOUSEMOVE)
        if (const HWND left = EndMouseTrackingUnless(target))
            messages.push_back(MouseMessage(left, WM_MOUSELEAVE, 0, 0, raw));
    const LRESULT hit = HitTest(target, capture, screen);
    if (raw.message == WM_MOUSEMOVE)
        if (const HWND left =
                EndMouseTrackingUnless(OverNonClient(hit) ? target : nullptr, &MouseState::trackedNonClient))
            messages.push_back(MouseMessage(left, WM_NCMOUSELEAVE, 0, 0, raw));
    const bool buttonDown = IsButtonDown(raw.message);
    if (hit == HTERROR && buttonDown)
        ActivateEnabledPopup(target);
    else if (!capture && buttonDown && MouseActivate(target, hit, raw.message))
        return messages;
    if (!capture && IsWindow(target))
        (void)SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                           MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(raw.message)));
    if (!IsWindow(target) || hit == HTNOWHERE || hit == HTERROR || hit == HTTRANSPARENT)
        return messages;
    const bool client = hit == HTCLIENT;
    UINT message = client ? raw.message : raw.message - CLIENT_TO_NC;
    if (buttonDown) {
        const auto window = detail::FindWindowObject(target);
        const bool wantsDouble = !client || (window && (window->windowClass->style & CS_DBLCLKS));
        if (IsDoubleClick(target, message, raw.time, screen) && wantsDouble)
            message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    }
    if (client && IsButtonDown(message))
        NotifyParentsOfPress(target, message, screen);
    if (!IsWindow(target))
        return messages;
    POINT point = screen;
    if (client)
        (void)ScreenToClient(target, &point);
    messages.push_back(
        MouseMessage(target, message, client ? raw.wParam : static_cast<WPARAM>(hit), PointParam(point), raw));
    return messages;
}

// Mouse input goes to the thread whose window has the capture or the pointer now.
void MouseEvent(const DisplayEvent& event, UINT clientMessage, WPARAM keys)
{
    const POINT screen{event.screenX, event.screenY};
    const HWND capture = GetCapture();
    const HWND owner = capture ? capture : WindowFromPoint(screen);
    if (!owner)
        return;
    detail::InputMessage input{MSG{owner, clientMessage, keys, 0, event.timeMs, screen}, {}};
    input.route = detail::InputRoute::Mouse;
    PostInput(std::move(input));
}

void ButtonEvent(const DisplayEvent& event)
{
    const unsigned key = ButtonVirtualKey(event.button);
    if (!key)
        return;
    detail::NoteAsyncKey(key, event.down);
    WPARAM keys = MouseKeys(event.modifiers);
    keys = event.down ? keys | ButtonKey(event.button) : keys & ~ButtonKey(event.button);
    MouseEvent(event, ButtonMessage(event.button, event.down), keys);
}

void WheelEvent(const DisplayEvent& event)
{
    HWND target = GetFocus();
    if (!target)
        target = GetActiveWindow();
    if (!target)
        return;
    const WPARAM wParam =
        MAKEWPARAM(static_cast<WORD>(MouseKeys(event.modifiers)), static_cast<WORD>(event.wheelDelta));
    PostInput(target, WM_MOUSEWHEEL, wParam, PointParam(POINT{event.screenX, event.screenY}), event);
}

// Keys never reach a disabled window, nor one inside a disabled window: Alt+F4 on the owner of
// a modal box would close it from under the box.
bool TakesKeyboard(HWND target) { return target && IsWindowEnabled(GetAncestor(target, GA_ROOT)); }

constexpr DWORD KEY_RELEASED = 1u << 31;

// Keys and typed characters go into the queue of the thread that has the keyboard now; which of
// its windows gets them is settled when the thread takes them (KeyboardRouter).
void KeyEvent(const DisplayEvent& event)
{
    detail::NoteAsyncKey(event.virtualKey, event.down);
    const HWND focus = GetFocus();
    const HWND target = focus ? focus : GetActiveWindow();
    if (!target)
        return;
    const bool alt = (event.modifiers & ModAlt) || event.virtualKey == VK_MENU;
    const bool control = (event.modifiers & ModControl) != 0;
    DWORD flags = 1 | ((event.scanCode & 0xFF) << 16);
    if (alt)
        flags |= 1u << 29;
    if (event.repeat || !event.down)
        flags |= 1u << 30;
    if (!event.down)
        flags |= KEY_RELEASED;
    detail::InputMessage input =
        MakeInput(target, event.down ? WM_KEYDOWN : WM_KEYUP, event.virtualKey, static_cast<LPARAM>(flags), event);
    input.text = event.down ? event.text : "";
    input.route = detail::InputRoute::FocusOrActive;
    // Alt combinations (and keys while no window has the focus) are system keys, as in Win32.
    input.systemKey = (alt && !control) || event.virtualKey == VK_F10;
    PostInput(std::move(input));
}

void TextEvent(const DisplayEvent& event)
{
    const HWND target = GetFocus();
    if (!target)
        return;
    for (const char byte : event.text) {
        detail::InputMessage input = MakeInput(target, WM_CHAR, static_cast<BYTE>(byte), 1, event);
        input.route = detail::InputRoute::Focus;
        PostInput(std::move(input));
    }
}

} // namespace

namespace winapi_user::detail {

InputRouter KeyboardRouter()
{
    const HWND focus = GetFocus();
    const HWND menu = MenuTakingKeys();
    const HWND textTarget = menu ? menu : focus;
    const HWND keyTarget = textTarget ? textTarget : GetActiveWindow();
    const bool textTargetTakesKeys = TakesKeyboard(textTarget);
    const bool keyTargetTakesKeys = TakesKeyboard(keyTarget);
    return [=](InputMessage& input) {
        if (input.route == InputRoute::Focus) {
            input.msg.hwnd = textTarget;
            return textTargetTakesKeys;
        }
        input.msg.hwnd = keyTarget;
        const bool down = (static_cast<DWORD>(input.msg.lParam) & KEY_RELEASED) == 0;
        const bool system = input.systemKey || !focus;
        input.msg.message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
        return keyTargetTakesKeys;
    };
}

void ResolveMouseInput(MessageQueue& queue, const MessageFilter& filter)
{
    // A window procedure that looks at its queue while a mouse input is being resolved leaves
    // the inputs behind it where they are.
    thread_local bool resolving = false;
    if (resolving)
        return;
    resolving = true;
    const DWORD thread = GetCurrentThreadId();
    while (const auto raw = queue.TakeUnresolvedMouse(filter)) {
        std::vector<InputMessage> own;
        for (InputMessage& message : ResolveMouse(raw->msg)) {
            const auto window = FindWindowObject(message.msg.hwnd);
            if (window && window->threadId == thread)
                own.push_back(std::move(message));
            else
                PostInput(std::move(message));
        }
        if (!own.empty()) {
            queue.PutFirst(std::move(own));
            break;
        }
    }
    resolving = false;
}

void TranslateDisplayEvent(const DisplayEvent& event)
{
    const HWND window = WindowOfId(event.window);
    switch (event.kind) {
    case DisplayEvent::Kind::Key:
        KeyEvent(event);
        break;
    case DisplayEvent::Kind::Text:
        TextEvent(event);
        break;
    case DisplayEvent::Kind::MouseMove:
        NoteCursorPos(POINT{event.screenX, event.screenY});
        MouseEvent(event, WM_MOUSEMOVE, MouseKeys(event.modifiers));
        break;
    case DisplayEvent::Kind::MouseButton:
        NoteCursorPos(POINT{event.screenX, event.screenY});
        ButtonEvent(event);
        break;
    case DisplayEvent::Kind::Wheel:
        WheelEvent(event);
        break;
    case DisplayEvent::Kind::MouseLeave:
        if (const HWND left = EndMouseTrackingUnless(nullptr))
            PostInput(left, WM_MOUSELEAVE, 0, 0, event);
        if (const HWND left = EndMouseTrackingUnless(nullptr, &MouseState::trackedNonClient))
            PostInput(left, WM_NCMOUSELEAVE, 0, 0, event);
        break;
    case DisplayEvent::Kind::FocusGained:
        // A disabled window (the owner of a modal box) passes the activation on to its enabled
        // pop-up, as in Win32. Activating it anyway would also bounce with the display's late
        // reports of the box's own activation, for ever.
        if (IsWindow(window)) {
            const HWND target = IsWindowEnabled(window) ? window : GetWindow(window, GW_ENABLEDPOPUP);
            if (target)
                (void)SetActiveWindow(target);
        }
        break;
    case DisplayEvent::Kind::FocusLost:
        if (GetActiveWindow() == window)
            (void)SetActiveWindow(nullptr);
        break;
    case DisplayEvent::Kind::CloseRequest:
        // A disabled window is not closed from outside either: its modal box is shown instead.
        if (IsWindowEnabled(window))
            (void)PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        else
            ActivateEnabledPopup(window);
        break;
    case DisplayEvent::Kind::Iconify:
        if (!IsIconic(window))
            (void)ShowWindow(window, SW_MINIMIZE);
        break;
    case DisplayEvent::Kind::Restore:
        if (IsIconic(window))
            (void)ShowWindow(window, SW_RESTORE);
        break;
    case DisplayEvent::Kind::Moved:
        // A minimised window's place is the window system's (-32000, -32000), wherever the
        // display keeps its icon; the place it comes back to is its normal one.
        if (IsIconic(window))
            break;
        (void)SetWindowPos(window, nullptr, event.rect.left, event.rect.top, event.rect.right - event.rect.left,
                           event.rect.bottom - event.rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case DisplayEvent::Kind::Exposed:
        // The surface still holds the pixels: they are only shown again.
        if (const auto top = FindWindowObject(window))
            MarkDirty(*top, Region(event.rect));
        break;
    default:
        // Clipboard loss is answered by the clipboard.
        break;
    }
}

void ForgetMouseTracking(HWND hwnd)
{
    std::lock_guard lock(g_mutex);
    if (g_mouse.tracked == hwnd)
        g_mouse.tracked = nullptr;
    if (g_mouse.trackedNonClient == hwnd)
        g_mouse.trackedNonClient = nullptr;
    if (g_mouse.lastClick.hwnd == hwnd)
        g_mouse.lastClick = LastClick{};
}

} // namespace winapi_user::detail

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack)
{
    if (!lpEventTrack || lpEventTrack->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    TRACKMOUSEEVENT& track = *lpEventTrack;
    if (track.dwFlags & TME_QUERY) {
        std::lock_guard lock(g_mutex);
        track.dwFlags = g_mouse.tracked ? TME_LEAVE : 0;
        track.hwndTrack = g_mouse.tracked;
        return TRUE;
    }
    if (!detail::FindOwnWindow(track.hwndTrack))
        return FALSE;
    if (!(track.dwFlags & TME_LEAVE))
        return TRUE;
    if (track.dwFlags & TME_CANCEL) {
        detail::ForgetMouseTracking(track.hwndTrack);
        return TRUE;
    }
    const bool nonClient = (track.dwFlags & TME_NONCLIENT) != 0;
    POINT cursor{};
    (void)GetCursorPos(&cursor);
    if (WindowFromPoint(cursor) != track.hwndTrack) {
        // Win32 reports the leave at once when the pointer is not over the window.
        (void)PostMessageA(track.hwndTrack, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
        return TRUE;
    }
    std::lock_guard lock(g_mutex);
    g_mouse.*(nonClient ? &MouseState::trackedNonClient : &MouseState::tracked) = track.hwndTrack;
    return TRUE;
}
