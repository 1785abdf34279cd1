#include "apps/installer/core/InstallEngine.h"

#include "apps/installer/core/ForeignFolders.h"
#include "apps/installer/core/InstallPaths.h"
#include "apps/installer/core/MadeFolders.h"

#include "platform/classlib/core/AtomicFile.h"
#include "platform/classlib/core/IniFiles.h"
#include "platform/classlib/core/Resources.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Makes `folder` and its missing parents, raising with the reason the first one could not be made.
void MakeFolders(const std::string& folder)
{
    for (const std::string& missing : MissingFolders(folder)) {
        if (::mkdir(missing.c_str(), 0755) != 0 && errno != EEXIST)
            throw EFCreateError("Cannot create folder \"" + missing + "\". " + std::strerror(errno));
    }
}

// The shortcuts' folders: one that cannot be made leaves its shortcuts out, as they keep nothing
// from working.
void MakeFoldersIfPossible(const std::string& folder)
{
    try {
        MakeFolders(folder);
    } catch (const EFCreateError&) {
    }
}

// Asked of the file itself, not of what a link there leads to: a link is no file of the user's,
// and it is replaced.
bool IsRegularFile(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
}

void RefuseForeignFolders(const std::vector<std::string>& folders)
{
    for (const std::string& folder : folders)
        RefuseForeignFolder(folder);
}

} // namespace

TInstallEngine::TInstallEngine(std::span<const TPayloadFile> payload, TShortcutFolders shortcutFolders)
    : m_payload(payload), m_shortcutFolders(std::move(shortcutFolders))
{
}

std::string TInstallEngine::Install(std::string_view folderText) const
{
    const std::string installDir = InstallDirFromText(folderText);
    const std::string group = ProgramGroupFolder(m_shortcutFolders);
    const std::vector<std::string> targets{installDir, group, m_shortcutFolders.desktop};
    RefuseForeignFolders(targets);
    std::vector<std::string> madeNow;
    for (const std::string& folder : targets) {
        const auto missing = MissingFolders(folder);
        madeNow.insert(madeNow.end(), missing.begin(), missing.end());
    }
    try {
        MakeFolders(installDir);
        MakeFoldersIfPossible(group);
        MakeFoldersIfPossible(m_shortcutFolders.desktop);
        // Checked again once made: where a parent lets everybody add names (a sticky folder),
        // another user may have put a folder of theirs in the place of one that was missing.
        RefuseForeignFolders(targets);
        WriteFiles(installDir, madeNow);
    } catch (...) {
        RemoveEmptyFolders(madeNow);
        throw;
    }
    return installDir;
}

void TInstallEngine::WriteFiles(const std::string& installDir, const std::vector<std::string>& madeNow) const
{
    WritePayload(installDir);
    WriteShortcuts(installDir, m_shortcutFolders);
    TIniFile settings(JoinPath(installDir, ManagerSettingsFile));
    // The settings are kept from an earlier installation, and so is its record.
    std::vector<std::string> made = RecordedMadeFolders(settings);
    made.insert(made.end(), madeNow.begin(), madeNow.end());
    settings.WriteString("Install", "Path", installDir);
    RecordMadeFolders(settings, made);
    settings.UpdateFile();
}

void TInstallEngine::WritePayload(const std::string& installDir) const
{
    for (const TPayloadFile& file : m_payload) {
        const std::string path = JoinPath(installDir, file.target);
        MakeFolders(fs::path(path).parent_path());
        if (file.kind == TPayloadKind::UserData && IsRegularFile(path))
            continue;
        WritePayloadFile(file, path);
    }
}

void WritePayloadFile(const TPayloadFile& file, const std::string& path)
{
    TResourceStream resource(nullptr, file.name, file.type);
    const auto bytes = resource.Memory();
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (const std::error_code error = WriteFileAtomically(path, text, PayloadFileMode(file.kind)))
        throw EFCreateError("Cannot create file \"" + path + "\". " + error.message());
}

mode_t PayloadFileMode(TPayloadKind kind)
{
    switch (kind) {
    case TPayloadKind::Program:
        return 0755;
    case TPayloadKind::UserData:
        return 0600;
    case TPayloadKind::Data:
        break;
    }
    return 0644;
}

void RemoveDriverTool(const std::string& installDir)
{
    if (installDir.empty())
        return;
    std::error_code error;
    fs::remove(JoinPath(installDir, DriverToolFile), error);
    fs::remove(JoinPath(installDir, DriverSettingsFile), error);
}
