#include "apps/installer/core/ForeignFolders.h"
#include "apps/installer/core/InstallEngine.h"
#include "apps/installer/core/InstallPaths.h"
#include "apps/installer/core/Uninstaller.h"

#include "apps/modem/ModemSchema.h"
#include "platform/classlib/core/IniFiles.h"
#include "platform/classlib/core/Resources.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A payload of small, distinct files, registered under the names the installer looks for.
constexpr unsigned char Incall[] = {'M', 'T', 'h', 'd', 1};
constexpr unsigned char Sms[] = {'M', 'T', 'h', 'd', 2};
constexpr unsigned char Exe[] = {0x7f, 'E', 'L', 'F', 0, 0xff};
constexpr unsigned char Unin[] = {0x7f, 'E', 'L', 'F', 1};
constexpr unsigned char Ini[] = "[SETTING]\r\nTEL=#777\r\nVOL=3\r\n";
constexpr unsigned char Mdb[] = "SQLite format 3";
constexpr unsigned char Doc[] = "<html>manual</html>";
constexpr unsigned char Driver[] = {0x7f, 'E', 'L', 'F', 2};
constexpr unsigned char Config[] = "[AutoInstall]\nAutomatic_Install=N\n";
constexpr unsigned char Readme[] = "<html>guide</html>";

// clang-format off
constexpr TResourceEntry Entries[] = {
    {"WAVE", "INCALL", Incall, sizeof Incall},          {"WAVE", "SMS", Sms, sizeof Sms},
    {"RT_RCDATA", "MYEXE", Exe, sizeof Exe},            {"RT_RCDATA", "MYUNIN", Unin, sizeof Unin},
    {"RT_RCDATA", "MYINI", Ini, sizeof Ini - 1},        {"RT_RCDATA", "MYMDB", Mdb, sizeof Mdb},
    {"RT_RCDATA", "MYDOC", Doc, sizeof Doc},            {"RT_RCDATA", "DRIVER", Driver, sizeof Driver},
    {"RT_RCDATA", "CONFIG", Config, sizeof Config - 1}, {"RT_RCDATA", "README", Readme, sizeof Readme},
};
// clang-format on
[[maybe_unused]] const bool Registered = (RegisterResources(Entries), true);

std::string Bytes(const TResourceEntry& entry) { return {reinterpret_cast<const char*>(entry.Data), entry.Size}; }

unsigned Mode(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

// Every file and link below `folder` with its owner, mode and contents (a link: what it holds), to
// compare before and after.
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat info {};
        EXPECT_EQ(::lstat(entry.path().c_str(), &info), 0);
        std::ostringstream text;
        text << info.st_uid << " " << std::oct << (info.st_mode & 07777) << " ";
        if (entry.is_symlink())
            text << "-> " << fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            text << std::ifstream(entry.path(), std::ios::binary).rdbuf();
        files[entry.path().string()] = text.str();
    }
    return files;
}

class InstallEngineTest : public testing::Test {
protected:
    TShortcutFolders Folders() const { return {(m_dir / "Desktop").string(), (m_dir / "applications").string()}; }
    std::string Install(std::span<const TPayloadFile> payload = InstallerPayload()) const
    {
        return TInstallEngine(payload, Folders()).Install((m_dir / "opt").string());
    }

    // A folder of another user when the test runs as root (see OtherUser.h), else the test's own.
    fs::path OtherUsersFolder(const std::string& name) const
    {
        fs::permissions(m_dir.Path(), fs::perms(0755)); // so that the other user reaches into it
        const fs::path folder = m_dir / name;
        fs::create_directories(folder);
        if (::geteuid() == 0) {
            EXPECT_EQ(::chown(folder.c_str(), NobodyIds()->uid, NobodyIds()->gid), 0);
        }
        return folder;
    }

    TempDir m_dir;
};

// The manager's settings hold the dial-up password, the database the user's phonebook and
// messages: only their owner reads them.
// clang-format off
const std::map<std::string_view, unsigned> ExpectedModes{
    {"incall.mid", 0644u},          {"sms.mid", 0644u},          {"Modem", 0755u},
    {"Uninstall", 0755u},           {"Modem.ini", 0600u},        {"USB MODEM.mdb", 0600u},
    {"User Manual.html", 0644u},    {"Drivers/Driver", 0755u},   {"Drivers/driverforge.ini", 0644u},
    {"Drivers/Read me.html", 0644u}};
// clang-format on

TEST_F(InstallEngineTest, WritesEveryPayloadFileByteForByteWithItsMode)
{
    const std::string installDir = Install();
    EXPECT_EQ(installDir, (m_dir / "opt/Norra").string());
    const auto payload = InstallerPayload();
    ASSERT_EQ(payload.size(), std::size(Entries));
    for (std::size_t i = 0; i < payload.size(); ++i) {
        const fs::path target = fs::path(installDir) / payload[i].target;
        SCOPED_TRACE(target.string());
        if (payload[i].target != ManagerSettingsFile) {
            EXPECT_EQ(m_dir.ReadFile(fs::relative(target, m_dir.Path()).string()), Bytes(Entries[i]));
        }
        EXPECT_EQ(Mode(target), ExpectedModes.at(payload[i].target));
    }
    EXPECT_TRUE(fs::exists(fs::path(installDir) / "Drivers/Driver"));
    EXPECT_TRUE(fs::exists(fs::path(installDir) / ModemDatabaseFileName));
}

TEST_F(InstallEngineTest, RecordsTheFolderInTheShippedSettings)
{
    const std::string installDir = Install();
    const std::string text = m_dir.ReadFile("opt/Norra/Modem.ini");
    EXPECT_TRUE(text.starts_with(Bytes(Entries[4]))) << text;
    EXPECT_EQ(TIniFile(installDir + "/Modem.ini").ReadString("Install", "Path", ""), installDir);
    EXPECT_EQ(RecordedInstallFolder(installDir + "/Modem.ini"), installDir);
}

TEST_F(InstallEngineTest, ReinstallKeepsTheUsersSettingsAndDatabase)
{
    const std::string installDir = Install();
    TIniFile(installDir + "/Modem.ini").WriteString("SETTING", "TEL", "#999");
    m_dir.WriteFile("opt/Norra/USB MODEM.mdb", "the user's phonebook");
    m_dir.WriteFile("opt/Norra/Modem", "an old program");

    EXPECT_EQ(Install(), installDir);
    EXPECT_EQ(m_dir.ReadFile("opt/Norra/USB MODEM.mdb"), "the user's phonebook");
    EXPECT_EQ(m_dir.ReadFile("opt/Norra/Modem"), Bytes(Entries[2]));
    EXPECT_EQ(TIniFile(installDir + "/Modem.ini").ReadString("SETTING", "TEL", ""), "#999");
    EXPECT_EQ(TIniFile(installDir + "/Modem.ini").ReadString("SETTING", "VOL", ""), "3");
    EXPECT_EQ(TIniFile(installDir + "/Modem.ini").ReadString("Install", "Path", ""), installDir);
    EXPECT_EQ(Mode(installDir + "/Modem.ini"), 0600u);
}

TEST_F(InstallEngineTest, MissingResourceStopsTheSequenceAndKeepsWhatWasWritten)
{
    std::vector<TPayloadFile> payload(InstallerPayload().begin(), InstallerPayload().end());
    payload[8].name = "NOSUCH";
    try {
        Install(payload);
        FAIL() << "no exception";
    } catch (const EResNotFound& error) {
        EXPECT_STREQ(error.what(), "Resource NOSUCH not found");
    }
    EXPECT_TRUE(fs::exists(m_dir / "opt/Norra/Drivers/Driver"));
    EXPECT_FALSE(fs::exists(m_dir / "opt/Norra/Drivers/Read me.html"));
    EXPECT_EQ(TIniFile((m_dir / "opt/Norra/Modem.ini").string()).ReadString("Install", "Path", ""), "");
    // The menu folders made for the shortcuts, never written, go again; so does the desktop.
    EXPECT_FALSE(fs::exists(m_dir / "applications"));
    EXPECT_FALSE(fs::exists(m_dir / "Desktop"));

    Install();
    EXPECT_TRUE(fs::exists(m_dir / "opt/Norra/Drivers/Read me.html"));
}

TEST_F(InstallEngineTest, AFileThatCannotBeCreatedRaises)
{
    m_dir.WriteFile("opt/Norra/Drivers", "a file where the folder belongs");
    EXPECT_THROW(Install(), EFCreateError);
    EXPECT_TRUE(fs::exists(m_dir / "opt/Norra/Modem"));
}

TEST_F(InstallEngineTest, AFolderThatCannotBeMadeRaisesItsReasonAndLeavesNoFolderBehind)
{
    const fs::path home = OtherUsersFolder("home"); // root may write anywhere: the user installs
    const std::string result = RunAsNobody([&] {
        fs::create_directory(home / "locked");
        fs::permissions(home / "locked", fs::perms(0555));
        try {
            (void)TInstallEngine(InstallerPayload(), {(home / "Desktop").string(), (home / "applications").string()})
                .Install((home / "locked").string());
        } catch (const EFCreateError& error) {
            return error.Message();
        }
        return std::string("installed");
    });
    EXPECT_EQ(result, "Cannot create folder \"" + (home / "locked/Norra").string() + "\". Permission denied");
    EXPECT_FALSE(fs::exists(home / "applications"));
    EXPECT_FALSE(fs::exists(home / "Desktop"));
}

// What another program or user left where the files go: links to files elsewhere, and one to a
// file that does not exist yet. Each is replaced by the installer's file; nothing is followed.
const std::pair<const char*, const char*> PlantedLinks[] = {
    {"Norra/Modem", "system/a"},           {"Norra/Modem.ini", "system/b"},       {"Norra/Uninstall", "system/c"},
    {"Norra/USB MODEM.mdb", "system/new"}, {"Desktop/Modem.desktop", "system/d"},
};

TEST_F(InstallEngineTest, LinksWhereFilesGoAreReplacedNeverFollowed)
{
    for (const char* name : {"a", "b", "c", "d"})
        fs::permissions(m_dir.WriteFile(std::string("system/") + name, name), fs::perms(0600));
    const auto system = Snapshot(m_dir / "system");
    fs::create_directories(m_dir / "opt/Norra");
    fs::create_directories(m_dir / "opt/Desktop");
    for (const auto& [link, target] : PlantedLinks)
        fs::create_symlink(m_dir / target, m_dir / "opt" / link);

    const std::string installDir =
        TInstallEngine(InstallerPayload(), {(m_dir / "opt/Desktop").string(), (m_dir / "applications").string()})
            .Install((m_dir / "opt").string());
    EXPECT_EQ(Snapshot(m_dir / "system"), system);
    for (const auto& [link, target] : PlantedLinks)
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(m_dir / "opt" / link))) << link;
    EXPECT_EQ(m_dir.ReadFile("opt/Norra/USB MODEM.mdb"), Bytes(Entries[5]));
    EXPECT_EQ(Mode(m_dir / "opt/Norra/USB MODEM.mdb"), 0600u);
    EXPECT_EQ(TIniFile(installDir + "/Modem.ini").ReadString("SETTING", "TEL", ""), "#777");
    EXPECT_EQ(Mode(m_dir / "opt/Norra/Modem.ini"), 0600u);
    EXPECT_EQ(Mode(m_dir / "opt/Norra/Modem"), 0755u);
}

TEST_F(InstallEngineTest, RootRefusesFoldersAnotherUserMayChangeAndTouchesNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root is refused the folders of other users";
    for (const char* name : {"a", "b", "c", "d"})
        fs::permissions(m_dir.WriteFile(std::string("system/") + name, name), fs::perms(0600));
    const fs::path home = OtherUsersFolder("home");
    const std::string planted = RunAsNobody([&] {
        fs::create_directories(home / "Norra");
        fs::create_directories(home / "Desktop");
        for (const auto& [link, target] : PlantedLinks)
            fs::create_symlink(m_dir / target, home / link);
        return std::string("planted");
    });
    ASSERT_EQ(planted, "planted");
    fs::create_directory(home / "sub"); // root's, in the other user's folder
    fs::create_directory(m_dir / "shared");
    fs::permissions(m_dir / "shared", fs::perms(0775));
    const auto system = Snapshot(m_dir / "system");

    struct Case {
        fs::path text;
        fs::path desktop;
        fs::path refused;
        fs::path foreign;
    };
    const Case cases[] = {
        {home / "Norra", m_dir / "Desktop", home / "Norra", home / "Norra"},
        {m_dir / "opt", home / "Desktop", home / "Desktop", home / "Desktop"},
        {home / "sub/Norra", m_dir / "Desktop", home / "sub/Norra", home},
        {m_dir / "shared", m_dir / "Desktop", m_dir / "shared/Norra", m_dir / "shared"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)TInstallEngine(InstallerPayload(), {c.desktop.string(), (m_dir / "applications").string()})
                .Install(c.text.string());
            ADD_FAILURE() << "installed";
        } catch (const EInstallFolderRefused& error) {
            EXPECT_EQ(error.Message(), "Cannot install into \"" + c.refused.string() + "\": \"" + c.foreign.string() +
                                           "\" belongs to another user or other users may change it. Please choose "
                                           "a folder that only root can change.");
        }
    }
    EXPECT_EQ(Snapshot(m_dir / "system"), system);
    for (const char* made : {"opt", "applications", "Desktop", "home/sub/Norra", "shared/Norra"})
        EXPECT_FALSE(fs::exists(m_dir / made)) << made;
}

TEST(ForeignFoldersTest, FindsTheFolderOthersMayWriteToOnTheWay)
{
    TempDir dir;
    const fs::path root = fs::canonical(dir.Path());
    const std::pair<const char*, int> folders[] = {
        {"private", 0755}, {"group", 0775}, {"others", 0757}, {"sticky", 01777}};
    for (const auto& [name, mode] : folders) {
        fs::create_directory(root / name);
        fs::permissions(root / name, fs::perms(mode));
    }
    fs::create_directory_symlink(root / "group", root / "private/link");
    const std::pair<const char*, const char*> cases[] = {
        {"private", ""},
        {"private/Norra/deeper", ""},
        {"group", "group"},
        {"others/Norra", "others"},      // a missing folder: its parent decides
        {"sticky/Norra", ""},            // others add names, but change none of root's
        {"private/link/Norra", "group"}, // through a link: where it leads
    };
    for (const auto& [asked, found] : cases)
        EXPECT_EQ(ForeignFolderOnPath((root / asked).string()), *found ? (root / found).string() : "") << asked;
}

TEST(ShortcutFoldersTest, RootsDesktopComesFromItsAccountNotFromHome)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "root's folders only";
    TempDir dir;
    ScopedEnvironment environment;
    environment.Set("HOME", (dir / "user").string());
    environment.Set("XDG_CONFIG_HOME", (dir / "user/.config").string());
    environment.Set("MODEM_SYSTEM_ROOT", (dir / "system").string());
    dir.WriteFile("user/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    const TShortcutFolders folders = DefaultShortcutFolders();
    EXPECT_EQ(folders.desktop, (dir / "system").string() + ::getpwuid(0)->pw_dir + "/Desktop");
    EXPECT_EQ(folders.applications, (dir / "system/usr/local/share/applications").string());
}

TEST_F(InstallEngineTest, CancelRemovesOnlyTheDriverTool)
{
    const std::string installDir = Install();
    RemoveDriverTool(installDir);
    EXPECT_FALSE(fs::exists(m_dir / "opt/Norra/Drivers/Driver"));
    EXPECT_FALSE(fs::exists(m_dir / "opt/Norra/Drivers/driverforge.ini"));
    EXPECT_TRUE(fs::exists(m_dir / "opt/Norra/Drivers/Read me.html"));
    RemoveDriverTool(installDir); // already gone: no error
    RemoveDriverTool("");
}

// A file larger than a block takes a step per block and stands at its place, whole, only after
// the last one; a run abandoned in the middle of it leaves neither the part nor the folders.
TEST_F(InstallEngineTest, ALargeFileIsWrittenABlockAtATimeAndAnAbandonedRunLeavesNothing)
{
    static const std::vector<unsigned char> big(TInstallRun::BlockSize * 2 + 1, 'x');
    static const TResourceEntry bigEntry[] = {{"RT_RCDATA", "BIG", big.data(), big.size()}};
    RegisterResources(bigEntry);
    const TPayloadFile payload[] = {{PayloadDataType, "BIG", "big", TPayloadKind::Data},
                                    {PayloadDataType, "MYDOC", "Drivers/manual", TPayloadKind::Data}};
    const fs::path installDir = m_dir / "opt/Norra";
    {
        TInstallRun run(payload, Folders(), (m_dir / "opt").string());
        std::vector<std::string> steps;
        bool more = true;
        while (more) {
            more = run.Step();
            steps.push_back(std::to_string(run.Percent()) + (fs::exists(installDir / "big") ? " big" : "") +
                            (fs::exists(installDir / "Drivers/manual") ? " manual" : ""));
        }
        EXPECT_EQ(steps, std::vector<std::string>({"24", "49", "50 big", "100 big manual"}));
        EXPECT_EQ(fs::file_size(installDir / "big"), big.size());
    }
    for (const char* folder : {"opt", "Desktop", "applications"})
        fs::remove_all(m_dir / folder);
    {
        TInstallRun run(payload, Folders(), (m_dir / "opt").string());
        EXPECT_TRUE(run.Step());
        EXPECT_FALSE(fs::is_empty(installDir)); // the part written, beside its place
        run.Abandon();
    }
    EXPECT_FALSE(fs::exists(m_dir / "opt"));
    EXPECT_FALSE(fs::exists(m_dir / "Desktop"));
    EXPECT_FALSE(fs::exists(m_dir / "applications"));
}

TEST_F(InstallEngineTest, ShortcutsRunTheirTargetsFromTheInstallFolder)
{
    const std::string installDir = Install();
    const fs::path group = m_dir / "applications/Kestra/Norra";
    EXPECT_EQ(Mode(m_dir / "Desktop/Modem.desktop"), 0755u);
    EXPECT_EQ(m_dir.ReadFile("Desktop/Modem.desktop"), m_dir.ReadFile("applications/Kestra/Norra/Modem.desktop"));
    const std::string modem = m_dir.ReadFile("Desktop/Modem.desktop");
    EXPECT_NE(modem.find("Exec=\"" + installDir + "/Modem\"\n"), std::string::npos) << modem;
    EXPECT_NE(modem.find("Path=" + installDir + "\n"), std::string::npos) << modem;
    EXPECT_NE(m_dir.ReadFile("applications/Kestra/Norra/Uninstall.desktop").find("/Uninstall\"\n"), std::string::npos);
    const std::string manual = m_dir.ReadFile("applications/Kestra/Norra/User Manual.desktop");
    EXPECT_NE(manual.find("Exec=xdg-open \"" + installDir + "/User Manual.html\"\n"), std::string::npos) << manual;

    for (const char* file : {"Modem.desktop", "Uninstall.desktop", "User Manual.desktop"}) {
        const std::string command = "desktop-file-validate '" + (group / file).string() + "' 2>&1";
        SCOPED_TRACE(command);
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
}

TEST(DesktopEntryTest, ExecQuotesEveryReservedCharacter)
{
    const TShortcut shortcut{"x.desktop", "Modem", "/o p/a\"b$c`d\\e%f/Modem", TShortcutTarget::Program};
    const std::string text = DesktopEntryText(shortcut, "/o p");
    EXPECT_NE(text.find("Exec=\"/o p/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f/Modem\"\n"), std::string::npos) << text;
}

TEST(InstallPathsTest, InstallFolderFromTheFieldAndFromBrowse)
{
    struct Case {
        std::string text;
        std::string installDir;
    };
    const Case cases[] = {
        {"/home/u/.local/opt/Norra", "/home/u/.local/opt/Norra"},
        {BrowsedFolderText("/opt"), "/opt/Norra"},
        {BrowsedFolderText("/"), "/Norra"},
        {BrowsedFolderText("/srv/norra"), "/srv/norra/Norra"},
        {BrowsedFolderText("/srv/Norra"), "/srv/Norra"},
        {BrowsedFolderText("/srv/Norra/"), "/srv/Norra"},
        {BrowsedFolderText("/srv/MyNorra"), "/srv/MyNorra/Norra"},
        {"/srv/MyNorra", "/srv/MyNorra"},
        {"/srv/apps/", "/srv/apps/Norra"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstallDirFromText(c.text), c.installDir) << c.text;
    EXPECT_TRUE(DefaultInstallFolder().ends_with(geteuid() == 0 ? "/opt/Norra" : "/.local/opt/Norra"));
}

TEST_F(InstallEngineTest, UninstallRemovesWhatWasWrittenAndKeepsTheUsersFiles)
{
    fs::create_directories(m_dir / "Desktop"); // the user's own, there before
    (void)Install();
    const std::string installDir = Install(); // installed again: the first install's record holds
    const auto failures = RemoveInstallation(installDir, InstallerPayload(), Folders());
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(fs::exists(installDir));
    EXPECT_FALSE(fs::exists(m_dir / "Desktop/Modem.desktop"));
    // The folders the installation made go once empty; the ones that were there stay.
    EXPECT_FALSE(fs::exists(m_dir / "opt"));
    EXPECT_FALSE(fs::exists(m_dir / "applications"));
    EXPECT_TRUE(fs::exists(m_dir / "Desktop"));
    EXPECT_TRUE(fs::exists(m_dir.Path()));

    Install();
    m_dir.WriteFile("opt/Norra/notes.txt", "mine");
    RemoveInstallation(installDir, InstallerPayload(), Folders());
    EXPECT_EQ(m_dir.ReadFile("opt/Norra/notes.txt"), "mine");
    EXPECT_FALSE(fs::exists(m_dir / "opt/Norra/Modem"));
    EXPECT_FALSE(fs::exists(m_dir / "opt/Norra/Drivers"));
}

} // namespace
