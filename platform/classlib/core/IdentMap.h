#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A table of named values, as the streaming system reads and writes them: colours (clRed),
// cursors (crDrag), character sets (ANSI_CHARSET). Names match without regard to case.
struct TIdentMapEntry {
    std::int64_t Value;
    std::string_view Name;
};

[[nodiscard]] bool IdentToInt(std::string_view ident, std::int64_t& value, std::span<const TIdentMapEntry> map);
[[nodiscard]] bool IntToIdent(std::int64_t value, std::string& ident, std::span<const TIdentMapEntry> map);
