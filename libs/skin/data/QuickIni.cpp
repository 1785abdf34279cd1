/*
 * Parses INI text into a list of kept lines and an index of where each section header sits in that
 * list, then answers lookups from the two. LoadFromStream reads the stream's remaining bytes and
 * hands them to LoadFromText, which rebuilds both vectors from scratch. ReadString finds the
 * header through the index, then scans the lines after it up to the next header. ReadInteger and
 * ReadSections build on ReadString and on the index.
 */
#include "libs/skin/data/QuickIni.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <string_view>

namespace {

// Needs at least two characters, so "[]" opens a section with an empty name, while a lone "[" is
// an ordinary line.
bool IsSectionHeader(std::string_view line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

// The text before the first "=", trimmed and lower-cased; empty for a line without "=".
std::string KeyOf(std::string_view line)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return {};
    return LowerCase(Trim(line.substr(0, equals)));
}

// Called only on lines whose KeyOf matched a non-empty key, so an "=" is always present; the value
// starts after the first one, e.g. "Color = 1F=2" gives "1F=2".
std::string ValueOf(std::string_view line) { return Trim(line.substr(line.find('=') + 1)); }

} // namespace

void TQuickIni::LoadFromStream(TStream* stream)
{
    if (stream == nullptr)
        return;
    // A position past the end is clamped to an empty read, and the resize keeps only the bytes
    // Read actually returned.
    const std::int64_t left = stream->Size() - stream->Position();
    std::string text(static_cast<std::size_t>(std::max<std::int64_t>(left, 0)), '\0');
    text.resize(stream->Read(text.data(), text.size()));
    LoadFromText(text);
}

void TQuickIni::LoadFromText(const std::string& text)
{
    m_lines.clear();
    m_sections.clear();
    // find gives npos when there is no NUL, and min turns that into the whole text.
    const std::string_view all(text.data(), std::min(text.find('\0'), text.size()));
    std::size_t start = 0;
    while (start < all.size()) {
        const std::size_t end = std::min(all.find_first_of("\r\n", start), all.size());
        const std::string line = Trim(all.substr(start, end - start));
        start = end;
        // CR LF counts as one break, but LF CR counts as two, and the empty line between them is
        // dropped.
        if (start < all.size() && all[start] == '\r')
            ++start;
        if (start < all.size() && all[start] == '\n')
            ++start;
        if (line.empty() || line.front() == ';')
            continue;
        // Headers are kept in m_lines too, so a key scan can stop at the next section, and the
        // index records that position.
        if (IsSectionHeader(line))
            m_sections.push_back({line, m_lines.size()});
        m_lines.push_back(line);
    }
}

const TQuickIni::Section* TQuickIni::FindSection(const std::string& section) const
{
    // Only the outer ends of a header line are trimmed, so a header "[ Main ]" matches only a name
    // passed with those inner spaces; find_if makes the first such header answer.
    const std::string header = "[" + section + "]";
    const auto found = std::find_if(m_sections.begin(), m_sections.end(),
                                    [&](const Section& entry) { return SameText(entry.header, header); });
    return found == m_sections.end() ? nullptr : &*found;
}

std::string TQuickIni::ReadString(const std::string& section, const std::string& key,
                                  const std::string& defaultValue) const
{
    const std::string wanted = LowerCase(key);
    const Section* found = FindSection(section);
    if (found == nullptr || wanted.empty())
        return defaultValue;
    // Starts just after the header and stops at the next header, so keys are never read across
    // sections.
    for (std::size_t i = found->line + 1; i < m_lines.size() && !IsSectionHeader(m_lines[i]); ++i) {
        if (KeyOf(m_lines[i]) != wanted)
            continue;
        const std::string value = ValueOf(m_lines[i]);
        // The first matching key decides; if its value is empty, the default is returned even when
        // a later repeat of the key has a value.
        return value.empty() ? defaultValue : value;
    }
    return defaultValue;
}

std::int32_t TQuickIni::ReadInteger(const std::string& section, const std::string& key, std::int32_t defaultValue) const
{
    std::string value = ReadString(section, key, "");
    // "0x1F" becomes "$1F", the hex form the header accepts; a bare "0x" is left as it is and so
    // converts to the default.
    if (value.size() > 2 && (value.starts_with("0x") || value.starts_with("0X")))
        value.replace(0, 2, "$");
    return StrToIntDef(value, defaultValue);
}

void TQuickIni::ReadSections(std::vector<std::string>& list) const
{
    list.clear();
    for (const Section& section : m_sections) {
        const std::string_view header(section.header);
        // Drops the two brackets and trims what lies between, so "[ Main ]" lists as "Main" and
        // "[]" as an empty name.
        list.push_back(Trim(header.substr(1, header.size() - 2)));
    }
}
