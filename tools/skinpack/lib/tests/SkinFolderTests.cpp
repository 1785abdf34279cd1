/*
 * Exercises the skin folder library end to end inside temporary directories: reading a folder into
 * entries, packing it, unpacking it, and building containers by hand so that names no folder could
 * hold reach the unpacker. Each test makes its files in its own TempDir, so no case sees another's
 * files. The expectations fix the library's visible rules: the INI entry comes first, unpacked
 * names are lower-cased, and every refusal is raised as ESkinPackError.
 */
#include "tools/skinpack/lib/SkinFolder.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Keeps only the names, in entry order, so the order can be compared with a vector literal.
std::vector<std::string> EntryNames(const std::vector<TSkinPackageEntry>& entries)
{
    std::vector<std::string> names;
    for (const TSkinPackageEntry& entry : entries)
        names.push_back(entry.name);
    return names;
}

TEST(SkinFolder, PacksAndUnpacksAFolderUnchanged)
{
    TempDir dir;
    std::string bitmap;
    // The expression groups as ((i % 7) * i) % 251, so each byte lies in 0..250; 70000 of them
    // give one entry much larger than the short text files.
    for (int i = 0; i < 70000; ++i)
        bitmap += static_cast<char>(i % 7 * i % 251);
    dir.WriteFile("skin/Frame.bmp", bitmap);
    dir.WriteFile("skin/Buttons.bmp", "BM buttons");
    dir.WriteFile("skin/Skin.INI", "[Title]\r\nHeight=24\r\n");
    // A subfolder inside the skin folder; the expected entry list shows that it does not become an
    // entry.
    std::filesystem::create_directories(dir / "skin/nested");

    // The INI entry is listed first and the bitmaps after it, and names keep their case when the
    // folder is read.
    EXPECT_EQ(EntryNames(ReadSkinFolder(dir / "skin")),
              (std::vector<std::string>{"Skin.INI", "Buttons.bmp", "Frame.bmp"}));
    PackSkinFolder(dir / "skin", dir / "skin.pkg", TSkinPackageVersion::v30000);
    // Unpacking returns the names it wrote, lower-cased, in the same order as the entries.
    EXPECT_EQ(UnpackSkinPackage(dir / "skin.pkg", dir / "out"),
              (std::vector<std::string>{"skin.ini", "buttons.bmp", "frame.bmp"}));
    EXPECT_EQ(dir.ReadFile("out/frame.bmp"), bitmap);
    EXPECT_EQ(dir.ReadFile("out/buttons.bmp"), "BM buttons");
    EXPECT_EQ(dir.ReadFile("out/skin.ini"), "[Title]\r\nHeight=24\r\n");
}

TEST(SkinFolder, RefusesFoldersThatMakeNoUsablePackage)
{
    struct Case {
        const char* what;
        std::vector<std::string> files;
    };
    // Each case breaks one rule: no INI at all, two INI files whose extensions differ only in
    // case, and two bitmaps whose names differ only in case.
    const Case cases[] = {
        {"no INI", {"a.bmp"}},
        {"two INI files", {"a.ini", "b.Ini"}},
        {"names equal apart from case", {"a.ini", "Top.bmp", "top.BMP"}},
    };
    for (const Case& test : cases) {
        TempDir dir;
        for (const std::string& file : test.files)
            dir.WriteFile("skin/" + file, "x");
        EXPECT_THROW((void)ReadSkinFolder(dir / "skin"), ESkinPackError) << test.what;
    }
    // A folder that does not exist is refused with the same exception type, not a filesystem
    // error.
    EXPECT_THROW((void)ReadSkinFolder("/nonexistent/skin"), ESkinPackError);
}

TEST(SkinFolder, UnpackRefusesDamagedPackagesAndUnsafeNames)
{
    TempDir dir;
    dir.WriteFile("junk.pkg", "not a package at all");
    EXPECT_THROW((void)UnpackSkinPackage(dir / "junk.pkg", dir / "out"), ESkinPackError);

    // Built directly with BuildSkinContainer, because a folder cannot hold a file named
    // "../escaped.bmp".
    const std::vector<TSkinPackageEntry> escaping = {{"skin.ini", {}}, {"../escaped.bmp", {'x'}}};
    const std::vector<std::uint8_t> package =
        PackSkinContainer(BuildSkinContainer(escaping, TSkinPackageVersion::v40000));
    dir.WriteFile("escaping.pkg", std::string(package.begin(), package.end()));
    EXPECT_THROW((void)UnpackSkinPackage(dir / "escaping.pkg", dir / "out"), ESkinPackError);
    // The refusal must happen before any byte is written outside the output folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "escaped.bmp"));
}

TEST(SkinFolder, AnEntryThatCannotBeWrittenSaysWhy)
{
    TempDir dir;
    // 300 letters plus ".bmp" make a 304-byte name, longer than one path component may be on
    // common file systems, so writing it fails with ENAMETOOLONG.
    const std::string longName(300, 'a');
    const std::vector<TSkinPackageEntry> entries = {{"skin.ini", {}}, {longName + ".bmp", {'x'}}};
    const std::vector<std::uint8_t> package =
        PackSkinContainer(BuildSkinContainer(entries, TSkinPackageVersion::v40000));
    dir.WriteFile("long.pkg", std::string(package.begin(), package.end()));
    try {
        (void)UnpackSkinPackage(dir / "long.pkg", dir / "out");
        ADD_FAILURE() << "an entry name of 304 bytes was written";
    } catch (const ESkinPackError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("Cannot write"), std::string::npos) << message;
        // The message must carry the system's own text for ENAMETOOLONG, so the cause of the
        // failure reaches the user.
        EXPECT_NE(message.find(std::generic_category().message(ENAMETOOLONG)), std::string::npos) << message;
    }
}

TEST(SkinFolder, EntryNamesMustBeSingleLines)
{
    // An entry name with a line break is refused when the container is built, and so is an empty
    // name.
    EXPECT_THROW((void)BuildSkinContainer({{"a\r\nb.bmp", {}}}, TSkinPackageVersion::v40000), ESkinPackError);
    EXPECT_THROW((void)BuildSkinContainer({{"", {}}}, TSkinPackageVersion::v40000), ESkinPackError);
}

} // namespace
