#pragma once

#include <fluidsynth.h>

namespace winapi_mci::detail {

// The FluidSynth functions a sequencer calls.
// clang-format off
#define MODEM_FLUIDSYNTH_FUNCTIONS(X)                                                                \
    X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setstr) X(fluid_set_log_function) \
    X(new_fluid_synth) X(delete_fluid_synth) X(fluid_synth_sfload) X(fluid_synth_write_float)          \
    X(fluid_synth_all_sounds_off) X(new_fluid_audio_driver) X(delete_fluid_audio_driver)               \
    X(new_fluid_file_renderer) X(delete_fluid_file_renderer) X(fluid_file_renderer_process_block)      \
    X(new_fluid_player) X(delete_fluid_player) X(fluid_player_add) X(fluid_player_play)                \
    X(fluid_player_seek) X(fluid_player_stop) X(fluid_player_get_status) X(fluid_player_get_current_tick)
// clang-format on

// FluidSynth, loaded the first time a device opens. Linked, it and the sixty libraries it needs
// would be loaded at the start of every program that links the media control interface, most of
// which never play a sound (every test program above the window layer, started once per test).
struct FluidSynthLibrary {
#define MODEM_FLUIDSYNTH_MEMBER(name) decltype(&::name) name = nullptr;
    MODEM_FLUIDSYNTH_FUNCTIONS(MODEM_FLUIDSYNTH_MEMBER)
#undef MODEM_FLUIDSYNTH_MEMBER

    // The library, loaded once for the whole program; nullptr when it or one of its functions is
    // missing.
    [[nodiscard]] static const FluidSynthLibrary* Get();
};

} // namespace winapi_mci::detail
