/*
 * Plays a MIDI file through FluidSynth for one sequencer device, taking the sound font and the
 * audio output from the environment. Open checks the file, loads the library and builds a Fluid
 * bundle: the settings, a synthesiser with the font, then a driver or a file renderer. Play
 * creates a FluidSynth player and starts PlayThread. That thread renders blocks itself for file
 * and null output, or only polls for the end when a driver renders. m_mutex guards the play state
 * shared with that thread. A window given to Play gets at most one MM_MCINOTIFY: superseded,
 * aborted or successful.
 */
#include "platform/winapi/mci/MidiSequencer.h"

#include "platform/rtl/Trace.h"
#include "platform/winapi/mci/FluidSynthLibrary.h"
#include "platform/winapi/mci/MMSystem.h"
#include "platform/winapi/user/WinUser.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <utility>

namespace winapi_mci::detail {
namespace {

// A MODEM_AUDIO_DRIVER value starting with this names the WAV file to render into: "file:tone.wav"
// gives "tone.wav".
constexpr std::string_view FileOutputPrefix = "file:";
// Tried in this order. The first one that exists and reads as a SoundFont is used.
constexpr std::initializer_list<const char*> SystemSoundFonts = {
    "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/soundfonts/default.sf2"};
// The desktop's sound server first (PipeWire serves the PulseAudio protocol too), then ALSA.
constexpr std::initializer_list<const char*> DesktopDrivers = {"pulseaudio", "alsa"};
// How often a driver-played file is looked at to see whether it has ended: FluidSynth's player
// says so only when asked.
constexpr auto EndCheckInterval = std::chrono::milliseconds(10);
// Frames rendered at a time when no driver renders.
constexpr int RenderFrames = 512;

// An unset variable and an empty one both give "", so callers treat them alike.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

void TraceFluid(int level, const char* message, void*)
{
    // Debug-level messages are dropped even when the channel traces.
    if (level != FLUID_DBG && TraceEnabled(TraceChannel::Mci))
        TraceLine(TraceChannel::Mci, std::string("fluidsynth: ") + message);
}

void RouteFluidMessages(const FluidSynthLibrary& library)
{
    // FluidSynth's log functions are process-wide, so they are set once however many devices open.
    // The captured reference stays valid because Get's library is held in a function-local static.
    static std::once_flag once;
    std::call_once(once, [&library] {
        for (const int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            library.fluid_set_log_function(level, TraceFluid, nullptr);
    });
}

void Trace(const std::string& text)
{
    if (TraceEnabled(TraceChannel::Mci))
        TraceLine(TraceChannel::Mci, text);
}

// Reads the first `length` bytes. A file that is shorter or unreadable gives "", which matches no
// signature.
std::string FileStart(const std::string& file, std::size_t length)
{
    std::string start(length, '\0');
    std::ifstream stream(file, std::ios::binary);
    return stream.read(start.data(), static_cast<std::streamsize>(length)) ? start : std::string();
}

bool IsMidiFile(const std::string& file) { return FileStart(file, 4) == "MThd"; }

// A SoundFont 2 (or 3) file: a RIFF file of form "sfbk".
bool IsSoundFont(const std::string& file)
{
    // Bytes 0–3 must read "RIFF" and bytes 8–11 "sfbk". Bytes 4–7 hold the RIFF chunk size and are
    // not checked.
    const std::string start = FileStart(file, 12);
    return start.size() == 12 && start.compare(0, 4, "RIFF") == 0 && start.compare(8, 4, "sfbk") == 0;
}

} // namespace

AudioOutput AudioOutputFromEnvironment()
{
    // Unset or empty gives a Driver with no name, which OpenOutput takes as "try the desktop
    // drivers". Any other value is taken as one FluidSynth driver name.
    const std::string setting = Environment("MODEM_AUDIO_DRIVER");
    if (setting == "null")
        return {AudioOutput::Kind::Null, {}};
    // rfind at position 0 works as a starts-with test.
    if (setting.rfind(FileOutputPrefix, 0) == 0)
        return {AudioOutput::Kind::File, setting.substr(FileOutputPrefix.size())};
    return {AudioOutput::Kind::Driver, setting};
}

std::string FindSoundFont()
{
    const std::string named = Environment("MODEM_SOUNDFONT");
    std::error_code error;
    // A named font that is missing, or that is not a SoundFont, gives "" with no fallback to the
    // system fonts, so Open refuses the device.
    if (!named.empty())
        return std::filesystem::is_regular_file(named, error) && IsSoundFont(named) ? named : std::string();
    for (const char* font : SystemSoundFonts)
        if (std::filesystem::is_regular_file(font, error) && IsSoundFont(font))
            return font;
    return {};
}

// The FluidSynth objects of a device, freed in the order they depend on each other.
struct MidiSequencer::Fluid {
    explicit Fluid(const FluidSynthLibrary& library) : api(library) {}
    Fluid(const Fluid&) = delete;
    Fluid& operator=(const Fluid&) = delete;

    const FluidSynthLibrary& api;
    // Created in its initialiser, which relies on api being declared above, since members are
    // initialised in declaration order. It may be nullptr, and Open checks for that.
    fluid_settings_t* settings = api.new_fluid_settings();
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    fluid_file_renderer_t* renderer = nullptr;
    fluid_player_t* player = nullptr;

    // The player goes first, then the driver and the renderer, then the synthesiser they pull
    // from, and the settings last.
    ~Fluid()
    {
        if (player)
            api.delete_fluid_player(player);
        if (driver)
            api.delete_fluid_audio_driver(driver);
        if (renderer)
            api.delete_fluid_file_renderer(renderer);
        if (synth)
            api.delete_fluid_synth(synth);
        if (settings)
            api.delete_fluid_settings(settings);
    }
};

MidiSequencer::MidiSequencer() = default;

// Stop joins a play that is still running. ReleasePlayer then joins a thread that ended on its own
// and frees its player.
MidiSequencer::~MidiSequencer()
{
    (void)Stop();
    ReleasePlayer();
    if (!m_file.empty())
        Trace(m_file + ": closed");
}

DWORD MidiSequencer::Open(const std::string& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return MCIERR_FILE_NOT_FOUND;
    if (!IsMidiFile(file))
        return MCIERR_INVALID_FILE;
    const std::string font = FindSoundFont();
    const FluidSynthLibrary* library = FluidSynthLibrary::Get();
    // A missing font and a missing library both report that no MIDI device is present.
    if (font.empty() || !library)
        return MCIERR_SEQ_NOMIDIPRESENT;
    RouteFluidMessages(*library);
    m_fluid = std::make_unique<Fluid>(*library);
    // A failed Open leaves m_fluid partly built, and ~Fluid frees whichever parts were made.
    if (!m_fluid->settings)
        return MCIERR_SEQ_NOMIDIPRESENT;
    // The player keeps time by the samples the synthesiser renders, whoever renders them.
    m_fluid->api.fluid_settings_setstr(m_fluid->settings, "player.timing-source", "sample");
    const AudioOutput output = AudioOutputFromEnvironment();
    if (output.kind == AudioOutput::Kind::File)
        m_fluid->api.fluid_settings_setstr(m_fluid->settings, "audio.file.name", output.name.c_str());
    m_fluid->synth = m_fluid->api.new_fluid_synth(m_fluid->settings);
    // The third argument asks FluidSynth to reset the presets to the newly loaded font.
    if (!m_fluid->synth || m_fluid->api.fluid_synth_sfload(m_fluid->synth, font.c_str(), 1) == FLUID_FAILED)
        return MCIERR_SEQ_NOMIDIPRESENT;
    if (const DWORD failed = OpenOutput(output))
        return failed;
    m_file = file;
    Trace(file + ": opened with " + font);
    return 0;
}

DWORD MidiSequencer::OpenOutput(const AudioOutput& output)
{
    m_output = output.kind;
    switch (output.kind) {
    // Null output opens nothing. PlayThread renders into scratch buffers, which is enough to move
    // the player's sample clock.
    case AudioOutput::Kind::Null:
        return 0;
    case AudioOutput::Kind::File:
        m_fluid->renderer = m_fluid->api.new_fluid_file_renderer(m_fluid->synth);
        return m_fluid->renderer ? 0 : MCIERR_HARDWARE;
    case AudioOutput::Kind::Driver:
        break;
    }
    // With an empty name, pulseaudio then alsa are tried and the first driver FluidSynth can
    // create is kept. A named driver is tried alone, and failing it gives MCIERR_HARDWARE.
    const std::initializer_list<const char*> named = {output.name.c_str()};
    for (const char* driver : output.name.empty() ? DesktopDrivers : named) {
        m_fluid->api.fluid_settings_setstr(m_fluid->settings, "audio.driver", driver);
        m_fluid->driver = m_fluid->api.new_fluid_audio_driver(m_fluid->settings, m_fluid->synth);
        if (m_fluid->driver) {
            Trace(std::string("audio through ") + driver);
            return 0;
        }
    }
    return MCIERR_HARDWARE;
}

DWORD MidiSequencer::Play(HWND notifyWindow, UINT deviceId)
{
    std::unique_lock lock(m_mutex);
    // A play while another runs only hands over the notification. The old window gets SUPERSEDED,
    // the new one waits, and the play goes on uninterrupted.
    if (m_playing) {
        NotifyLocked(MCI_NOTIFY_SUPERSEDED);
        m_notifyWindow = notifyWindow;
        m_deviceId = deviceId;
        return 0;
    }
    // Unlocked because ReleasePlayer joins the previous play thread, which takes m_mutex before it
    // ends.
    lock.unlock();
    ReleasePlayer();
    lock.lock();
    m_notifyWindow = notifyWindow;
    m_deviceId = deviceId;
    // A play that reached the end stays there until SeekToStart. Playing again reports success at
    // once and makes no sound.
    if (m_atEnd) {
        NotifyLocked(MCI_NOTIFY_SUCCESSFUL);
        return 0;
    }
    m_fluid->player = m_fluid->api.new_fluid_player(m_fluid->synth);
    if (!m_fluid->player || m_fluid->api.fluid_player_add(m_fluid->player, m_file.c_str()) != FLUID_OK ||
        m_fluid->api.fluid_player_play(m_fluid->player) != FLUID_OK) {
        // Cleared without a notice: the caller gets the error instead.
        m_notifyWindow = nullptr;
        return MCIERR_INVALID_FILE;
    }
    // Continues a stopped play from the tick that Stop recorded.
    if (m_position > 0)
        (void)m_fluid->api.fluid_player_seek(m_fluid->player, m_position);
    // Set under the lock before the thread starts, so Mode and Stop see the play at once.
    m_playing = true;
    m_stopRequested = false;
    m_thread = std::thread([this] { PlayThread(); });
    return 0;
}

void MidiSequencer::PlayThread()
{
    // Scratch buffers for null output: rendering only drives the synthesiser and player, and the
    // samples are thrown away.
    std::array<float, RenderFrames> left{}, right{};
    std::unique_lock lock(m_mutex);
    // The lock is held while the status and flags are checked, and released around each render, so
    // Stop can set m_stopRequested between blocks.
    while (!m_stopRequested && m_fluid->api.fluid_player_get_status(m_fluid->player) == FLUID_PLAYER_PLAYING) {
        if (m_output == AudioOutput::Kind::Driver) {
            // The driver renders on its own threads. This wakes every 10 ms to ask the status, or
            // sooner when Stop notifies m_wake.
            m_wake.wait_for(lock, EndCheckInterval);
            continue;
        }
        lock.unlock();
        if (m_output == AudioOutput::Kind::File)
            (void)m_fluid->api.fluid_file_renderer_process_block(m_fluid->renderer);
        else
            (void)m_fluid->api.fluid_synth_write_float(m_fluid->synth, RenderFrames, left.data(), 0, 1, right.data(), 0,
                                                       1);
        lock.lock();
    }
    m_playing = false;
    // After a stop, Stop has already sent ABORTED and keeps the position itself.
    if (m_stopRequested)
        return;
    // The position returns to 0, but m_atEnd keeps the next Play from starting again until a seek
    // clears it.
    m_atEnd = true;
    m_position = 0;
    Trace(m_file + ": played to the end");
    NotifyLocked(MCI_NOTIFY_SUCCESSFUL);
}

DWORD MidiSequencer::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_playing)
            return 0;
        // The flag and the notice are set under the lock that PlayThread checks at its end, so a
        // play ends with ABORTED or SUCCESSFUL, never both.
        m_stopRequested = true;
        NotifyLocked(MCI_NOTIFY_ABORTED);
    }
    // Notified outside the lock so the woken thread can take it. The join then waits out at most
    // the current block or 10 ms wait.
    m_wake.notify_all();
    m_thread.join();
    // The tick is kept for the next Play to seek to. The player is then freed, so that Play builds
    // a new one.
    m_position = m_fluid->api.fluid_player_get_current_tick(m_fluid->player);
    (void)m_fluid->api.fluid_player_stop(m_fluid->player);
    m_fluid->api.delete_fluid_player(std::exchange(m_fluid->player, nullptr));
    (void)m_fluid->api.fluid_synth_all_sounds_off(m_fluid->synth, -1);
    m_stopRequested = false;
    return 0;
}

void MidiSequencer::ReleasePlayer()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_fluid && m_fluid->player)
        m_fluid->api.delete_fluid_player(std::exchange(m_fluid->player, nullptr));
}

DWORD MidiSequencer::SeekToStart()
{
    (void)Stop();
    std::lock_guard lock(m_mutex);
    m_position = 0;
    m_atEnd = false;
    return 0;
}

DWORD MidiSequencer::Mode() const
{
    std::lock_guard lock(m_mutex);
    return m_playing ? MCI_MODE_PLAY : MCI_MODE_STOP;
}

void MidiSequencer::NotifyLocked(WPARAM flag)
{
    // std::exchange clears the window as it reads it, so each window set by Play gets at most one
    // notice, with the device id in lParam.
    if (const HWND window = std::exchange(m_notifyWindow, nullptr))
        (void)PostMessageA(window, MM_MCINOTIFY, flag, static_cast<LPARAM>(m_deviceId));
}

} // namespace winapi_mci::detail
