/*
 * Implements the per-window data calls: the Get/SetWindowLong family, window text and window
 * properties. Reads go through FindWindowObject and work from any thread. Most writes go through
 * FindOwnWindow and succeed only on the window's own thread. Named negative indexes map to Window
 * fields; any other index is a byte offset into the window's extra bytes, handled by ReadExtra and
 * WriteExtra. Style and text changes are sent as messages, so the window's procedure sees them and
 * can adjust them.
 */
#include "platform/winapi/user/DisplayLink.h"
#include "platform/winapi/user/WindowInternals.h"

#include <algorithm>
#include <cstring>

namespace detail = winapi_user::detail;

namespace {

// Unlike the class version, this check sets ERROR_INVALID_INDEX itself, so both templates report a
// bad offset the same way.
bool ExtraIndexValid(const detail::Window& window, int index, std::size_t width)
{
    if (index >= 0 && static_cast<std::size_t>(index) + width <= window.extra.size())
        return true;
    SetLastError(ERROR_INVALID_INDEX);
    return false;
}

// Copies sizeof(T) bytes at a byte offset. On a bad offset the zero-initialised value is left, so
// 0 is returned with ERROR_INVALID_INDEX set.
template <class T>
T ReadExtra(const detail::Window& window, int index)
{
    T value{};
    if (ExtraIndexValid(window, index, sizeof(T)))
        std::memcpy(&value, window.extra.data() + index, sizeof(T));
    return value;
}

// Returns the replaced value. On a bad offset it writes nothing and returns 0, so a previous value
// of 0 is told apart from a failure only by the last error.
template <class T>
T WriteExtra(detail::Window& window, int index, T value)
{
    if (!ExtraIndexValid(window, index, sizeof(T)))
        return 0;
    T previous{};
    std::memcpy(&previous, window.extra.data() + index, sizeof(T));
    std::memcpy(window.extra.data() + index, &value, sizeof(T));
    return previous;
}

// Style changes are announced with WM_STYLECHANGING (which may adjust them) and
// WM_STYLECHANGED; the frame follows only at SetWindowPos(SWP_FRAMECHANGED), as in Win32.
LONG_PTR ChangeStyle(detail::Window& window, int index, LONG_PTR value)
{
    // GWL_STYLE selects style; the only other index passed here, GWL_EXSTYLE, selects exStyle.
    DWORD& field = index == GWL_STYLE ? window.style : window.exStyle;
    const DWORD previous = field;
    // STYLESTRUCT carries the old and new style. The WM_STYLECHANGING handler may rewrite
    // styleNew, and that edited value is the one stored.
    STYLESTRUCT change{previous, static_cast<DWORD>(value)};
    (void)SendMessageA(window.handle, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    // The handler may have destroyed the window; in that case nothing is stored and 0 is returned.
    if (!IsWindow(window.handle))
        return 0;
    field = change.styleNew;
    (void)SendMessageA(window.handle, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    return static_cast<LONG_PTR>(previous);
}

// An integer atom (MAKEINTATOM) is used as it is. A string is added to the global atom table only
// when `add` is set; otherwise it is only looked up, which gives 0 for a string never added.
ATOM PropAtom(LPCSTR name, bool add)
{
    if (IS_INTRESOURCE(name))
        return static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    return add ? GlobalAddAtomA(name) : GlobalFindAtomA(name);
}

} // namespace

LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex)
{
    const auto window = detail::FindWindowObject(hWnd);
    if (!window)
        return 0;
    switch (nIndex) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT:
        // Reports the parent of a child window but the owner of a top-level one, matching what the
        // setter below changes.
        return reinterpret_cast<LONG_PTR>((window->style & WS_CHILD) ? window->parent : window->owner);
    case GWLP_ID:
        return window->id;
    case GWL_STYLE:
        return static_cast<LONG_PTR>(window->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(window->exStyle);
    case GWLP_USERDATA:
        return window->userData;
    default:
        return ReadExtra<LONG_PTR>(*window, nIndex);
    }
}

LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    const auto window = detail::FindOwnWindow(hWnd);
    if (!window)
        return 0;
    // Read before the switch, so each case can return the replaced value.
    const LONG_PTR previous = GetWindowLongPtrA(hWnd, nIndex);
    switch (nIndex) {
    case GWLP_WNDPROC:
        // A null procedure is refused, and the old one stays in force.
        if (!dwNewLong) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        window->proc = reinterpret_cast<WNDPROC>(dwNewLong);
        return previous;
    case GWLP_HINSTANCE:
        window->instance = reinterpret_cast<HINSTANCE>(dwNewLong);
        return previous;
    case GWLP_HWNDPARENT:
        // For a child window, this index means a reparent through SetParent, and its result is
        // returned.
        if (window->style & WS_CHILD)
            return reinterpret_cast<LONG_PTR>(SetParent(hWnd, reinterpret_cast<HWND>(dwNewLong)));
        // A top-level window is owned by the root of the given window, never by one of its
        // children; passing 0 removes the owner.
        window->owner = dwNewLong ? GetAncestor(reinterpret_cast<HWND>(dwNewLong), GA_ROOT) : nullptr;
        // The display backend is told only about windows it already knows.
        if (window->announced)
            detail::MirrorOwner(*window);
        return previous;
    case GWLP_ID:
        window->id = dwNewLong;
        return previous;
    case GWL_STYLE:
    case GWL_EXSTYLE:
        return ChangeStyle(*window, nIndex, dwNewLong);
    case GWLP_USERDATA:
        window->userData = dwNewLong;
        return previous;
    default:
        return WriteExtra<LONG_PTR>(*window, nIndex, dwNewLong);
    }
}

LONG GetWindowLongA(HWND hWnd, int nIndex)
{
    // Negative indexes name fields and go through the pointer-sized call, truncated to LONG.
    // Non-negative ones read 4 bytes of extra data rather than a pointer's width.
    if (nIndex < 0)
        return static_cast<LONG>(GetWindowLongPtrA(hWnd, nIndex));
    const auto window = detail::FindWindowObject(hWnd);
    return window ? ReadExtra<LONG>(*window, nIndex) : 0;
}

LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong)
{
    if (nIndex < 0)
        return static_cast<LONG>(SetWindowLongPtrA(hWnd, nIndex, dwNewLong));
    const auto window = detail::FindOwnWindow(hWnd);
    return window ? WriteExtra<LONG>(*window, nIndex, dwNewLong) : 0;
}

WORD GetWindowWord(HWND hWnd, int nIndex)
{
    const auto window = detail::FindWindowObject(hWnd);
    return window ? ReadExtra<WORD>(*window, nIndex) : 0;
}

// The lookup sets ERROR_INVALID_WINDOW_HANDLE for a bad handle; the result is FALSE for every
// window.
BOOL IsWindowUnicode(HWND hWnd)
{
    (void)detail::FindWindowObject(hWnd);
    return FALSE;
}

int GetDlgCtrlID(HWND hWnd)
{
    const auto window = detail::FindWindowObject(hWnd);
    // Only a child window's id is returned; for a top-level window the result is 0.
    return window && (window->style & WS_CHILD) ? static_cast<int>(window->id) : 0;
}

LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    if (!detail::FindWindowObject(hWnd))
        return FALSE;
    // Sent as WM_SETTEXT so the window procedure stores the text; a null string is sent as an
    // empty one.
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : "")) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    const auto window = detail::FindWindowObject(hWnd);
    if (!window || !lpString || nMaxCount <= 0)
        return 0;
    // On the owning thread the window procedure answers WM_GETTEXT, so a procedure that supplies
    // its own text is honoured.
    if (window->threadId == GetCurrentThreadId())
        return static_cast<int>(
            SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
    // Another thread's window: its text is read without a message, so a busy or hung thread
    // cannot block the caller (as in Win32).
    const std::size_t count = std::min(window->text.size(), static_cast<std::size_t>(nMaxCount - 1));
    // With nMaxCount 5 and the text "Hello world", this copies "Hell", terminates it and returns
    // 4.
    std::memcpy(lpString, window->text.data(), count);
    lpString[count] = '\0';
    return static_cast<int>(count);
}

int GetWindowTextLengthA(HWND hWnd)
{
    const auto window = detail::FindWindowObject(hWnd);
    if (!window)
        return 0;
    if (window->threadId == GetCurrentThreadId())
        return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
    // For another thread's window, the stored length is returned without a message.
    return static_cast<int>(window->text.size());
}

BOOL SetPropA(HWND hWnd, LPCSTR lpString, HANDLE hData)
{
    const auto window = detail::FindWindowObject(hWnd);
    if (!window || !lpString)
        return FALSE;
    // The string is added to the atom table only when the window has no property under it yet.
    // Setting the same property again therefore does not add another atom reference.
    const ATOM atom = PropAtom(lpString, !window->props.contains(PropAtom(lpString, false)));
    // If the atom cannot be created, the call fails and nothing is stored.
    if (!atom)
        return FALSE;
    window->props[atom] = hData;
    return TRUE;
}

HANDLE GetPropA(HWND hWnd, LPCSTR lpString)
{
    const auto window = detail::FindWindowObject(hWnd);
    if (!window || !lpString)
        return nullptr;
    // The lookup never adds an atom: a string that was never added gives atom 0, and no property
    // is found.
    const ATOM atom = PropAtom(lpString, false);
    const auto found = window->props.find(atom);
    return atom && found != window->props.end() ? found->second : nullptr;
}

HANDLE RemovePropA(HWND hWnd, LPCSTR lpString)
{
    // Removal needs the owning thread, while SetPropA and GetPropA accept any thread.
    const auto window = detail::FindOwnWindow(hWnd);
    if (!window || !lpString)
        return nullptr;
    const ATOM atom = PropAtom(lpString, false);
    const auto found = window->props.find(atom);
    if (!atom || found == window->props.end())
        return nullptr;
    const HANDLE data = found->second;
    window->props.erase(found);
    return data;
}
