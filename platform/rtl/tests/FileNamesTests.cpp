/*
 * Tests path-splitting helpers on both '/' and '\\' paths, plus the file-system wrappers that
 * report success as a bool instead of throwing. The file-system test works inside a TempDir.
 */
#include <gtest/gtest.h>

#include "platform/rtl/FileNames.h"
#include "tests/support/TempDir.h"

namespace {

TEST(FileNameParts, SplitAtEitherDelimiter)
{
    EXPECT_EQ(ExtractFilePath("/opt/modem/Modem.ini"), "/opt/modem/");
    EXPECT_EQ(ExtractFilePath("C:\\Program Files\\Norra\\Setup.exe"), "C:\\Program Files\\Norra\\");
    EXPECT_EQ(ExtractFilePath("Modem.ini"), "");
    EXPECT_EQ(ExtractFileDir("/opt/modem/Modem.ini"), "/opt/modem");
    // Extracting the directory keeps the delimiter only for the root, so '/Modem.ini' gives '/'
    // rather than empty text.
    EXPECT_EQ(ExtractFileDir("/Modem.ini"), "/");
    EXPECT_EQ(ExtractFileName("/opt/modem/Modem.ini"), "Modem.ini");
    EXPECT_EQ(ExtractFileName("/opt/modem/"), "");
    // Only the last dot in the name part counts; a dot in a folder name is not an extension.
    EXPECT_EQ(ExtractFileExt("/a.b/file.tar.gz"), ".gz");
    EXPECT_EQ(ExtractFileExt("/a.b/file"), "");
    EXPECT_EQ(ChangeFileExt("/a.b/file.txt", ".ini"), "/a.b/file.ini");
    EXPECT_EQ(ChangeFileExt("/a.b/file", ".ini"), "/a.b/file.ini");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/opt"), "/opt/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/opt/"), "/opt/");
    EXPECT_EQ(IncludeTrailingBackslash("C:\\x\\"), "C:\\x\\");
    // An empty path becomes just the delimiter, and the root '/' is never stripped.
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/opt/"), "/opt");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
}

TEST(FileSystem, ExistsCreateAndDelete)
{
    TempDir dir;
    const std::string file = dir.WriteFile("a.txt", "x").string();
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(dir.Path().string()));
    EXPECT_TRUE(DirectoryExists(dir.Path().string()));
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_FALSE(FileExists(""));

    const std::string deep = (dir / "one/two/three/").string();
    // CreateDir makes one level and fails when parents are missing. ForceDirectories builds every
    // level, succeeds again when they already exist, and fails beneath a regular file.
    EXPECT_FALSE(CreateDir(deep));
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirectoryExists(deep));
    EXPECT_FALSE(ForceDirectories(file + "/sub"));
    EXPECT_TRUE(CreateDir((dir / "single").string()));

    // DeleteFile refuses a directory and returns false for a file that is already gone.
    EXPECT_FALSE(DeleteFile(dir.Path().string()));
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(DeleteFile(file));
    EXPECT_FALSE(GetCurrentDir().empty());
}

} // namespace
