/*
 * Holds an in-memory registry as a tree of named keys, each owning its subkeys and a list of
 * string values, and resolves backslash-separated paths against it. Names compare with ASCII-only
 * case folding throughout, so "SerialComm" and "serialcomm" are one key. SplitPath turns a path
 * into components after dropping leading and trailing backslashes. Find walks those components
 * read-only from any base key, Force walks from the root and creates missing keys in sorted
 * position, and Remove deletes the last component from its parent. RegistryRootFromName maps a
 * root's long or short name to its enum.
 */
#include "platform/winapi/devices/RegistryTree.h"

#include <algorithm>
#include <optional>

namespace {

// Folds only A to Z; every other byte, including parts of UTF-8 sequences, compares exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Uses the same folding as SameRegistryName, so two names where neither is less than the other are
// exactly the names SameRegistryName calls equal; Force's lower_bound depends on that agreement.
bool LessIgnoringCase(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}

// Strips only the ends, so "\\a\\b\\\\" becomes "a\\b" and inner separators stay.
std::string_view TrimBackslashes(std::string_view path)
{
    while (!path.empty() && path.front() == '\\')
        path.remove_prefix(1);
    while (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    return path;
}

// The components of `path`, or nothing when one of them is empty.
std::optional<std::vector<std::string_view>> SplitPath(std::string_view path)
{
    std::vector<std::string_view> parts;
    path = TrimBackslashes(path);
    // Example: "a\\b\\" trims to "a\\b" and gives {"a", "b"}; "a\\\\b" yields "a" and then an
    // empty part, so nullopt; "" or "\\" give an empty vector, which callers take as the starting
    // key itself.
    while (!path.empty()) {
        const auto end = path.find('\\');
        const auto part = path.substr(0, end);
        if (part.empty())
            return std::nullopt;
        parts.push_back(part);
        if (end == std::string_view::npos)
            break;
        path.remove_prefix(end + 1);
    }
    return parts;
}

} // namespace

bool SameRegistryName(std::string_view a, std::string_view b)
{
    // Comparing sizes first is valid because the folding never changes length.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// Linear scan that returns the first match, so it works whether or not the subkeys are sorted.
RegKeyNode* RegKeyNode::FindSubKey(std::string_view subName) const
{
    for (const auto& key : subKeys)
        if (SameRegistryName(key->name, subName))
            return key.get();
    return nullptr;
}

const RegKeyNode::Value* RegKeyNode::FindValue(std::string_view valueName) const
{
    for (const auto& value : values)
        if (SameRegistryName(value.name, valueName))
            return &value;
    return nullptr;
}

// An existing value keeps its stored name's case and its position and takes only the new data; a
// new value goes to the end, so values stay in first-set order.
void RegKeyNode::SetValue(std::string_view valueName, std::string data)
{
    for (auto& value : values)
        if (SameRegistryName(value.name, valueName)) {
            value.data = std::move(data);
            return;
        }
    values.push_back({std::string(valueName), std::move(data)});
}

// An empty path returns `base` itself; a malformed path or any missing component gives nullptr.
const RegKeyNode* RegistryTree::Find(const RegKeyNode& base, std::string_view path)
{
    const auto parts = SplitPath(path);
    if (!parts)
        return nullptr;
    const RegKeyNode* key = &base;
    for (const auto part : *parts) {
        key = key->FindSubKey(part);
        if (!key)
            return nullptr;
    }
    return key;
}

// Returns the key at `path`, creating every missing key on the way; the result is nullptr only for
// a malformed path and the root for an empty one.
RegKeyNode* RegistryTree::Force(std::string_view path)
{
    const auto parts = SplitPath(path);
    if (!parts)
        return nullptr;
    RegKeyNode* key = &m_root;
    for (const auto part : *parts) {
        auto& subKeys = key->subKeys;
        // Subkeys are kept sorted by LessIgnoringCase through these insertions, so lower_bound
        // finds either the existing key or the slot that keeps the order; for example, "b" among
        // {"A", "C"} lands between them.
        const auto at =
            std::lower_bound(subKeys.begin(), subKeys.end(), part,
                             [](const auto& sub, std::string_view name) { return LessIgnoringCase(sub->name, name); });
        if (at != subKeys.end() && SameRegistryName((*at)->name, part)) {
            key = at->get();
            continue;
        }
        auto created = std::make_unique<RegKeyNode>();
        // The new key keeps the caller's spelling; later lookups match it in any case.
        created->name = std::string(part);
        key = subKeys.insert(at, std::move(created))->get();
    }
    return key;
}

bool RegistryTree::Remove(std::string_view path)
{
    auto parts = SplitPath(path);
    // An empty path would name the root, which is never removed.
    if (!parts || parts->empty())
        return false;
    const auto leaf = parts->back();
    parts->pop_back();
    RegKeyNode* parent = &m_root;
    for (const auto part : *parts) {
        parent = parent->FindSubKey(part);
        if (!parent)
            return false;
    }
    auto& subKeys = parent->subKeys;
    const auto before = subKeys.size();
    // Erasing the owning pointers frees the whole subtree, so node pointers obtained earlier for
    // that key or below must not be used afterwards; every same-named sibling is removed.
    std::erase_if(subKeys, [&](const auto& sub) { return SameRegistryName(sub->name, leaf); });
    return subKeys.size() != before;
}

std::optional<RegistryRoot> RegistryRootFromName(std::string_view name)
{
    struct RootName {
        const char* longName;
        const char* shortName;
        RegistryRoot root;
    };
    static constexpr RootName Names[] = {
        {"HKEY_CLASSES_ROOT", "HKCR", RegistryRoot::ClassesRoot},
        {"HKEY_CURRENT_USER", "HKCU", RegistryRoot::CurrentUser},
        {"HKEY_LOCAL_MACHINE", "HKLM", RegistryRoot::LocalMachine},
        {"HKEY_USERS", "HKU", RegistryRoot::Users},
        {"HKEY_PERFORMANCE_DATA", "HKPD", RegistryRoot::PerformanceData},
        {"HKEY_CURRENT_CONFIG", "HKCC", RegistryRoot::CurrentConfig},
        {"HKEY_DYN_DATA", "HKDD", RegistryRoot::DynData},
    };
    // Either spelling matches in any case: "hkcu" and "Hkey_Current_User" both give CurrentUser.
    // Anything else, including a root followed by a subkey path, gives nullopt.
    for (const auto& entry : Names)
        if (SameRegistryName(name, entry.longName) || SameRegistryName(name, entry.shortName))
            return entry.root;
    return std::nullopt;
}
