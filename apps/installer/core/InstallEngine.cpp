#include "apps/installer/core/InstallEngine.h"

#include "apps/installer/core/ForeignFolders.h"
#include "apps/installer/core/InstallPaths.h"
#include "apps/installer/core/MadeFolders.h"

#include "platform/classlib/core/AtomicFile.h"
#include "platform/classlib/core/IniFiles.h"
#include "platform/classlib/core/Resources.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

} // namespace

// One payload file on its way: its resource, written a block at a time beside its place.
class TInstallRun::TFileCopy {
public:
    TFileCopy(const TPayloadFile& file, std::string path)
        : m_file(file), m_path(std::move(path)), m_resource(nullptr, file.name, file.type), m_writer(AT_FDCWD, m_path)
    {
        Check(m_writer.Created());
    }

    // Writes the next block; true once the whole file is in its place.
    bool WriteBlock()
    {
        const auto bytes = m_resource.Memory();
        const std::size_t count = std::min(BlockSize, bytes.size() - m_written);
        Check(m_writer.Append({reinterpret_cast<const char*>(bytes.data()) + m_written, count}));
        m_written += count;
        if (m_written < bytes.size())
            return false;
        Check(m_writer.Commit(PayloadFileMode(m_file.kind)));
        return true;
    }

    [[nodiscard]] int PercentWritten() const
    {
        const std::size_t size = m_resource.Memory().size();
        return size == 0 ? 0 : static_cast<int>(m_written * 100 / size);
    }

private:
    void Check(const std::error_code& error) const
    {
        if (error)
            throw EFCreateError("Cannot create file \"" + m_path + "\". " + error.message());
    }

    const TPayloadFile& m_file;
    std::string m_path;
    TResourceStream m_resource;
    TAtomicFileWriter m_writer;
    std::size_t m_written = 0;
};

template <typename Action>
auto TInstallRun::RemovingMadeFoldersOnFailure(Action&& action)
{
    try {
        return action();
    } catch (...) {
        m_copy.reset();
        RemoveEmptyFolders(m_madeNow);
        throw;
    }
}

TInstallRun::TInstallRun(std::span<const TPayloadFile> payload, TShortcutFolders shortcutFolders,
                         std::string_view folderText)
    : m_payload(payload), m_shortcutFolders(std::move(shortcutFolders)), m_installDir(InstallDirFromText(folderText))
{
    const std::string group = ProgramGroupFolder(m_shortcutFolders);
    const std::vector<std::string> targets{m_installDir, group, m_shortcutFolders.desktop};
    RefuseForeignFolders(targets);
    for (const std::string& folder : targets) {
        const auto missing = MissingFolders(folder);
        m_madeNow.insert(m_madeNow.end(), missing.begin(), missing.end());
    }
    RemovingMadeFoldersOnFailure([&] {
        MakeFolders(m_installDir);
        MakeFoldersIfPossible(group);
        MakeFoldersIfPossible(m_shortcutFolders.desktop);
        // Checked again once made: where a parent lets everybody add names (a sticky folder),
        // another user may have put a folder of theirs in the place of one that was missing.
        RefuseForeignFolders(targets);
    });
}

TInstallRun::~TInstallRun() = default;

const TPayloadFile* TInstallRun::NextFile() const { return m_next < m_payload.size() ? &m_payload[m_next] : nullptr; }

int TInstallRun::Percent() const
{
    if (m_payload.empty())
        return 100;
    const int part = m_copy ? m_copy->PercentWritten() : 0;
    return static_cast<int>((m_next * 100 + static_cast<std::size_t>(part)) / m_payload.size());
}

bool TInstallRun::Step()
{
    return RemovingMadeFoldersOnFailure([this] {
        if (!m_copy)
            StartFile();
        if (m_copy && m_copy->WriteBlock())
            FinishFile();
        return NextFile() != nullptr;
    });
}

// The file's folder is made when missing; a file of the user's own that is there already is kept,
// and the run goes on to the next.
void TInstallRun::StartFile()
{
    const TPayloadFile& file = m_payload[m_next];
    const std::string path = JoinPath(m_installDir, file.target);
    const std::string folder = fs::path(path).parent_path();
    const auto missing = MissingFolders(folder);
    MakeFolders(folder);
    m_madeBelow.insert(m_madeBelow.end(), missing.begin(), missing.end());
    const bool present = IsRegularFile(path);
    if (file.kind == TPayloadKind::UserData && present) {
        ++m_next;
        return;
    }
    m_copy = std::make_unique<TFileCopy>(file, path);
    if (!present)
        m_created.push_back(path);
}

void TInstallRun::FinishFile()
{
    m_copy.reset();
    ++m_next;
}

void TInstallRun::Complete()
{
    RemovingMadeFoldersOnFailure([this] {
        WriteShortcuts(m_installDir, m_shortcutFolders);
        TIniFile settings(JoinPath(m_installDir, ManagerSettingsFile));
        // The settings are kept from an earlier installation, and so is its record.
        std::vector<std::string> made = RecordedMadeFolders(settings);
        made.insert(made.end(), m_madeNow.begin(), m_madeNow.end());
        settings.WriteString("Install", "Path", m_installDir);
        RecordMadeFolders(settings, made);
        settings.UpdateFile();
    });
}

void TInstallRun::Abandon()
{
    m_copy.reset();
    std::error_code error;
    for (const std::string& file : m_created)
        fs::remove(file, error);
    m_created.clear();
    RemoveEmptyFolders(m_madeBelow);
    RemoveEmptyFolders(m_madeNow);
}

TInstallEngine::TInstallEngine(std::span<const TPayloadFile> payload, TShortcutFolders shortcutFolders)
    : m_payload(payload), m_shortcutFolders(std::move(shortcutFolders))
{
}

std::string TInstallEngine::Install(std::string_view folderText) const
{
    TInstallRun run(m_payload, m_shortcutFolders, folderText);
    while (run.Step()) {
    }
    run.Complete();
    return run.InstallDir();
}

void RemoveDriverTool(const std::string& installDir)
{
    if (installDir.empty())
        return;
    std::error_code error;
    fs::remove(JoinPath(installDir, DriverToolFile), error);
    fs::remove(JoinPath(installDir, DriverSettingsFile), error);
}
