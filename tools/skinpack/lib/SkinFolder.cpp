/*
 * Turns a folder of skin files into a compressed package file and a package back into a folder.
 * ReadSkinFolder lists the folder's top-level regular files, requires exactly one INI file and no
 * two names equal apart from case, puts the INI first and the rest in name order, and reads each
 * file's bytes; PackSkinFolder passes those entries through BuildSkinContainer and
 * PackSkinContainer and writes the result. UnpackSkinPackage loads a package with TSkinReader
 * through LoadSkinPackageFile, checks each entry's name and size, and writes the entries into the
 * folder. Every failure is raised as ESkinPackError naming the file or folder.
 */
#include "tools/skinpack/lib/SkinFolder.h"

#include "platform/classlib/core/Streams.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadFileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ESkinPackError("Cannot read \"" + file.string() + "\"");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the bad bit counts as a failure here; reaching end of file is how the read normally
    // stops.
    if (in.bad())
        throw ESkinPackError("Cannot read \"" + file.string() + "\"");
    return bytes;
}

[[noreturn]] void RaiseCannotWrite(const fs::path& file, int error)
{
    throw ESkinPackError("Cannot write \"" + file.string() + "\": " + std::generic_category().message(error));
}

// Through the C library rather than a file stream, whose failures do not keep the system's reason.
void WriteFileBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes)
{
    // Cleared first so a failed fopen that sets no errno is not reported with an older reason.
    errno = 0;
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        RaiseCannotWrite(file, errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Kept right after fwrite because fclose may overwrite errno; when the write succeeded but
    // fclose failed, fclose's own errno is reported instead.
    const int writeError = errno;
    // fclose runs even after a short write, so the file is closed before the error is raised.
    if (std::fclose(out) != 0 || !written)
        RaiseCannotWrite(file, written ? errno : writeError);
}

// Compared in lower case, so "Skin.INI" counts; a file named just ".ini" has no extension to
// std::filesystem and does not.
bool IsIni(const std::string& name) { return AnsiLowerCase(fs::path(name).extension().string()) == ".ini"; }

std::vector<std::string> FolderFileNames(const fs::path& folder)
{
    std::error_code error;
    // The error_code form turns a missing or unreadable folder into ESkinPackError; subfolders and
    // other entries that are not regular files are skipped below.
    fs::directory_iterator files(folder, error);
    if (error)
        throw ESkinPackError("Cannot read the folder \"" + folder.string() + "\": " + error.message());
    std::vector<std::string> names;
    for (const fs::directory_entry& file : files) {
        if (file.is_regular_file())
            names.push_back(file.path().filename().string());
    }
    return names;
}

void CheckNames(const std::vector<std::string>& names, const fs::path& folder)
{
    const auto iniCount = std::count_if(names.begin(), names.end(), IsIni);
    // No INI file at all fails here too, as does more than one.
    if (iniCount != 1)
        throw ESkinPackError("The folder \"" + folder.string() + "\" must hold exactly one .ini file; it holds " +
                             std::to_string(iniCount));
    std::set<std::string> seen;
    for (const std::string& name : names) {
        // Names are compared in lower case, so "Top.bmp" and "top.BMP" collide.
        if (!seen.insert(AnsiLowerCase(name)).second)
            throw ESkinPackError("Two files are named \"" + name + "\" apart from case; a package cannot hold both");
    }
}

bool IsPlainFileName(const std::string& name)
{
    // Rejects empty names, "." and "..", names with either kind of path separator and embedded NUL
    // bytes, so each entry is written directly into the target folder.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

std::vector<TSkinPackageEntry> ReadSkinFolder(const fs::path& folder)
{
    std::vector<std::string> names = FolderFileNames(folder);
    CheckNames(names, folder);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return IsIni(a) != IsIni(b) ? IsIni(a) : a < b; });
    std::vector<TSkinPackageEntry> entries;
    for (const std::string& name : names)
        entries.push_back({name, ReadFileBytes(folder / name)});
    return entries;
}

void PackSkinFolder(const fs::path& folder, const fs::path& packageFile, TSkinPackageVersion version)
{
    WriteFileBytes(packageFile, PackSkinContainer(BuildSkinContainer(ReadSkinFolder(folder), version)));
}

void LoadSkinPackageFile(const fs::path& packageFile, TSkinReader& reader)
{
    const std::vector<std::uint8_t> bytes = ReadFileBytes(packageFile);
    TMemoryStream packed;
    packed.WriteBuffer(bytes.data(), bytes.size());
    std::string refusal = "it is not a skin package, or it is damaged";
    // Only the message text changes here: if the reader reports a version problem, the refusal
    // names that instead of damage.
    reader.SetOnVersionMessage([&](const std::string&) { refusal = "its container version is not supported"; });
    if (!reader.LoadFromStream(packed))
        throw ESkinPackError("Cannot load \"" + packageFile.string() + "\": " + refusal);
}

std::vector<std::string> UnpackSkinPackage(const fs::path& packageFile, const fs::path& folder)
{
    TSkinReader reader;
    LoadSkinPackageFile(packageFile, reader);
    std::error_code error;
    // An existing folder is not an error for create_directories.
    fs::create_directories(folder, error);
    if (error)
        throw ESkinPackError("Cannot make the folder \"" + folder.string() + "\": " + error.message());
    for (std::size_t i = 0; i < reader.Names().size(); ++i) {
        const std::string& name = reader.Names()[i];
        if (!IsPlainFileName(name))
            throw ESkinPackError("Entry " + std::to_string(i + 1) + " has no plain file name: \"" + name + "\"");
        TMemoryStream entry;
        reader.GetEntry(name, entry);
        // An empty stream for an entry the reader sizes as non-empty means its data ran past the
        // package; entries that really are empty are written as empty files.
        if (entry.Size() == 0 && reader.EntrySize(i) != 0)
            throw ESkinPackError("The entry \"" + name + "\" runs past the package's data");
        WriteFileBytes(folder / name, std::vector<std::uint8_t>(entry.Memory(), entry.Memory() + entry.Size()));
    }
    // The names in the reader's order, matching the files just written.
    return reader.Names();
}
