/*
 * Removes an installation through folder handles opened without following links.
 * RemoveInstallation opens the install folder, reads the made folders it may trust from the
 * settings, then deletes the shortcuts, prunes the empty program group and its parent, removes the
 * payload files (those under the drivers folder through a handle of their own), and last removes
 * the now empty install and made folders. Each file that is there but cannot be removed goes into
 * the returned list. A folder that stays because it is not empty is never reported.
 */
#include "apps/installer/core/Uninstaller.h"

#include "apps/installer/core/InstallPaths.h"
#include "apps/installer/core/MadeFolders.h"
#include "apps/installer/driver/NoLinkFiles.h"

#include "platform/classlib/core/IniFiles.h"
#include "platform/classlib/core/IniText.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Size limit handed to ReadOwnedFile for the settings file: 1024 * 1024 = 1,048,576 bytes.
constexpr std::size_t MaxSettingsSize = 1024 * 1024;

// Removes the file `name` in `folder` when it is a file; a link in its place stays (it is not
// followed either), and so does anything else.
void RemoveFile(const TFolderHandle& folder, const std::string& name, const std::string& path,
                std::vector<std::string>& failures)
{
    struct stat info {};
    // If fstatat fails, for a missing name or any other reason, nothing is recorded.
    if (::fstatat(folder.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    // Anything that is not a regular file is reported without being touched, as is a regular file
    // that unlinkat could not remove.
    if (!S_ISREG(info.st_mode) || ::unlinkat(folder.Get(), name.c_str(), 0) != 0)
        failures.push_back(path);
}

// A folder that is not there holds nothing to remove; one that cannot be reached without a link
// holds what stays.
void NoteUnreachable(const fs::path& path, std::vector<std::string>& failures)
{
    // Relies on errno from the failed open just before it, so nothing that may change errno can
    // come between the two.
    if (errno != ENOENT)
        failures.push_back(path.string());
}

TFolderHandle OpenParent(const fs::path& path) { return OpenFolderNoLinks(path.parent_path().string()); }

void RemoveFileAt(const fs::path& path, std::vector<std::string>& failures)
{
    const TFolderHandle parent = OpenParent(path);
    if (parent.Valid())
        RemoveFile(parent, path.filename().string(), path.string(), failures);
    else
        NoteUnreachable(path, failures);
}

// Removes `folder` when it is an empty folder; a folder still holding something stays, and so
// does a link (rmdir never follows one).
void RemoveFolderIfEmpty(const fs::path& folder)
{
    const TFolderHandle parent = OpenParent(folder);
    if (parent.Valid())
        ::unlinkat(parent.Get(), folder.filename().c_str(), AT_REMOVEDIR);
}

bool IsSelfOrAbove(const fs::path& folder, const fs::path& inner)
{
    // std::mismatch walks both paths element by element, and `folder` is `inner` itself or above
    // it when all of its elements matched. For example, /home/a against /home/a/Desktop reaches
    // folder.end() and gives true. /home/ab against /home/a stops at "ab" and gives false.
    const auto [folderEnd, innerAt] = std::mismatch(folder.begin(), folder.end(), inner.begin(), inner.end());
    return folderEnd == folder.end();
}

// The folders the settings record as made by the installation, where the rules above let them be
// trusted.
std::vector<fs::path> TrustedMadeFolders(const TFolderHandle& installFolder, const std::vector<fs::path>& ours)
{
    // Only a settings file owned by the effective user is read. Without its text nothing is
    // trusted, and no recorded folder is removed.
    const TOwnedFileText settings =
        ReadOwnedFile(installFolder, std::string(ManagerSettingsFile), ::geteuid(), MaxSettingsSize);
    if (!settings.text)
        return {};
    std::vector<fs::path> trusted;
    for (const std::string& recorded : RecordedMadeFolders(TIniText(*settings.text))) {
        // ".." segments are resolved lexically before the comparison. Relative entries are dropped
        // by the is_absolute test.
        const fs::path folder = fs::path(recorded).lexically_normal();
        if (folder.is_absolute() &&
            std::any_of(ours.begin(), ours.end(), [&](const fs::path& own) { return IsSelfOrAbove(folder, own); }))
            trusted.push_back(folder);
    }
    return trusted;
}

void RemovePayload(const TFolderHandle& installFolder, const fs::path& installDir,
                   std::span<const TPayloadFile> payload, std::vector<std::string>& failures)
{
    const TFolderHandle drivers = OpenSubfolderNoLinks(installFolder, std::string(DriversFolder));
    if (!drivers.Valid())
        NoteUnreachable(installDir / DriversFolder, failures);
    for (const TPayloadFile& file : payload) {
        const fs::path target(file.target);
        // A target directly in the drivers folder is removed through that folder's handle. Every
        // other target is removed by its file name directly in the install folder.
        const bool inDrivers = target.parent_path() == DriversFolder;
        // The unreachable drivers folder was reported once above, so its files are skipped without
        // failures of their own.
        if (inDrivers && !drivers.Valid())
            continue;
        RemoveFile(inDrivers ? drivers : installFolder, target.filename().string(), (installDir / target).string(),
                   failures);
    }
    // The drivers folder goes only if it is now empty. AT_REMOVEDIR fails otherwise, and the
    // result is ignored.
    if (drivers.Valid())
        ::unlinkat(installFolder.Get(), std::string(DriversFolder).c_str(), AT_REMOVEDIR);
}

} // namespace

std::string RecordedInstallFolder(const std::string& settingsFile)
{
    return TIniFile(settingsFile).ReadString("Install", "Path", "");
}

std::vector<std::string> RemoveInstallation(const std::string& installDir, std::span<const TPayloadFile> payload,
                                            const TShortcutFolders& folders)
{
    const fs::path install = fs::path(installDir).lexically_normal();
    const fs::path group = ProgramGroupFolder(folders);
    std::vector<std::string> failures;
    // If the install folder cannot be opened without links, it is the only failure and nothing at
    // all is removed.
    const TFolderHandle installFolder = OpenFolderNoLinks(install.string());
    if (!installFolder.Valid()) {
        failures.push_back(install.string());
        return failures;
    }
    // Read before anything is removed, while the settings file in the install folder is still
    // there to read.
    std::vector<fs::path> made = TrustedMadeFolders(installFolder, {install, group, fs::path(folders.desktop)});
    for (const TShortcut& shortcut : InstallShortcuts(installDir, folders))
        RemoveFileAt(shortcut.file, failures);
    // The group goes first, then its parent, so the parent can already be empty when its turn
    // comes. Either one stays while other entries remain in it.
    RemoveFolderIfEmpty(group);
    RemoveFolderIfEmpty(group.parent_path());
    RemovePayload(installFolder, install, payload, failures);
    RemoveFolderIfEmpty(install);
    // The recorded folders go last, since each is the install folder, the group or the desktop, or
    // lies above one of them. Each is removed only if empty.
    RemoveInnermostFirst(std::move(made), RemoveFolderIfEmpty);
    return failures;
}
