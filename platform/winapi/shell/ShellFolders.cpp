/*
 * Maps Win32 special-folder ids to Linux paths built from HOME (or the account entry), the XDG
 * base variables, the XDG user-dirs file and MODEM_SYSTEM_ROOT. SpecialFolderPath picks the path
 * for an id. FolderPath is the shared path behind the Win32-shaped calls: it checks the buffer,
 * resolves the folder, creates it if the create flag is set, then copies the path out. Item lists
 * are single malloc blocks holding the path inline, so ILFree and CoTaskMemFree both release them
 * with free.
 */
#include "platform/winapi/shell/ShellFolders.h"
#include "platform/winapi/shell/ShlObj.h"
#include "platform/winapi/shell/XdgUserDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// An unset variable reads the same as an empty one.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// A lone "/" is kept so the root stays the root; "/a//" becomes "/a", and "" stays "".
std::string WithoutTrailingSeparators(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// XDG base folders: the variable when it holds an absolute path (the XDG rules for the base
// folders say relative ones are to be ignored), else the default under home.
std::string XdgBaseFolder(const char* variable, const char* defaultUnderHome)
{
    const auto value = Environment(variable);
    return IsAbsolute(value) ? value : HomeFolder() + "/" + defaultUnderHome;
}

// name is the key part such as "DESKTOP". The file comes from the config base folder, and the home
// folder is passed for $HOME in its values. An empty result (no file, no line, or an unusable
// value) falls back to the default under home.
std::string UserDir(const char* name, const char* defaultUnderHome)
{
    const auto configFile = XdgBaseFolder("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs";
    const auto configured = ReadXdgUserDir(configFile, name, HomeFolder());
    return configured.empty() ? HomeFolder() + "/" + defaultUnderHome : configured;
}

// The path plus its terminating zero must fit in MAX_PATH, so 259 characters fit and 260 fail. On
// failure nothing is written to the buffer.
bool CopyPath(const std::string& path, LPSTR buffer)
{
    if (!buffer || path.empty() || path.size() >= static_cast<std::size_t>(MAX_PATH))
        return false;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}

// Errors from create_directories go into error, not exceptions. Success is judged by is_directory,
// so a folder that already exists counts as success, while a plain file at the path fails.
bool CreateFolder(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

// The create flag is masked off before the lookup so both forms name the same folder. An unknown
// id fails with E_INVALIDARG before anything is created, and creation happens before the copy, so
// E_FAIL covers both a failed creation and a path too long.
HRESULT FolderPath(int csidl, LPSTR buffer)
{
    if (!buffer)
        return E_INVALIDARG;
    const auto path = SpecialFolderPath(csidl & ~CSIDL_FLAG_CREATE);
    if (path.empty())
        return E_INVALIDARG;
    if ((csidl & CSIDL_FLAG_CREATE) && !CreateFolder(path))
        return E_FAIL;
    return CopyPath(path, buffer) ? S_OK : E_FAIL;
}

} // namespace

// The path lives inside the struct, so one allocation holds the whole list.
struct ITEMIDLIST {
    char path[MAX_PATH];
};

std::string SystemFolderPath(const std::string& pathFromRoot)
{
    // An unset root, "/" and "//" all collapse to no prefix. For example, a root of "/tmp/r/"
    // gives "/tmp/r" + pathFromRoot.
    const auto root = WithoutTrailingSeparators(Environment("MODEM_SYSTEM_ROOT"));
    return (root == "/" ? "" : root) + pathFromRoot;
}

std::string HomeFolder()
{
    // Lookup order is $HOME, then the passwd entry of the real user id, then "/", so the result is
    // never empty.
    auto home = Environment("HOME");
    if (home.empty()) {
        if (const passwd* account = getpwuid(getuid()); account && account->pw_dir)
            home = account->pw_dir;
    }
    return WithoutTrailingSeparators(home.empty() ? "/" : home);
}

std::string SpecialFolderPath(int csidl)
{
    switch (csidl) {
    case CSIDL_APPDATA:
        return WithoutTrailingSeparators(XdgBaseFolder("XDG_DATA_HOME", ".local/share"));
    case CSIDL_PROGRAMS:
        // Built on the app-data path, which has already lost any trailing '/'.
        return SpecialFolderPath(CSIDL_APPDATA) + "/applications";
    case CSIDL_DESKTOPDIRECTORY:
    // Both ids resolve to the user's desktop.
    case CSIDL_COMMON_DESKTOPDIRECTORY:
        return UserDir("DESKTOP", "Desktop");
    case CSIDL_PERSONAL:
        return UserDir("DOCUMENTS", "Documents");
    case CSIDL_COMMON_APPDATA:
        return SystemFolderPath("/var/lib/usbmodem");
    case CSIDL_COMMON_PROGRAMS:
        return SystemFolderPath("/usr/local/share/applications");
    default:
        return "";
    }
}

BOOL SHGetSpecialFolderPathA(HWND, LPSTR pszPath, int csidl, BOOL fCreate)
{
    // fCreate is turned into the create flag; only S_OK counts as TRUE.
    return FolderPath(fCreate ? csidl | CSIDL_FLAG_CREATE : csidl, pszPath) == S_OK;
}

HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, LPSTR pszPath) { return FolderPath(csidl, pszPath); }

// *ppidl is cleared first so that every later failure leaves the caller with null.
HRESULT SHGetSpecialFolderLocation(HWND, int csidl, LPITEMIDLIST* ppidl)
{
    if (!ppidl)
        return E_INVALIDARG;
    *ppidl = nullptr;
    // The task allocator is malloc, so that CoTaskMemFree frees what any of these calls hands out.
    auto* list = static_cast<ITEMIDLIST*>(std::malloc(sizeof(ITEMIDLIST)));
    if (!list)
        return E_FAIL;
    const auto result = FolderPath(csidl, list->path);
    if (result != S_OK) {
        // The block is freed on failure so that nothing is handed out.
        std::free(list);
        return result;
    }
    *ppidl = list;
    return S_OK;
}

// A null list gives FALSE. The stored path was already checked to fit, so CopyPath fails here only
// for a null pszPath.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR pszPath) { return pidl && CopyPath(pidl->path, pszPath); }

void ILFree(LPITEMIDLIST pidl) { std::free(pidl); }

void CoTaskMemFree(LPVOID pv) { std::free(pv); }
