/*
 * Keeps the registry of skinner factories by kind name; CreateSkinner builds a skinner of a
 * registered kind.
 */
#include "libs/skin/controls/SkinControl.h"

#include "libs/skin/controls/SkinControlKinds.h"

#include <map>

namespace {

std::map<std::string, TSkinnerFactory>& Factories()
{
    // Filled from BuiltInSkinners on first use, so a kind registered early is added to the
    // built-in kinds rather than lost.
    static std::map<std::string, TSkinnerFactory> factories = BuiltInSkinners();
    return factories;
}

} // namespace

// A kind already present gets the new factory.
void RegisterSkinner(const std::string& kind, TSkinnerFactory factory) { Factories()[kind] = std::move(factory); }

void UnregisterSkinner(const std::string& kind) { Factories().erase(kind); }

std::unique_ptr<TSkinControl> CreateSkinner(const std::string& kind)
{
    const auto found = Factories().find(kind);
    return found == Factories().end() ? nullptr : found->second();
}
