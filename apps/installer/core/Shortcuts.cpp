#include "apps/installer/core/Shortcuts.h"

#include "apps/installer/core/InstallPaths.h"
#include "apps/installer/core/Payload.h"

#include "platform/classlib/core/AtomicFile.h"
#include "platform/winapi/shell/ShellFolders.h"
#include "platform/winapi/shell/ShlObj.h"
#include "platform/winapi/shell/XdgUserDirs.h"

#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace {

// A string value of a desktop entry escapes the backslash (and line breaks, which a path never
// holds here).
std::string EscapeValue(std::string_view value)
{
    std::string escaped;
    for (const char c : value) {
        if (c == '\\')
            escaped += "\\\\";
        else
            escaped += c;
    }
    return escaped;
}

// One argument of Exec: in double quotes, with '"', '`', '$' and '\' escaped by a backslash, and
// '%' doubled, since a single one starts a field code.
std::string QuoteExecArgument(std::string_view argument)
{
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + '"';
}

std::string ShortcutFile(const std::string& folder, std::string_view name)
{
    return JoinPath(folder, std::string(name) + ".desktop");
}

void WriteTextFile(const std::string& path, const std::string& text, mode_t mode)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    (void)WriteFileAtomically(path, text, mode);
}

// Root's own desktop, from its account: $HOME and the XDG variables may still be the user's who
// started it (`sudo -E`, `su` without `-`), and a desktop folder of theirs would let them choose
// what root writes. The system root moves it with the other system folders, for tests.
std::string RootDesktopFolder()
{
    const passwd* account = ::getpwuid(::geteuid());
    const std::string home = SystemFolderPath(account && account->pw_dir ? account->pw_dir : "/root");
    const std::string configured = ReadXdgUserDir(home + "/.config/user-dirs.dirs", "DESKTOP", home);
    return configured.empty() ? JoinPath(home, "Desktop") : configured;
}

} // namespace

TShortcutFolders DefaultShortcutFolders()
{
    if (::geteuid() == 0)
        return {RootDesktopFolder(), SpecialFolderPath(CSIDL_COMMON_PROGRAMS)};
    return {SpecialFolderPath(CSIDL_DESKTOPDIRECTORY), SpecialFolderPath(CSIDL_PROGRAMS)};
}

std::string ProgramGroupFolder(const TShortcutFolders& folders)
{
    return JoinPath(JoinPath(folders.applications, BrandWord), ProductWord);
}

std::vector<TShortcut> InstallShortcuts(const std::string& installDir, const TShortcutFolders& folders)
{
    const std::string group = ProgramGroupFolder(folders);
    const std::string manager = JoinPath(installDir, ManagerProgramFile);
    return {
        {ShortcutFile(folders.desktop, "Modem"), "Modem", manager, TShortcutTarget::Program},
        {ShortcutFile(group, "Modem"), "Modem", manager, TShortcutTarget::Program},
        {ShortcutFile(group, "Uninstall"), "Uninstall Norra", JoinPath(installDir, UninstallProgramFile),
         TShortcutTarget::Program},
        {ShortcutFile(group, "User Manual"), "User Manual", JoinPath(installDir, UserManualFile),
         TShortcutTarget::Document},
    };
}

std::string DesktopEntryText(const TShortcut& shortcut, const std::string& workingFolder)
{
    const bool document = shortcut.kind == TShortcutTarget::Document;
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Version=1.0\n";
    text += "Name=" + EscapeValue(shortcut.name) + "\n";
    text += std::string("Comment=") + (document ? "How to use the Norra USB modem" : "Norra USB modem software") + "\n";
    text += "Exec=" + std::string(document ? "xdg-open " : "") + EscapeValue(QuoteExecArgument(shortcut.target)) + "\n";
    text += "Path=" + EscapeValue(workingFolder) + "\n";
    text += "Terminal=false\n";
    text += std::string("Categories=") + (document ? "Utility;Documentation;" : "Network;Dialup;") + "\n";
    return text;
}

void WriteShortcuts(const std::string& installDir, const TShortcutFolders& folders)
{
    for (const TShortcut& shortcut : InstallShortcuts(installDir, folders)) {
        // Desktops start a launcher on the desktop only when it is executable.
        const bool onDesktop = std::filesystem::path(shortcut.file).parent_path() == folders.desktop;
        const mode_t mode = onDesktop ? 0755 : 0644;
        WriteTextFile(shortcut.file, DesktopEntryText(shortcut, installDir), mode);
    }
}
