/*
 * Keeps the process's window classes in one mutex-guarded list and implements the ANSI class
 * functions over it. RegisterClassA and RegisterClassExA both lead into Register, which validates
 * the description, rejects a name already in use and stores a new WindowClass under a global atom.
 * Lookups match either that atom or the name, ignoring case. Windows reach their class through the
 * shared_ptr in Window, so the Get/SetClassLongPtr pair work on that shared object.
 * UnregisterClassA refuses while the class's windowCount is above zero. Class extra bytes live in
 * the class's extra vector and are addressed by byte offset.
 */
#include "platform/winapi/user/WindowClasses.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <vector>

namespace detail = winapi_user::detail;

namespace {

// Upper limit for both cbClsExtra and cbWndExtra; a request above it fails in Register with
// ERROR_INVALID_PARAMETER.
constexpr int MAX_EXTRA_BYTES = 40000;

// Guards g_classes; FindLocked must only be called while this is held.
std::mutex g_classMutex;
std::vector<std::shared_ptr<detail::WindowClass>> g_classes;

// Compares the lengths first, so std::equal never reads past either string. Characters go through
// unsigned char before tolower, because its argument must be representable as unsigned char or be
// EOF.
bool SameName(const std::string& a, LPCSTR b)
{
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// An integer-resource name (an atom made with MAKEINTATOM) is matched against each class's atom,
// and any other string by name ignoring case. The first match wins; Register runs this same lookup
// first, so a name cannot be registered twice.
std::shared_ptr<detail::WindowClass> FindLocked(LPCSTR name)
{
    for (const auto& windowClass : g_classes) {
        if (IS_INTRESOURCE(name) ? windowClass->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name))
                                 : SameName(windowClass->name, name))
            return windowClass;
    }
    return nullptr;
}

// Shared by both registration entry points once they have a WNDCLASSEXA. The argument checks run
// before the lock, while the duplicate check and the insertion happen under one lock, so two
// threads cannot register the same name.
ATOM Register(const WNDCLASSEXA& wc)
{
    // Integer-resource class names are refused here even though lookups accept them, because the
    // name string is needed to create the atom.
    if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !*wc.lpszClassName || !wc.lpfnWndProc ||
        wc.cbClsExtra < 0 || wc.cbWndExtra < 0 || wc.cbClsExtra > MAX_EXTRA_BYTES || wc.cbWndExtra > MAX_EXTRA_BYTES) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard lock(g_classMutex);
    if (FindLocked(wc.lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto windowClass = std::make_shared<detail::WindowClass>();
    windowClass->name = wc.lpszClassName;
    // The atom returned to the caller is the one FindLocked matches for integer-resource lookups.
    windowClass->atom = GlobalAddAtomA(wc.lpszClassName);
    windowClass->style = wc.style;
    windowClass->proc = wc.lpfnWndProc;
    windowClass->instance = wc.hInstance;
    windowClass->icon = wc.hIcon;
    windowClass->smallIcon = wc.hIconSm;
    windowClass->cursor = wc.hCursor;
    windowClass->background = wc.hbrBackground;
    // Only a string menu name is kept; an integer-resource menu name is dropped, so
    // GetClassInfoExA then reports a null lpszMenuName.
    if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName))
        windowClass->menuName = wc.lpszMenuName;
    windowClass->windowExtraBytes = wc.cbWndExtra;
    // Class extra bytes start zeroed. cbClsExtra was already checked to be 0..MAX_EXTRA_BYTES, so
    // the cast cannot wrap.
    windowClass->extra.assign(static_cast<std::size_t>(wc.cbClsExtra), 0);
    g_classes.push_back(windowClass);
    return windowClass->atom;
}

// True when `width` bytes starting at `index` fit in the class extra bytes. With 8 extra bytes and
// width 8, index 0 passes (0 + 8 <= 8) and index 1 fails (9 > 8); a negative index always fails.
bool ExtraIndexValid(const std::vector<BYTE>& extra, int index, std::size_t width)
{
    return index >= 0 && static_cast<std::size_t>(index) + width <= extra.size();
}

} // namespace

namespace winapi_user::detail {

// Lookup for the rest of the user code; a null name or no match sets ERROR_CLASS_DOES_NOT_EXIST
// and yields nullptr.
std::shared_ptr<WindowClass> FindClass(LPCSTR name)
{
    if (!name) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return nullptr;
    }
    std::lock_guard lock(g_classMutex);
    auto windowClass = FindLocked(name);
    if (!windowClass)
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return windowClass;
}

} // namespace winapi_user::detail

ATOM RegisterClassA(const WNDCLASSA* lpWndClass)
{
    if (!lpWndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const WNDCLASSA& wc = *lpWndClass;
    // Widens the WNDCLASSA to the Ex form with no small icon, so both paths share Register's
    // validation.
    return Register(WNDCLASSEXA{sizeof(WNDCLASSEXA), wc.style, wc.lpfnWndProc, wc.cbClsExtra, wc.cbWndExtra,
                                wc.hInstance, wc.hIcon, wc.hCursor, wc.hbrBackground, wc.lpszMenuName, wc.lpszClassName,
                                nullptr});
}

ATOM RegisterClassExA(const WNDCLASSEXA* lpWndClass)
{
    // cbSize must equal sizeof(WNDCLASSEXA) exactly.
    if (!lpWndClass || lpWndClass->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Register(*lpWndClass);
}

BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE)
{
    std::lock_guard lock(g_classMutex);
    const auto windowClass = lpClassName ? FindLocked(lpClassName) : nullptr;
    if (!windowClass) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // The atomic count is read under the class mutex; while any window still uses the class, it
    // stays registered.
    if (windowClass->windowCount > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    // Erasing drops only the list's reference: windows and callers holding the shared_ptr keep the
    // object alive. The atom is released afterwards.
    std::erase(g_classes, windowClass);
    (void)GlobalDeleteAtom(windowClass->atom);
    return TRUE;
}

BOOL GetClassInfoExA(HINSTANCE, LPCSTR lpszClass, WNDCLASSEXA* lpwcx)
{
    const auto windowClass = detail::FindClass(lpszClass);
    if (!windowClass || !lpwcx)
        return FALSE;
    *lpwcx = WNDCLASSEXA{sizeof(WNDCLASSEXA),
                         windowClass->style,
                         windowClass->proc,
                         static_cast<int>(windowClass->extra.size()),
                         windowClass->windowExtraBytes,
                         windowClass->instance,
                         windowClass->icon,
                         windowClass->cursor,
                         windowClass->background,
                         windowClass->menuName.empty() ? nullptr : windowClass->menuName.c_str(),
                         windowClass->name.c_str(),
                         windowClass->smallIcon};
    // The class atom serves as the BOOL result, so success is nonzero. The name pointers written
    // above point into the class object's own strings.
    return windowClass->atom;
}

BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, WNDCLASSA* lpWndClass)
{
    WNDCLASSEXA wc{};
    // The Ex query does the lookup, and its atom result doubles as the success value returned
    // here.
    const BOOL atom = GetClassInfoExA(hInstance, lpClassName, &wc);
    if (!atom || !lpWndClass)
        return FALSE;
    *lpWndClass = WNDCLASSA{wc.style, wc.lpfnWndProc, wc.cbClsExtra,    wc.cbWndExtra,   wc.hInstance,
                            wc.hIcon, wc.hCursor,     wc.hbrBackground, wc.lpszMenuName, wc.lpszClassName};
    return atom;
}

int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount)
{
    const auto window = detail::FindWindowObject(hWnd);
    if (!window || !lpClassName || nMaxCount <= 0)
        return 0;
    const std::string& name = window->windowClass->name;
    // Truncates to nMaxCount - 1 characters and always terminates: with nMaxCount 4 and the class
    // name "Button", it writes "But" and returns 3.
    const std::size_t count = std::min(name.size(), static_cast<std::size_t>(nMaxCount - 1));
    std::memcpy(lpClassName, name.data(), count);
    lpClassName[count] = '\0';
    return static_cast<int>(count);
}

ULONG_PTR GetClassLongPtrA(HWND hWnd, int nIndex)
{
    const auto window = detail::FindWindowObject(hWnd);
    if (!window)
        return 0;
    const detail::WindowClass& wc = *window->windowClass;
    // Negative GCL/GCLP indexes read class fields; any index not listed is treated as a byte
    // offset into the class extra bytes.
    switch (nIndex) {
    case GCLP_MENUNAME:
        return reinterpret_cast<ULONG_PTR>(wc.menuName.empty() ? nullptr : wc.menuName.c_str());
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(wc.background);
    case GCLP_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(wc.cursor);
    case GCLP_HICON:
        return reinterpret_cast<ULONG_PTR>(wc.icon);
    case GCLP_HICONSM:
        return reinterpret_cast<ULONG_PTR>(wc.smallIcon);
    case GCLP_HMODULE:
        return reinterpret_cast<ULONG_PTR>(wc.instance);
    case GCL_CBWNDEXTRA:
        return static_cast<ULONG_PTR>(wc.windowExtraBytes);
    case GCL_CBCLSEXTRA:
        return wc.extra.size();
    case GCLP_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(wc.proc);
    case GCL_STYLE:
        return wc.style;
    case GCW_ATOM:
        return wc.atom;
    default:
        break;
    }
    // A negative offset, or one whose pointer-sized read would run past the extra bytes, fails
    // with ERROR_INVALID_INDEX and returns 0.
    if (!ExtraIndexValid(wc.extra, nIndex, sizeof(ULONG_PTR))) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    ULONG_PTR value = 0;
    // memcpy reads the bytes with no alignment requirement on the offset.
    std::memcpy(&value, wc.extra.data() + nIndex, sizeof value);
    return value;
}

ULONG_PTR SetClassLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    // Only the thread that owns the window may change its class; other threads get
    // ERROR_ACCESS_DENIED from FindOwnWindow.
    const auto window = detail::FindOwnWindow(hWnd);
    if (!window)
        return 0;
    // The old value is read through the getter before any change, so each case returns what was
    // replaced.
    const ULONG_PTR previous = GetClassLongPtrA(hWnd, nIndex);
    detail::WindowClass& wc = *window->windowClass;
    // Only these fields can be written. An index not in this switch is written as extra bytes, and
    // a negative one is rejected there.
    switch (nIndex) {
    case GCLP_HBRBACKGROUND:
        wc.background = reinterpret_cast<HBRUSH>(dwNewLong);
        return previous;
    case GCLP_HCURSOR:
        wc.cursor = reinterpret_cast<HCURSOR>(dwNewLong);
        return previous;
    case GCLP_HICON:
        wc.icon = reinterpret_cast<HICON>(dwNewLong);
        return previous;
    case GCLP_HICONSM:
        wc.smallIcon = reinterpret_cast<HICON>(dwNewLong);
        return previous;
    case GCLP_WNDPROC:
        // Only windows created afterwards use the new procedure, as in Win32.
        wc.proc = reinterpret_cast<WNDPROC>(dwNewLong);
        return previous;
    case GCL_STYLE:
        wc.style = static_cast<UINT>(dwNewLong);
        return previous;
    default:
        break;
    }
    if (!ExtraIndexValid(wc.extra, nIndex, sizeof(LONG_PTR))) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // Writes the whole LONG_PTR at the offset; previous came from the same bytes through
    // GetClassLongPtrA.
    std::memcpy(wc.extra.data() + nIndex, &dwNewLong, sizeof dwNewLong);
    return previous;
}
