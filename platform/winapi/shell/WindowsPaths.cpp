/*
 * Turns Windows-style paths into Linux ones. A leading drive letter becomes a folder
 * drive_<letter> under the drives root, which is MODEM_DRIVES_ROOT when it is absolute, else
 * usbmodem under app data. Every run of '\' or '/' collapses to a single '/'. Paths without a
 * drive stay relative.
 */
#include "platform/winapi/shell/WindowsPaths.h"
#include "platform/winapi/shell/ShellFolders.h"
#include "platform/winapi/shell/ShlObj.h"

#include <cctype>
#include <cstdlib>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string DrivesRoot()
{
    const char* configured = std::getenv("MODEM_DRIVES_ROOT");
    if (configured && *configured == '/')
        return configured;
    return SpecialFolderPath(CSIDL_APPDATA) + "/usbmodem";
}

} // namespace

std::string DriveFolder(char letter)
{
    if (!IsDriveLetter(letter))
        return "";
    // The letter is lowercased, so "C:" and "c:" share one folder.
    return DrivesRoot() + "/drive_" + static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
}

std::string LinuxPathFromWindows(std::string_view windowsPath)
{
    std::string result;
    // Only a letter followed by ':' counts as a drive, so "1:\x" keeps its "1:". The '/' appended
    // here merges with a following separator in the loop below.
    if (windowsPath.size() >= 2 && IsDriveLetter(windowsPath[0]) && windowsPath[1] == ':') {
        result = DriveFolder(windowsPath[0]) + "/";
        windowsPath.remove_prefix(2);
    }
    // Separators are dropped when the result already ends in '/'. For example, "Pbk\\\\x" becomes
    // "Pbk/x", while a trailing separator is kept once.
    for (const char c : windowsPath) {
        if (!IsSeparator(c))
            result += c;
        else if (result.empty() || result.back() != '/')
            result += '/';
    }
    return result;
}
