/*
 * Caches the visual style setting for the whole process. The first CurrentVisualStyleSetting call
 * fills the cache from the environment, SetVisualStyleSetting replaces it, and
 * ResetVisualStyleSetting empties it so the next read consults the environment again. One mutex
 * guards all three.
 */
#include "platform/winapi/devices/VisualStyleSetting.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace {

std::mutex g_lock;
std::optional<VisualStyleSetting> g_setting;

// The first entry is the default that VisualStyleSchemeName falls back to, so the order matters.
constexpr std::array<const char*, 3> SchemeNames{"NORMALCOLOR", "HOMESTEAD", "METALLIC"};

VisualStyleSetting FromEnvironment()
{
    const char* active = std::getenv("MODEM_VISUAL_STYLES");
    const char* scheme = std::getenv("MODEM_VISUAL_STYLES_SCHEME");
    // Only the exact text "1" turns the style on; an unset scheme becomes "" and therefore the
    // default.
    return {.active = active && std::string(active) == "1", .colorName = VisualStyleSchemeName(scheme ? scheme : "")};
}

} // namespace

std::string VisualStyleSchemeName(const std::string& name)
{
    std::string upper = name;
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto known = std::ranges::find(SchemeNames, upper);
    // For example, "Metallic" gives "METALLIC", while "luna" and "" give "NORMALCOLOR".
    return known == SchemeNames.end() ? SchemeNames.front() : upper;
}

VisualStyleSetting CurrentVisualStyleSetting()
{
    std::lock_guard lock(g_lock);
    if (!g_setting)
        g_setting = FromEnvironment();
    return *g_setting;
}

void SetVisualStyleSetting(VisualStyleSetting setting)
{
    // Normalised before the lock is taken, so the stored name is always one of the known schemes.
    setting.colorName = VisualStyleSchemeName(setting.colorName);
    std::lock_guard lock(g_lock);
    g_setting = std::move(setting);
}

void ResetVisualStyleSetting()
{
    std::lock_guard lock(g_lock);
    g_setting.reset();
}
