#include "platform/winapi/mci/FluidSynthLibrary.h"

#include <dlfcn.h>

#include <memory>

namespace winapi_mci::detail {
namespace {

// The library stays loaded until the program ends: a play thread or FluidSynth's own audio
// threads may still run in it while other devices close.
std::unique_ptr<FluidSynthLibrary> Load()
{
    void* handle = dlopen(MODEM_FLUIDSYNTH_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    auto library = std::make_unique<FluidSynthLibrary>();
    bool complete = true;
#define MODEM_FLUIDSYNTH_RESOLVE(name)                                         \
    library->name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
    complete = complete && library->name;
    MODEM_FLUIDSYNTH_FUNCTIONS(MODEM_FLUIDSYNTH_RESOLVE)
#undef MODEM_FLUIDSYNTH_RESOLVE
    return complete ? std::move(library) : nullptr;
}

} // namespace

const FluidSynthLibrary* FluidSynthLibrary::Get()
{
    static const std::unique_ptr<FluidSynthLibrary> library = Load();
    return library.get();
}

} // namespace winapi_mci::detail
