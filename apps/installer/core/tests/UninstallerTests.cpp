#include "apps/installer/core/Uninstaller.h"

#include "apps/installer/core/InstallPaths.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Everything below `root` but the `skipped` folder: each path with what it is (a file's bytes, a
// link's target, a folder's mark).
std::map<std::string, std::string> Snapshot(const fs::path& root, const fs::path& skipped)
{
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& path = it->path();
        if (path == skipped) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_symlink())
            entries[path.string()] = "link to " + fs::read_symlink(path).string();
        else if (it->is_directory())
            entries[path.string()] = "folder";
        else
            entries[path.string()] = (std::ostringstream() << std::ifstream(path).rdbuf()).str();
    }
    return entries;
}

bool Contains(const std::vector<std::string>& paths, const fs::path& path)
{
    return std::find(paths.begin(), paths.end(), path.string()) != paths.end();
}

class UninstallerTest : public testing::Test {
protected:
    [[nodiscard]] TShortcutFolders Folders() const
    {
        return {(m_dir / "Desktop").string(), (m_dir / "applications").string()};
    }
    // Every payload file with its name as its bytes.
    void WritePayload(const fs::path& installDir) const
    {
        for (const TPayloadFile& file : InstallerPayload()) {
            fs::create_directories((installDir / file.target).parent_path());
            std::ofstream(installDir / file.target) << file.name;
        }
    }

    TempDir m_dir;
};

// Run as root over a folder its user owns, the uninstaller removes that folder's files and
// touches nothing the user's settings or links point to: not the folder Modem.ini names, not a
// linked Drivers folder or manual, not the folders it records as made.
TEST_F(UninstallerTest, AsRootNothingOutsideTheInstallFolderIsTouched)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << NeedsRootReason;
    fs::permissions(m_dir.Path(), fs::perms(0755));
    const fs::path victim = m_dir / "victim";
    WritePayload(victim);
    m_dir.WriteFile("victim/manual.html", "root's own");
    fs::create_directories(victim / "empty");
    const fs::path home = m_dir / "home";
    const fs::path installDir = home / "Norra";
    fs::create_directory(home);
    GiveToNobody(home);
    ASSERT_EQ(RunAsNobody([&] {
                  WritePayload(installDir);
                  fs::remove_all(installDir / DriversFolder);
                  fs::create_directory_symlink(victim / DriversFolder, installDir / DriversFolder);
                  fs::remove(installDir / UserManualFile);
                  fs::create_symlink(victim / "manual.html", installDir / UserManualFile);
                  std::ofstream(installDir / ManagerSettingsFile)
                      << "[Install]\nPath=" << victim.string() << "\nMadeFolder1=" << (victim / "empty").string()
                      << "\nMadeFolder2=" << home.string() << "\n";
                  return fs::exists(installDir / ManagerSettingsFile) ? "" : "the settings were not written";
              }),
              "");
    const auto before = Snapshot(m_dir.Path(), installDir);

    const auto failures = RemoveInstallation(installDir.string(), InstallerPayload(), Folders());

    EXPECT_EQ(Snapshot(m_dir.Path(), installDir), before);
    EXPECT_FALSE(fs::exists(installDir / ManagerProgramFile));
    EXPECT_FALSE(fs::exists(installDir / ManagerSettingsFile));
    // The links stay, neither followed nor removed, and are reported.
    EXPECT_TRUE(fs::is_symlink(installDir / DriversFolder));
    EXPECT_TRUE(fs::is_symlink(installDir / UserManualFile));
    EXPECT_TRUE(Contains(failures, installDir / DriversFolder));
    EXPECT_TRUE(Contains(failures, installDir / UserManualFile));
}

// The folders recorded as made go once empty, but only those holding the installation, the
// program group or the desktop, and only when the settings are the running user's alone. A
// recorded folder inside another goes first (the record lists them outermost first), so that
// the outer one is empty when its turn comes.
TEST_F(UninstallerTest, RecordedFoldersGoOnlyWhenTheyHoldTheInstallationAndTheRecordIsTrusted)
{
    const fs::path installDir = m_dir / "opt/Kestra/Norra";
    for (const fs::perms settingsMode : {fs::perms(0600), fs::perms(0620), fs::perms(0602)}) {
        const bool trusted = settingsMode == fs::perms(0600);
        WritePayload(installDir);
        fs::create_directories(m_dir / "elsewhere");
        fs::create_directories(m_dir / "applications/Kestra/Norra");
        std::ofstream(installDir / ManagerSettingsFile)
            << "[Install]\nMadeFolder1=" << (m_dir / "opt").string()
            << "\nMadeFolder2=" << (m_dir / "opt/Kestra").string() << "\nMadeFolder3=" << (m_dir / "elsewhere").string()
            << "\nMadeFolder4=" << (m_dir / "applications").string() << "\n";
        fs::permissions(installDir / ManagerSettingsFile, settingsMode);

        EXPECT_TRUE(RemoveInstallation(installDir.string(), InstallerPayload(), Folders()).empty());

        EXPECT_FALSE(fs::exists(installDir));
        EXPECT_FALSE(fs::exists(m_dir / "applications/Kestra"));
        EXPECT_NE(fs::exists(m_dir / "opt/Kestra"), trusted) << static_cast<int>(settingsMode);
        EXPECT_NE(fs::exists(m_dir / "opt"), trusted) << static_cast<int>(settingsMode);
        EXPECT_NE(fs::exists(m_dir / "applications"), trusted) << static_cast<int>(settingsMode);
        EXPECT_TRUE(fs::exists(m_dir / "elsewhere"));
    }
}

// A shortcut folder reached through a link is not entered: what is there stays and is reported.
TEST_F(UninstallerTest, AShortcutFolderReachedThroughALinkIsNotEntered)
{
    const fs::path installDir = m_dir / "Norra";
    WritePayload(installDir);
    m_dir.WriteFile("other/Modem.desktop", "someone's own");
    fs::create_directory_symlink(m_dir / "other", m_dir / "Desktop");

    const auto failures = RemoveInstallation(installDir.string(), InstallerPayload(), Folders());

    EXPECT_EQ(m_dir.ReadFile("other/Modem.desktop"), "someone's own");
    EXPECT_TRUE(Contains(failures, m_dir / "Desktop/Modem.desktop"));
    EXPECT_FALSE(fs::exists(installDir));
}

} // namespace
