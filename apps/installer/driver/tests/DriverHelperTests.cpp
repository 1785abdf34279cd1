/*
 * Runs the driver tool against a fake sysfs and rules folder inside a temporary directory, where
 * new_id is an ordinary empty file that the tool's write simply fills. The fixture leaves
 * loadDriverModule false, so modprobe is never run. The tests cover the argument checks, the
 * automatic and silent settings, the settings file's ownership and mode checks, and writing the
 * rule when links have been planted.
 */
#include "apps/installer/driver/DriverHelper.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class DriverHelperTest : public testing::Test {
protected:
    DriverHelperTest()
    {
        m_dir.WriteFile("sys/bus/usb/drivers/option/new_id", "");
        // Only the first two fields are given, so loadDriverModule keeps its default of false.
        m_system = {(m_dir / "sys").string(), (m_dir / "rules.d").string()};
    }
    int Run(const std::vector<std::string>& arguments,
            const TDriverSettings& settings = {true, true, "/opt/Norra/Drivers"})
    {
        return RunDriverTool(arguments, settings, m_system, m_out, m_err);
    }
    [[nodiscard]] std::string NewId() const { return m_dir.ReadFile("sys/bus/usb/drivers/option/new_id"); }
    [[nodiscard]] bool RuleInstalled() const { return fs::exists(m_dir / "rules.d" / UdevRuleFileName); }

    TempDir m_dir;
    TDriverSystem m_system;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

TEST_F(DriverHelperTest, InstallsTheRuleAndHandsTheModemToTheSerialDriver)
{
    EXPECT_EQ(Run({}), DriverInstalled) << m_err.str();
    EXPECT_EQ(NewId(), "05c6 3197\n");
    EXPECT_EQ(m_dir.ReadFile("rules.d/99-norra-modem.rules"), UdevRuleText());
    EXPECT_TRUE(m_out.str().empty()); // silent
    // The id is compared after lowercasing, so the upper-case form is accepted as well.
    EXPECT_EQ(Run({"--device", "05C6:3197"}), DriverInstalled);
}

TEST_F(DriverHelperTest, TheRuleMatchesTheModemAndGivesItsPortsToDialout)
{
    const std::string rule = UdevRuleText();
    EXPECT_NE(rule.find("ATTRS{idVendor}==\"05c6\", ATTRS{idProduct}==\"3197\""), std::string::npos);
    EXPECT_NE(rule.find("GROUP=\"dialout\""), std::string::npos);
    EXPECT_NE(rule.find("ENV{ID_MM_DEVICE_IGNORE}=\"1\""), std::string::npos);
    EXPECT_NE(rule.find("echo 05c6 3197 > /sys/bus/usb/drivers/option/new_id"), std::string::npos);
}

TEST_F(DriverHelperTest, RefusesAnyOtherDeviceAndUnknownArguments)
{
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--device", "05c6:9000"}, {"--device", "1234:3197"}, {"--device"}, {"--force"}, {"05c6:3197"}}) {
        EXPECT_EQ(Run(arguments), DriverRefused);
        // Since the arguments are checked first, no refused case writes the id or the rule.
        EXPECT_EQ(NewId(), "");
        EXPECT_FALSE(RuleInstalled());
    }
    // Only the wrong-id cases print "only"; the other cases print the usage line.
    EXPECT_NE(m_err.str().find("only"), std::string::npos);
}

TEST_F(DriverHelperTest, WithoutAutomaticInstallOnlyTheRuleIsInstalled)
{
    // Neither automatic nor silent, so only the rule is written and the confirmation is printed.
    EXPECT_EQ(Run({}, {false, false, ""}), DriverInstalled);
    EXPECT_TRUE(RuleInstalled());
    EXPECT_EQ(NewId(), "");
    EXPECT_FALSE(m_out.str().empty());
}

TEST_F(DriverHelperTest, ADriverThatIsNotThereFails)
{
    // With sys removed, new_id is gone, and because loadDriverModule is false the open fails with
    // the "not loaded" message.
    fs::remove_all(m_dir / "sys");
    EXPECT_EQ(Run({}), DriverFailed);
    EXPECT_NE(m_err.str().find("not loaded"), std::string::npos);
}

TEST_F(DriverHelperTest, SettingsAreTheThreeTheInstallerWrites)
{
    // Uses CRLF lines as the installer writes them; the "n" for Silent_Install reads as off.
    const TDriverSettings settings =
        ParseDriverSettings("[AutoInstall]\r\nAutomatic_Install=Y\r\nSilent_Install=n\r\n"
                            "[Drivers]\r\nUncompressed_Driver_Location=/opt/Norra/Drivers\r\n");
    EXPECT_TRUE(settings.automaticInstall);
    EXPECT_FALSE(settings.silentInstall);
    EXPECT_EQ(settings.driverLocation, "/opt/Norra/Drivers");
    EXPECT_FALSE(ParseDriverSettings("").automaticInstall);
}

// The tool runs as root: settings that anyone but root could have written, or that are reached
// through a link, are refused with the reason.
TEST_F(DriverHelperTest, SettingsAreTakenOnlyFromAFileNoOneElseCanWrite)
{
    const std::string text = "[AutoInstall]\nAutomatic_Install=Y\n";
    m_dir.WriteFile("elsewhere/driverforge.ini", text);
    fs::permissions(m_dir / "elsewhere/driverforge.ini", fs::perms(0644));
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> layOut;
        bool taken;
    };
    // The test's own effective uid owns every file it creates, so "own file" passes the owner
    // check.
    const uid_t me = ::geteuid();
    const std::vector<Case> cases = {
        {"own file, 0644", [&](const fs::path&) {}, true},
        {"group may write",
         [&](const fs::path& folder) { fs::permissions(folder / "driverforge.ini", fs::perms(0664)); }, false},
        {"others may write",
         [&](const fs::path& folder) { fs::permissions(folder / "driverforge.ini", fs::perms(0646)); }, false},
        {"a link to a good file",
         [&](const fs::path& folder) {
             fs::remove(folder / "driverforge.ini");
             fs::create_symlink(m_dir / "elsewhere/driverforge.ini", folder / "driverforge.ini");
         },
         false},
        {"a folder reached through a link",
         [&](const fs::path& folder) {
             fs::remove_all(folder);
             fs::create_directory_symlink(m_dir / "elsewhere", folder);
         },
         false},
        {"missing", [&](const fs::path& folder) { fs::remove(folder / "driverforge.ini"); }, false},
    };
    // Each case starts again from a fresh folder holding a good 0644 file before its layout is
    // applied.
    for (const Case& c : cases) {
        const fs::path folder = m_dir / "tool";
        fs::remove_all(folder);
        m_dir.WriteFile("tool/driverforge.ini", text);
        fs::permissions(folder / "driverforge.ini", fs::perms(0644));
        c.layOut(folder);
        std::ostringstream err;
        const auto settings = ReadDriverSettings(folder.string(), me, err);
        EXPECT_EQ(settings.has_value(), c.taken) << c.name;
        // A message is printed exactly when the settings are refused.
        EXPECT_EQ(err.str().empty(), c.taken) << c.name << ": " << err.str();
        EXPECT_TRUE(!settings || settings->automaticInstall) << c.name;
    }
    // Another user's file, however strict its mode.
    fs::remove_all(m_dir / "tool");
    m_dir.WriteFile("tool/driverforge.ini", text);
    fs::permissions(m_dir / "tool/driverforge.ini", fs::perms(0600));
    std::ostringstream err;
    // The file is 0600 but owned by the test's uid, so any other owner such as me + 1 is refused.
    EXPECT_FALSE(ReadDriverSettings((m_dir / "tool").string(), me + 1, err));
    EXPECT_NE(err.str().find("refusing the settings"), std::string::npos) << err.str();
}

// A link where the rule belongs is replaced, never written through, and a linked rules folder is
// not written into at all.
TEST_F(DriverHelperTest, TheRuleIsNeverWrittenThroughALink)
{
    m_dir.WriteFile("victim/file", "someone's file\n");
    fs::create_directories(m_dir / "rules.d");
    // A link is planted where the rule belongs, pointing at a file the tool must not touch.
    fs::create_symlink(m_dir / "victim/file", m_dir / "rules.d" / UdevRuleFileName);
    ::umask(077);
    EXPECT_EQ(Run({}), DriverInstalled) << m_err.str();
    ::umask(022);
    EXPECT_EQ(m_dir.ReadFile("victim/file"), "someone's file\n");
    const fs::path rule = m_dir / "rules.d" / UdevRuleFileName;
    // symlink_status looks at the entry itself, so this shows the link was replaced by a regular
    // file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(rule)));
    EXPECT_EQ(m_dir.ReadFile("rules.d/99-norra-modem.rules"), UdevRuleText());
    EXPECT_EQ(fs::status(rule).permissions(), fs::perms(0644));

    fs::remove_all(m_dir / "rules.d");
    // With rules.d itself a link, OpenFolderNoLinks fails, and the tool writes nothing into the
    // folder the link points at.
    fs::create_directory_symlink(m_dir / "victim", m_dir / "rules.d");
    EXPECT_EQ(Run({}), DriverFailed);
    EXPECT_FALSE(fs::exists(m_dir / "victim" / UdevRuleFileName));
    EXPECT_EQ(m_dir.ReadFile("victim/file"), "someone's file\n");
}

} // namespace
