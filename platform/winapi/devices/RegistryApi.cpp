/*
 * Implements the ANSI registry calls read-only over the views from BuildRegistryView. A predefined
 * root handle resolves to a newly built view on every call. RegOpenKeyExA records the view and
 * node in the KeyTable, so every call through the returned handle reads the same snapshot until
 * RegCloseKey drops it. Calls that would write check the handle and then refuse with
 * ERROR_ACCESS_DENIED, and values come back as REG_SZ strings.
 */
#include "platform/winapi/devices/WinReg.h"

#include "platform/winapi/devices/DeviceView.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace {

// An open key: the view it was opened in, kept alive for as long as the key is open, and the
// key's place in it.
struct OpenKey {
    std::shared_ptr<const RegistryTree> tree;
    const RegKeyNode* node = nullptr;
};

// Open keys by handle. Handle numbers are never reused, so a closed or made-up handle is
// recognised instead of reaching another key.
class KeyTable {
public:
    // Ids start at 1 and only grow, so a null handle never matches and a closed handle is never
    // handed out again.
    HKEY Add(OpenKey key)
    {
        std::lock_guard lock(m_lock);
        const auto id = m_nextId++;
        m_keys.emplace(id, std::move(key));
        return reinterpret_cast<HKEY>(id);
    }

    // Returns a copy whose shared_ptr keeps the view alive even if the handle is closed on another
    // thread in the meantime.
    std::optional<OpenKey> Find(HKEY handle)
    {
        std::lock_guard lock(m_lock);
        const auto at = m_keys.find(reinterpret_cast<std::uintptr_t>(handle));
        if (at == m_keys.end())
            return std::nullopt;
        return at->second;
    }

    bool Remove(HKEY handle)
    {
        std::lock_guard lock(m_lock);
        return m_keys.erase(reinterpret_cast<std::uintptr_t>(handle)) != 0;
    }

private:
    std::mutex m_lock;
    std::unordered_map<std::uintptr_t, OpenKey> m_keys;
    std::uintptr_t m_nextId = 1;
};

KeyTable& Keys()
{
    static KeyTable table;
    return table;
}

std::optional<RegistryRoot> PredefinedRoot(HKEY handle)
{
    // The index becomes the RegistryRoot, so this array must list the roots in the enum's order.
    const HKEY roots[] = {HKEY_CLASSES_ROOT,     HKEY_CURRENT_USER,   HKEY_LOCAL_MACHINE, HKEY_USERS,
                          HKEY_PERFORMANCE_DATA, HKEY_CURRENT_CONFIG, HKEY_DYN_DATA};
    for (std::size_t i = 0; i < std::size(roots); ++i)
        if (handle == roots[i])
            return static_cast<RegistryRoot>(i);
    return std::nullopt;
}

// A predefined key stands for its root in a view made now; any other handle must be open.
std::optional<OpenKey> ResolveKey(HKEY handle)
{
    // Each call through a predefined handle rebuilds the view from its sources.
    if (const auto root = PredefinedRoot(handle)) {
        auto tree = BuildRegistryView(*root);
        const auto* node = &tree->Root();
        return OpenKey{std::move(tree), node};
    }
    return Keys().Find(handle);
}

constexpr bool IsWriteAccess(REGSAM access)
{
    // RegOpenKeyExA refuses any of these rights, since views cannot be changed.
    return (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK)) != 0;
}

// Copies `name` and its NUL into a buffer of *capacity characters, as the enumeration calls do.
LSTATUS CopyName(const std::string& name, LPSTR buffer, LPDWORD capacity)
{
    if (!buffer || !capacity)
        return ERROR_INVALID_PARAMETER;
    // The capacity counts the NUL, so COM3 needs 5. On success it is set to the length without the
    // NUL; on ERROR_MORE_DATA it is left unchanged.
    if (*capacity < name.size() + 1)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *capacity = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Reports a string value's type and copies its text and NUL, or only its size when no buffer is
// given.
LSTATUS CopyStringData(const std::string& data, LPDWORD type, LPBYTE buffer, LPDWORD size)
{
    if (type)
        *type = REG_SZ;
    // Sizes are in bytes and include the NUL, so COM3 reports 5.
    const auto needed = static_cast<DWORD>(data.size() + 1);
    if (buffer && !size)
        return ERROR_INVALID_PARAMETER;
    if (!size)
        return ERROR_SUCCESS;
    const auto capacity = *size;
    *size = needed;
    if (!buffer)
        return ERROR_SUCCESS;
    if (capacity < needed)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, data.c_str(), needed);
    return ERROR_SUCCESS;
}

void Set(LPDWORD target, std::size_t value)
{
    if (target)
        *target = static_cast<DWORD>(value);
}

} // namespace

LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult)
{
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    // The handle is checked before the access rights, so a bad handle reports ERROR_INVALID_HANDLE
    // even when write rights are asked for.
    const auto base = ResolveKey(hKey);
    if (!base)
        return ERROR_INVALID_HANDLE;
    if (IsWriteAccess(samDesired))
        return ERROR_ACCESS_DENIED;
    const auto* node = RegistryTree::Find(*base->node, lpSubKey ? lpSubKey : "");
    if (!node)
        return ERROR_FILE_NOT_FOUND;
    *phkResult = Keys().Add({base->tree, node});
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR, DWORD, LPSTR, DWORD, REGSAM, void*, PHKEY phkResult, LPDWORD)
{
    if (phkResult)
        *phkResult = nullptr;
    // Only a valid handle gets ERROR_ACCESS_DENIED; keys are never created.
    if (!PredefinedRoot(hKey) && !Keys().Find(hKey))
        return ERROR_INVALID_HANDLE;
    return ERROR_ACCESS_DENIED;
}

LSTATUS RegSetValueExA(HKEY hKey, LPCSTR, DWORD, DWORD, const BYTE*, DWORD)
{
    if (!PredefinedRoot(hKey) && !Keys().Find(hKey))
        return ERROR_INVALID_HANDLE;
    return ERROR_ACCESS_DENIED;
}

LSTATUS RegCloseKey(HKEY hKey)
{
    // Closing a predefined root succeeds and removes nothing; closing the same handle twice gives
    // ERROR_INVALID_HANDLE the second time.
    if (PredefinedRoot(hKey) || Keys().Remove(hKey))
        return ERROR_SUCCESS;
    return ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    const auto key = ResolveKey(hKey);
    if (!key)
        return ERROR_INVALID_HANDLE;
    // A null name is looked up as the empty name, the key's unnamed value.
    const auto* value = key->node->FindValue(lpValueName ? lpValueName : "");
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    return CopyStringData(value->data, lpType, lpData, lpcbData);
}

LSTATUS RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD, LPDWORD lpType,
                      LPBYTE lpData, LPDWORD lpcbData)
{
    const auto key = ResolveKey(hKey);
    if (!key)
        return ERROR_INVALID_HANDLE;
    const auto& values = key->node->values;
    // Indices follow the node's value order, so callers enumerate from 0 until
    // ERROR_NO_MORE_ITEMS.
    if (dwIndex >= values.size())
        return ERROR_NO_MORE_ITEMS;
    // A name that does not fit ends the call before any data is copied.
    if (const auto status = CopyName(values[dwIndex].name, lpValueName, lpcchValueName); status != ERROR_SUCCESS)
        return status;
    return CopyStringData(values[dwIndex].data, lpType, lpData, lpcbData);
}

LSTATUS RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD, LPSTR lpClass,
                      LPDWORD lpcchClass, PFILETIME lpftLastWriteTime)
{
    const auto key = ResolveKey(hKey);
    if (!key)
        return ERROR_INVALID_HANDLE;
    const auto& subKeys = key->node->subKeys;
    if (dwIndex >= subKeys.size())
        return ERROR_NO_MORE_ITEMS;
    if (const auto status = CopyName(subKeys[dwIndex]->name, lpName, lpcchName); status != ERROR_SUCCESS)
        return status;
    // Keys carry no class and no write time; both are reported empty.
    if (lpClass && lpcchClass && *lpcchClass > 0)
        lpClass[0] = '\0';
    Set(lpcchClass, 0);
    if (lpftLastWriteTime)
        *lpftLastWriteTime = {};
    return ERROR_SUCCESS;
}

LSTATUS RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                         LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                         LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                         PFILETIME lpftLastWriteTime)
{
    const auto key = ResolveKey(hKey);
    if (!key)
        return ERROR_INVALID_HANDLE;
    const auto& node = *key->node;
    // Name maxima are in characters without the NUL, as CopyName reports, while the data maximum
    // counts the NUL as CopyStringData does, so a value xyz gives 4.
    std::size_t maxSubKey = 0, maxValueName = 0, maxValueData = 0;
    for (const auto& sub : node.subKeys)
        maxSubKey = std::max(maxSubKey, sub->name.size());
    for (const auto& value : node.values) {
        maxValueName = std::max(maxValueName, value.name.size());
        maxValueData = std::max(maxValueData, value.data.size() + 1);
    }
    if (lpClass && lpcchClass && *lpcchClass > 0)
        lpClass[0] = '\0';
    Set(lpcchClass, 0);
    Set(lpcSubKeys, node.subKeys.size());
    Set(lpcbMaxSubKeyLen, maxSubKey);
    Set(lpcbMaxClassLen, 0);
    Set(lpcValues, node.values.size());
    Set(lpcbMaxValueNameLen, maxValueName);
    Set(lpcbMaxValueLen, maxValueData);
    Set(lpcbSecurityDescriptor, 0);
    if (lpftLastWriteTime)
        *lpftLastWriteTime = {};
    return ERROR_SUCCESS;
}
