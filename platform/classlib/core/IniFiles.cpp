#include "platform/classlib/core/IniFiles.h"

#include "platform/classlib/core/AtomicFile.h"
#include "platform/classlib/core/FileDescriptor.h"
#include "platform/classlib/core/IniText.h"
#include "platform/classlib/core/StringLists.h"
#include "platform/rtl/Conversions.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>

namespace {

// Run as root, a link at the file's place is never followed, in reading or in writing: root edits
// settings in folders other users may reach, where a planted link would make it read or replace any
// file of the system. Such a link reads as no file, and a write replaces it with a real file. A
// user's own program keeps going through a link the user made to their own file, and the link
// stays a link.
bool FollowsLinks() { return ::geteuid() != 0; }

// The file's bytes; an empty text for a missing file; nullopt for one that exists but cannot be
// read or is too large (reads take it as empty, writes refuse to replace it).
std::optional<std::string> ReadFileText(const std::string& fileName)
{
    const TFileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | (FollowsLinks() ? 0 : O_NOFOLLOW)));
    if (!file.Valid()) {
        const bool none = errno == ENOENT || (errno == ELOOP && !FollowsLinks());
        return none ? std::optional<std::string>(std::string()) : std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > TIniFile::MaxIniFileSize)
        return std::nullopt;
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(count));
        if (static_cast<std::int64_t>(text.size()) > TIniFile::MaxIniFileSize)
            return std::nullopt;
    }
}

TIniText LoadText(const std::string& fileName) { return TIniText(ReadFileText(fileName).value_or(std::string())); }

// Through a temporary file in the same folder and a rename, so the file is always whole, keeping
// the mode of the file it replaces.
bool ReplaceFile(const std::string& fileName, std::string_view text)
{
    std::string target = fileName;
    if (FollowsLinks()) {
        if (char* resolved = ::realpath(fileName.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    struct stat info {};
    const bool existing = ::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    return !WriteFileAtomically(target, text, existing ? (info.st_mode & 07777) : 0644);
}

[[noreturn]] void RaiseWriteError(const std::string& fileName)
{
    throw EIniFileException("Unable to write to " + fileName);
}

// Applies `change` (false: it cannot be made) to the file's text and writes the text back when it
// differs, so an edit that changes nothing never touches or creates the file.
void EditFile(const std::string& fileName, const std::function<bool(TIniText&)>& change)
{
    const std::optional<std::string> original = ReadFileText(fileName);
    if (!original)
        RaiseWriteError(fileName);
    TIniText text(*original);
    if (!change(text))
        RaiseWriteError(fileName);
    const std::string updated = text.Text();
    if (updated != *original && !ReplaceFile(fileName, updated))
        RaiseWriteError(fileName);
}

} // namespace

TIniFile::TIniFile(std::string fileName) : m_fileName(std::move(fileName)) {}

std::string TIniFile::ReadString(std::string_view section, std::string_view ident, std::string_view defaultValue) const
{
    return LoadText(m_fileName).Value(section, ident).value_or(std::string(defaultValue));
}

void TIniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value)
{
    EditFile(m_fileName, [&](TIniText& text) { return text.SetValue(section, ident, value); });
}

int TIniFile::ReadInteger(std::string_view section, std::string_view ident, int defaultValue) const
{
    return StrToIntDef(ReadString(section, ident, ""), defaultValue);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view ident, int value)
{
    WriteString(section, ident, IntToStr(value));
}

bool TIniFile::SectionExists(std::string_view section) const { return LoadText(m_fileName).HasSection(section); }

bool TIniFile::ValueExists(std::string_view section, std::string_view ident) const
{
    return LoadText(m_fileName).Value(section, ident).has_value();
}

void TIniFile::ReadSection(std::string_view section, TStrings& strings) const
{
    const auto keys = LoadText(m_fileName).Keys(section);
    strings.BeginUpdate();
    strings.Clear();
    for (const std::string& key : keys)
        strings.Add(key);
    strings.EndUpdate();
}

void TIniFile::ReadSections(TStrings& strings) const
{
    const auto sections = LoadText(m_fileName).Sections();
    strings.BeginUpdate();
    strings.Clear();
    for (const std::string& section : sections)
        strings.Add(section);
    strings.EndUpdate();
}

void TIniFile::ReadSectionValues(std::string_view section, TStrings& strings) const
{
    const TIniText text = LoadText(m_fileName);
    strings.BeginUpdate();
    strings.Clear();
    for (const std::string& key : text.Keys(section))
        strings.Add(key + "=" + text.Value(section, key).value_or(std::string()));
    strings.EndUpdate();
}

void TIniFile::DeleteKey(std::string_view section, std::string_view ident)
{
    EditFile(m_fileName, [&](TIniText& text) {
        text.DeleteKey(section, ident);
        return true;
    });
}

void TIniFile::EraseSection(std::string_view section)
{
    EditFile(m_fileName, [&](TIniText& text) {
        text.EraseSection(section);
        return true;
    });
}
