/*
 * Looks up a TIdentMapEntry table by linear scan in both directions. Each function takes the first
 * match, so a duplicate name or value resolves to the earliest entry, and on a miss it leaves the
 * output untouched.
 */
#include "platform/classlib/core/IdentMap.h"

#include "platform/rtl/Strings.h"

bool IdentToInt(std::string_view ident, std::int64_t& value, std::span<const TIdentMapEntry> map)
{
    for (const TIdentMapEntry& entry : map)
        if (SameText(entry.Name, ident)) {
            value = entry.Value;
            return true;
        }
    return false;
}

bool IntToIdent(std::int64_t value, std::string& ident, std::span<const TIdentMapEntry> map)
{
    for (const TIdentMapEntry& entry : map)
        if (entry.Value == value) {
            ident = entry.Name;
            return true;
        }
    return false;
}
