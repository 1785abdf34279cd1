/*
 * Keeps two key tables in the byte layout GetKeyboardState uses. The process-wide asynchronous
 * table and cursor position change under a mutex and atomics as input arrives, through
 * NoteAsyncKey and NoteCursorPos. Each thread's own table changes only when that thread retrieves
 * an input message, through NoteInputRetrieved, so GetKeyState reports the modifiers as they were
 * for the message being handled. NoteMessageRetrieved stores the last message for GetMessageTime
 * and GetMessagePos. TranslateMessage posts the text remembered with the last key-down, or a
 * US-layout guess from the thread's table.
 */
#include "platform/winapi/user/MessageSources.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <mutex>
#include <optional>

namespace detail = winapi_user::detail;

// Key and button state as Win32 keeps it: the asynchronous state follows the input as it
// arrives, each thread's own state follows the input messages it has read, so a handler sees the
// modifiers as they were when its message was made. Also the last message's time and position.

namespace {

// High bit of a key's byte: the key is held.
constexpr BYTE KEY_DOWN = 0x80;
// Low bit: flips once on each press, as Caps Lock's on/off state does.
constexpr BYTE KEY_TOGGLED = 0x01;

std::mutex g_asyncMutex;
std::array<BYTE, 256> g_asyncState{};
std::atomic<LONG> g_cursorX{0};
std::atomic<LONG> g_cursorY{0};

struct ThreadInputState {
    std::array<BYTE, 256> keys{};
    MSG lastMessage{};
    detail::InputMessage lastKey;
};

// Each thread starts with every key up and untoggled, and sees only the input it has retrieved
// itself.
thread_local ThreadInputState t_input;

void Press(std::array<BYTE, 256>& state, unsigned key, bool down)
{
    // Virtual keys above 255, which a wParam can carry, change nothing.
    if (key >= state.size())
        return;
    // The toggle flips only when an up key goes down, so auto-repeated key-downs leave it alone:
    // Caps Lock goes 0x00, then 0x81 when pressed, 0x01 when released, 0x80 when pressed again.
    if (down && !(state[key] & KEY_DOWN))
        state[key] ^= KEY_TOGGLED;
    state[key] = static_cast<BYTE>(down ? state[key] | KEY_DOWN : state[key] & ~KEY_DOWN);
}

// The generic modifier follows either of its sided keys.
void PressWithGeneric(std::array<BYTE, 256>& state, unsigned key, bool down)
{
    Press(state, key, down);
    if (key == VK_LSHIFT || key == VK_RSHIFT)
        Press(state, VK_SHIFT, down);
    else if (key == VK_LCONTROL || key == VK_RCONTROL)
        Press(state, VK_CONTROL, down);
    else if (key == VK_LMENU || key == VK_RMENU)
        Press(state, VK_MENU, down);
}

struct ButtonChange {
    unsigned key;
    bool down;
};

// Double-clicks count as presses, because Win32 sends them in place of the second button-down. Any
// other message, including the X buttons, gives nullopt and leaves the table alone.
std::optional<ButtonChange> ButtonChangeOf(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return ButtonChange{VK_LBUTTON, true};
    case WM_LBUTTONUP:
        return ButtonChange{VK_LBUTTON, false};
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        return ButtonChange{VK_RBUTTON, true};
    case WM_RBUTTONUP:
        return ButtonChange{VK_RBUTTON, false};
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        return ButtonChange{VK_MBUTTON, true};
    case WM_MBUTTONUP:
        return ButtonChange{VK_MBUTTON, false};
    default:
        return std::nullopt;
    }
}

bool IsKeyDownMessage(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }

bool IsKeyMessage(UINT message) { return IsKeyDownMessage(message) || message == WM_KEYUP || message == WM_SYSKEYUP; }

// Compares every field but pt, which is enough to recognise the key-down that NoteInputRetrieved
// stored.
bool SameMessage(const MSG& a, const MSG& b)
{
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
           a.time == b.time;
}

// What a key types on a US layout when the display gave no text (injected keys).
std::string TextOfKey(unsigned key, const std::array<BYTE, 256>& state)
{
    const bool shift = state[VK_SHIFT] & KEY_DOWN;
    const bool caps = state[VK_CAPITAL] & KEY_TOGGLED;
    // With Control held, a letter gives its control code (Ctrl+C gives 3), and any other key gives
    // no text.
    if (state[VK_CONTROL] & KEY_DOWN) {
        if (key >= 'A' && key <= 'Z')
            return std::string(1, static_cast<char>(key - 'A' + 1));
        return {};
    }
    if (key >= 'A' && key <= 'Z')
        return std::string(1, static_cast<char>(shift != caps ? key : std::tolower(static_cast<int>(key))));
    // Shifted digits give nothing, because their symbols are not guessed here.
    if (key >= '0' && key <= '9' && !shift)
        return std::string(1, static_cast<char>(key));
    // Keypad digits ignore Shift: VK_NUMPAD0 + 7 gives '7'.
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return std::string(1, static_cast<char>('0' + key - VK_NUMPAD0));
    switch (key) {
    case VK_SPACE:
        return " ";
    case VK_RETURN:
        return "\r";
    case VK_TAB:
        return "\t";
    case VK_BACK:
        return "\b";
    case VK_ESCAPE:
        return "\x1B";
    default:
        return {};
    }
}

} // namespace

namespace winapi_user::detail {

void NoteAsyncKey(unsigned virtualKey, bool down)
{
    std::lock_guard lock(g_asyncMutex);
    PressWithGeneric(g_asyncState, virtualKey, down);
}

void NoteCursorPos(POINT screenPoint)
{
    g_cursorX = screenPoint.x;
    g_cursorY = screenPoint.y;
}

// Updates only the calling thread's table, from the message itself. Key-downs also keep the whole
// input, text included, so that TranslateMessage can reuse it.
void NoteInputRetrieved(const InputMessage& input)
{
    const MSG& msg = input.msg;
    if (IsKeyMessage(msg.message)) {
        PressWithGeneric(t_input.keys, static_cast<unsigned>(msg.wParam), IsKeyDownMessage(msg.message));
        if (IsKeyDownMessage(msg.message))
            t_input.lastKey = input;
    } else if (const auto change = ButtonChangeOf(msg.message)) {
        // Mouse buttons set only their own byte and never a modifier.
        Press(t_input.keys, change->key, change->down);
    }
}

// Keeps the whole MSG, whose time and pt GetMessageTime and GetMessagePos return.
void NoteMessageRetrieved(const MSG& msg) { t_input.lastMessage = msg; }

} // namespace winapi_user::detail

SHORT GetKeyState(int nVirtKey)
{
    if (nVirtKey < 0 || nVirtKey > 255)
        return 0;
    const BYTE state = t_input.keys[static_cast<std::size_t>(nVirtKey)];
    // Byte 0x81 (held and toggled) gives 0x8001, so a held key reads as a negative SHORT.
    return static_cast<SHORT>(((state & KEY_DOWN) ? 0x8000 : 0) | (state & KEY_TOGGLED));
}

SHORT GetAsyncKeyState(int vKey)
{
    if (vKey < 0 || vKey > 255)
        return 0;
    std::lock_guard lock(g_asyncMutex);
    // Only the held bit is reported, never the toggle.
    return static_cast<SHORT>((g_asyncState[static_cast<std::size_t>(vKey)] & KEY_DOWN) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* lpKeyState)
{
    if (!lpKeyState) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Copies all 256 bytes, so the buffer must hold 256.
    std::copy(t_input.keys.begin(), t_input.keys.end(), lpKeyState);
    return TRUE;
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (!lpPoint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpPoint = POINT{g_cursorX.load(), g_cursorY.load()};
    return TRUE;
}

LONG GetMessageTime() { return static_cast<LONG>(t_input.lastMessage.time); }

DWORD GetMessagePos()
{
    const POINT& pt = t_input.lastMessage.pt;
    // Each coordinate is cut to 16 bits, so x = -1 becomes 0xFFFF in the low word.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}

BOOL TranslateMessage(const MSG* lpMsg)
{
    // Non-key messages give FALSE. Key-ups give TRUE but post nothing.
    if (!lpMsg || !IsKeyMessage(lpMsg->message))
        return FALSE;
    if (!IsKeyDownMessage(lpMsg->message))
        return TRUE;
    // The stored text is used only when this is the very key-down last retrieved. Otherwise the
    // key is guessed from the thread's current table.
    const std::string text = SameMessage(t_input.lastKey.msg, *lpMsg)
                                 ? t_input.lastKey.text
                                 : TextOfKey(static_cast<unsigned>(lpMsg->wParam), t_input.keys);
    // A system key-down, such as one with Alt held, yields WM_SYSCHAR.
    const UINT charMessage = lpMsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // A character of several bytes arrives as several WM_CHARs, as multi-byte characters do in
    // the ANSI messages.
    for (const char byte : text)
        (void)PostMessageA(lpMsg->hwnd, charMessage, static_cast<BYTE>(byte), lpMsg->lParam);
    // TRUE even when no text was found and nothing was posted.
    return TRUE;
}
