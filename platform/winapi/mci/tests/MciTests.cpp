/*
 * Drives the sequencer device end to end through mciSendCommandA on a headless display. The tests
 * play a tone to its end, rewind, supersede and stop a play, render into a WAV file, and refuse
 * bad files, fonts and drivers. Each test gets a fresh fixture that forces null audio output,
 * clears MODEM_SOUNDFONT and creates a 1×1 popup sink window. The sink's procedure queues every
 * MM_MCINOTIFY in g_notices, and NextNotice pumps messages until one arrives, then checks which
 * device sent it.
 */
#include "platform/winapi/mci/MMSystem.h"

#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/kernel/Synch.h"
#include "platform/winapi/user/WinUser.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

// Tone files taken from the source tree.
const std::string SmsTone = std::string(MODEM_SOURCE_DIR) + "/assets/sounds/sms.mid";
const std::string CallTone = std::string(MODEM_SOURCE_DIR) + "/assets/sounds/incall.mid";

// A MIDI file of one note held for about half an hour (the slowest tempo there is), so that a
// play is still going when the test stops it.
std::string EndlessMidi()
{
    const std::string track = std::string("\0\xFF\x51\x03\xFF\xFF\xFF", 7) + std::string("\0\xC0\x00", 3) +
                              std::string("\0\x90\x3C\x40", 4) +
                              std::string("\x82\xF7\x00\x80\x3C\x00", 6) // 48000 ticks later
                              + std::string("\0\xFF\x2F\x00", 4);
    // The track length is written as a single char after three zero bytes, so the track must stay
    // under 256 bytes.
    return std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0MTrk\0\0\0", 21) + static_cast<char>(track.size()) + track;
}

// Filled by SinkProc while NextNotice dispatches messages on the test thread, and cleared by each
// fixture.
std::deque<std::pair<WPARAM, LPARAM>> g_notices;

LRESULT SinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MM_MCINOTIFY) {
        g_notices.emplace_back(wParam, lParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class MciTest : public ::testing::Test {
protected:
    MciTest()
    {
        (void)SelectHeadlessDisplay();
        // Null output needs no sound server.
        m_environment.Set("MODEM_AUDIO_DRIVER", "null");
        // Unset, so Open searches the system fonts and a font named in the caller's environment
        // cannot change the results.
        m_environment.Unset("MODEM_SOUNDFONT");
        WNDCLASSA sinkClass{};
        sinkClass.lpfnWndProc = SinkProc;
        sinkClass.lpszClassName = "MciTestSink";
        (void)RegisterClassA(&sinkClass);
        m_window = CreateWindowExA(0, "MciTestSink", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        g_notices.clear();
    }

    ~MciTest() override { (void)DestroyWindow(m_window); }

    // Opens `file`; 0 and the error in `error` when it does not open.
    MCIDEVICEID Open(const std::string& file, MCIERROR* error = nullptr)
    {
        MCI_OPEN_PARMSA open{};
        open.lpstrElementName = file.c_str();
        const MCIERROR result = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open));
        if (error)
            *error = result;
        // MCI_OPEN fills wDeviceID, and 0 stands for failure.
        return result == 0 ? open.wDeviceID : 0;
    }

    MCIERROR Command(MCIDEVICEID device, UINT command, DWORD flags = 0)
    {
        MCI_PLAY_PARMS parms{};
        // The same MCI_PLAY_PARMS is passed with every command, its dwCallback naming the sink
        // window.
        parms.dwCallback = reinterpret_cast<DWORD_PTR>(m_window);
        return mciSendCommandA(device, command, flags, reinterpret_cast<DWORD_PTR>(&parms));
    }

    DWORD Mode(MCIDEVICEID device)
    {
        MCI_STATUS_PARMS status{};
        status.dwItem = MCI_STATUS_MODE;
        EXPECT_EQ(mciSendCommandA(device, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status)), 0u);
        return static_cast<DWORD>(status.dwReturn);
    }

    // The next notification, handling window messages until it comes (at most 20 s: a play
    // renders far faster than it sounds).
    std::optional<WPARAM> NextNotice(MCIDEVICEID device)
    {
        while (g_notices.empty()) {
            // With no handles this waits only for queued input, up to 20 s. The inner loop
            // dispatches everything queued so SinkProc can record the notices.
            if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 20000, QS_ALLINPUT) == WAIT_TIMEOUT)
                return std::nullopt;
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                (void)DispatchMessageA(&msg);
        }
        const auto [flag, from] = g_notices.front();
        g_notices.pop_front();
        // lParam carries the id of the device that posted the notice.
        EXPECT_EQ(static_cast<MCIDEVICEID>(from), device);
        return flag;
    }

    static std::string ErrorText(MCIERROR error)
    {
        char text[128];
        // Gives "" when mciGetErrorStringA reports failure.
        return mciGetErrorStringA(error, text, sizeof text) ? text : "";
    }

    TempDir m_dir;
    ScopedEnvironment m_environment;
    HWND m_window = nullptr;
};

TEST_F(MciTest, ATonePlaysToItsEndAndAgainAfterARewind)
{
    const MCIDEVICEID device = Open(SmsTone);
    ASSERT_NE(device, 0u);
    EXPECT_EQ(Mode(device), MCI_MODE_STOP);
    ASSERT_EQ(Command(device, MCI_PLAY, MCI_NOTIFY), 0u);
    EXPECT_EQ(NextNotice(device), MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(Mode(device), MCI_MODE_STOP);

    // At its end, a play has nothing left to play.
    ASSERT_EQ(Command(device, MCI_PLAY, MCI_NOTIFY), 0u);
    EXPECT_EQ(NextNotice(device), MCI_NOTIFY_SUCCESSFUL);

    // Rewound, it plays again: the way a ringing call's tone repeats.
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(Command(device, MCI_SEEK, MCI_SEEK_TO_START), 0u);
        ASSERT_EQ(Command(device, MCI_PLAY, MCI_NOTIFY), 0u);
        EXPECT_EQ(NextNotice(device), MCI_NOTIFY_SUCCESSFUL);
    }
    EXPECT_EQ(Command(device, MCI_CLOSE), 0u);
    // Once closed, the id is no longer valid.
    EXPECT_EQ(Command(device, MCI_CLOSE), MCIERR_INVALID_DEVICE_ID);
}

TEST_F(MciTest, StoppingAPlayAbortsItsNotification)
{
    m_dir.WriteFile("long.mid", EndlessMidi());
    const MCIDEVICEID device = Open((m_dir.Path() / "long.mid").string());
    ASSERT_NE(device, 0u);
    ASSERT_EQ(Command(device, MCI_PLAY, MCI_NOTIFY), 0u);
    // The endless file is still playing here.
    EXPECT_EQ(Mode(device), MCI_MODE_PLAY);
    // A second play takes over the first one's notification.
    ASSERT_EQ(Command(device, MCI_PLAY, MCI_NOTIFY), 0u);
    // This is the first play's notice. The second play keeps waiting and receives ABORTED at the
    // stop.
    EXPECT_EQ(NextNotice(device), MCI_NOTIFY_SUPERSEDED);
    ASSERT_EQ(Command(device, MCI_STOP), 0u);
    EXPECT_EQ(NextNotice(device), MCI_NOTIFY_ABORTED);
    EXPECT_EQ(Mode(device), MCI_MODE_STOP);
    // Closing a playing device stops it.
    ASSERT_EQ(Command(device, MCI_PLAY), 0u);
    // Closes while a play is under way and no notify window is set.
    EXPECT_EQ(Command(device, MCI_CLOSE), 0u);
}

TEST_F(MciTest, TheFileOutputHoldsTheTone)
{
    const auto wave = m_dir.Path() / "tone.wav";
    m_environment.Set("MODEM_AUDIO_DRIVER", "file:" + wave.string());
    const MCIDEVICEID device = Open(CallTone);
    ASSERT_NE(device, 0u);
    ASSERT_EQ(Command(device, MCI_PLAY, MCI_NOTIFY), 0u);
    EXPECT_EQ(NextNotice(device), MCI_NOTIFY_SUCCESSFUL);
    ASSERT_EQ(Command(device, MCI_CLOSE), 0u);
    std::ifstream file(wave, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const std::string data = bytes.str();
    // 44 bytes is the header of a plain WAV file, and the samples follow it.
    ASSERT_GT(data.size(), 44u);
    EXPECT_EQ(data.substr(0, 4), "RIFF");
    // Sound, not silence: the tone is over 4 s long at 44.1 kHz.
    EXPECT_GT(data.size(), 44100u * 4 * 2);
    // At least one sample byte after the header is not zero.
    EXPECT_NE(data.find_first_not_of('\0', 44), std::string::npos);
}

TEST_F(MciTest, WhatCannotBePlayedIsRefusedWithItsReason)
{
    m_dir.WriteFile("text.mid", "not a MIDI file at all");
    // Begins with "RIFF" but not "MThd", so it fails the MIDI check.
    m_dir.WriteFile("tone.wav", "RIFF");
    struct Case {
        std::string file;
        std::string driver;
        std::string soundFont;
        MCIERROR error;
    };
    // A font file that is missing fails the regular-file check. A text file named as the font
    // fails IsSoundFont. A named driver is tried alone, so an unknown one gives MCIERR_HARDWARE.
    const Case cases[] = {
        {(m_dir.Path() / "missing.mid").string(), "null", "", MCIERR_FILE_NOT_FOUND},
        {(m_dir.Path() / "text.mid").string(), "null", "", MCIERR_INVALID_FILE},
        {(m_dir.Path() / "tone.wav").string(), "null", "", MCIERR_INVALID_FILE},
        {SmsTone, "null", (m_dir.Path() / "missing.sf2").string(), MCIERR_SEQ_NOMIDIPRESENT},
        {SmsTone, "null", (m_dir.Path() / "text.mid").string(), MCIERR_SEQ_NOMIDIPRESENT},
        {SmsTone, "no-such-driver", "", MCIERR_HARDWARE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.driver + " " + c.soundFont);
        m_environment.Set("MODEM_AUDIO_DRIVER", c.driver);
        if (c.soundFont.empty())
            m_environment.Unset("MODEM_SOUNDFONT");
        else
            m_environment.Set("MODEM_SOUNDFONT", c.soundFont);
        MCIERROR error = 0;
        // Every refusal returns device 0 and an error code that has a text.
        EXPECT_EQ(Open(c.file, &error), 0u);
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(ErrorText(error).empty());
    }
    // An id that was never opened is refused, and 12345 is no error code either, so it has no
    // text.
    EXPECT_EQ(Command(12345, MCI_PLAY), MCIERR_INVALID_DEVICE_ID);
    EXPECT_EQ(ErrorText(12345), "");
}

} // namespace
