/*
 * Checks where TDataFolder puts the program's database and settings. They stay in the program
 * folder when the user can write it and its files, go to private copies under the user's data
 * folder otherwise, stay in the program folder when no copy can be made, or go to a scratch folder
 * that is removed with the object. The fixture installs both files under a temporary program
 * folder and points the user folders into the same temporary tree, so each test starts from a
 * fresh install.
 */
#include "apps/modem/store/DataFolder.h"

#include "apps/modem/ModemSchema.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnwritablePath.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string Database(ModemDatabaseFileName);
const std::string Settings(ModemSettingsFileName);

// A program installed in <temporary>/opt/Norra with its database and settings, the user's folders
// private to the test.
class DataFolderTest : public ::testing::Test {
protected:
    DataFolderTest()
    {
        // Redirecting the user folders keeps every copy inside the temporary folder and away from
        // the real home.
        UsePrivateUserFolders(m_environment, m_dir.Path());
        (void)m_dir.WriteFile("opt/Norra/" + Database, "installed database");
        (void)m_dir.WriteFile("opt/Norra/" + Settings, "[SETTING]\nTEL=#777\n");
    }

    // Paths end with a slash because the tests compare them with Path() and append file names to
    // them directly.
    [[nodiscard]] std::string ProgramFolder() const { return (m_dir / "opt/Norra").string() + "/"; }
    [[nodiscard]] std::string OwnFolder() const { return (m_dir / "XDG_DATA_HOME/Norra").string() + "/"; }

    // Only the permission bits are compared, and a path that cannot be stat'ed gives 0, which
    // fails every mode check.
    [[nodiscard]] static unsigned Mode(const std::string& path)
    {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
    }

    TempDir m_dir;
    ScopedEnvironment m_environment;
};

TEST_F(DataFolderTest, AProgramFolderTheUserCanWriteKeepsTheData)
{
    const TDataFolder folder(ProgramFolder());
    EXPECT_EQ(folder.Path(), ProgramFolder());
    EXPECT_EQ(folder.SettingsFile(), ProgramFolder() + Settings);
    EXPECT_FALSE(fs::exists(OwnFolder())) << "nothing is copied that the user does not need";
}

TEST_F(DataFolderTest, WhatTheUserCannotWriteSendsTheDataToPrivateCopiesInTheUsersOwnFolder)
{
    // The empty string locks the folder itself and the other two lock one installed file each; any
    // one of the three sends the data to the copies.
    for (const std::string& unwritable : {std::string(), Database, Settings}) {
        SCOPED_TRACE("unwritable: " + (unwritable.empty() ? "the folder" : unwritable));
        // Removing the previous round's copies makes each round copy afresh instead of finding
        // what an earlier round left.
        fs::remove_all(OwnFolder());
        const UnwritablePath locked(ProgramFolder() + unwritable);
        ASSERT_TRUE(locked.Holds());

        const TDataFolder folder(ProgramFolder());
        EXPECT_EQ(folder.Path(), OwnFolder());
        EXPECT_EQ(folder.SettingsFile(), OwnFolder() + Settings);
        EXPECT_EQ(m_dir.ReadFile("XDG_DATA_HOME/Norra/" + Database), "installed database");
        EXPECT_EQ(m_dir.ReadFile("XDG_DATA_HOME/Norra/" + Settings), "[SETTING]\nTEL=#777\n");
        EXPECT_EQ(Mode(OwnFolder()), 0700u);
        EXPECT_EQ(Mode(OwnFolder() + Database), 0600u) << "the copies are the user's alone";
        EXPECT_EQ(Mode(OwnFolder() + Settings), 0600u) << "the settings hold the dial-up password";
    }
}

TEST_F(DataFolderTest, TheUsersOwnCopiesAreKeptAndAMissingInstalledFileLeavesNone)
{
    (void)m_dir.WriteFile("XDG_DATA_HOME/Norra/" + Database, "the user's messages");
    // With no installed settings there is nothing to copy for them, and the user's database copy
    // written above must survive the copying unchanged.
    fs::remove(ProgramFolder() + Settings);
    const UnwritablePath locked(ProgramFolder());
    ASSERT_TRUE(locked.Holds());

    const TDataFolder folder(ProgramFolder());
    EXPECT_EQ(folder.Path(), OwnFolder());
    EXPECT_EQ(m_dir.ReadFile("XDG_DATA_HOME/Norra/" + Database), "the user's messages");
    EXPECT_FALSE(fs::exists(OwnFolder() + Settings)) << "the manager makes its settings itself";
}

TEST_F(DataFolderTest, WhenTheUsersFolderCannotBeMadeTheProgramFolderIsStillRead)
{
    const UnwritablePath lockedProgram(ProgramFolder());
    // Locking the data home as well makes the user's own folder impossible to create.
    const UnwritablePath lockedData(m_dir / "XDG_DATA_HOME");
    ASSERT_TRUE(lockedProgram.Holds() && lockedData.Holds());

    const TDataFolder folder(ProgramFolder());
    EXPECT_EQ(folder.Path(), ProgramFolder());
}

TEST_F(DataFolderTest, AScratchFolderIsPrivateAndGoesWithTheObject)
{
    std::string scratch;
    {
        TDataFolder folder(ProgramFolder());
        folder.UseScratchFolder();
        scratch = folder.Path();
        EXPECT_NE(scratch, ProgramFolder());
        EXPECT_EQ(scratch.back(), '/');
        EXPECT_EQ(Mode(scratch), 0700u);
        EXPECT_EQ(folder.SettingsFile(), scratch + Settings);
    }
    // Leaving the block destroyed the folder object, and its scratch folder went with it.
    EXPECT_FALSE(fs::exists(scratch));
}

} // namespace
