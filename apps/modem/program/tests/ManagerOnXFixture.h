#pragma once

#include "apps/modem/program/tests/ManagerFolder.h"
#include "libs/skin/data/SkinData.h"
#include "libs/skin/data/SkinElements.h"
#include "platform/classlib/core/Streams.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/display/headless/PngWriter.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XScreenshot.h"
#include "tests/support/Xdotool.h"
#include "tests/support/Xvfb.h"
#include "tools/fakemodem/lib/FakeModem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

// What the manager's skin says its frames look like, read from the package without a screen.
struct TSkinFrame {
    int titleHeight = 0;
    int leftWidth = 0;
    int bottomHeight = 0;
    std::uint32_t titleColour = 0; // as the screen shows it, 0xRRGGBB
};

inline TSkinFrame ReadSkinFrame()
{
    (void)SelectHeadlessDisplay();
    TSkinData skin(nullptr);
    TFileStream package((std::filesystem::path(MODEM_SOURCE_DIR) / "assets/skin/modem.skn").string(), fmOpenRead);
    EXPECT_TRUE(skin.LoadSkinFromStream(package));
    TSkinElements& elements = skin.Elements();
    const auto colour = static_cast<std::uint32_t>(skin.TitleColour());
    return TSkinFrame{elements.Top().Image.Height() / std::max(elements.Top().Frame, 1),
                      elements.Left().Image.Width() / std::max(elements.Left().Frame, 1),
                      elements.Bottom().Image.Height() / std::max(elements.Bottom().Frame, 1),
                      ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF)};
}

// The manager as a user meets it: the program itself on a private X server beside the simulated
// modem, driven with the pointer and the keys through xdotool. It runs from a copy in a temporary
// folder ("app"), where it keeps its database and settings; the user's folders lie there too.
// Every test runs on the bare server and under a window manager.
class ManagerOnXFixture : public testing::TestWithParam<Desktop> {
protected:
    // Generous: the program starts slowly under the sanitizers on a loaded machine.
    static constexpr std::chrono::seconds Patience{120};

    void SetUp() override
    {
        if (!XvfbServer::Installed())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
        if (!DesktopAvailable(GetParam()))
            GTEST_SKIP() << "openbox is not installed (Debian package openbox)";
        m_server = std::make_unique<XvfbServer>(1024, 768);
        m_windowManager = StartDesktop(GetParam(), m_server->Name(), m_dir.Path());
        m_input = Xdotool::Find(m_server->Name(), m_dir / "xdotool.txt");
        if (!m_input)
            GTEST_SKIP() << "xdotool is not installed";
        PlaceManager(m_dir.Path());
        FakeModemOptions options = PlacedManagersModem(m_dir.Path());
        options.settings.signal = 26;
        options.settings.smsDelay = std::chrono::milliseconds(20);
        m_modem = std::make_unique<FakeModem>(options);
        m_modem->GetTranscript().SetListener([this](const std::string& line) {
            if (line.find("AT+CSQ") == std::string::npos)
                return;
            m_lastSignalPoll = std::chrono::steady_clock::now().time_since_epoch().count();
            ++m_signalPolls;
        });
    }

    void TearDown() override
    {
        m_manager.reset();
        m_modem.reset();
        m_windowManager.reset();
    }

    // Waits until `done` holds, looking now and then. The manager must keep answering meanwhile:
    // while the modem is plugged in, its main timer polls the signal every few seconds, so a
    // program that stops polling for far longer has hung. Then the test fails (and the program is
    // ended) rather than wait on, as it does when the patience runs out. The watch starts with the
    // first poll: how long the program takes to start depends on how loaded the machine is.
    [[nodiscard]] testing::AssertionResult AwaitAnswering(const std::function<bool()>& done, const std::string& what)
    {
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = start + Patience;
        while (!done()) {
            const auto now = std::chrono::steady_clock::now();
            if (m_manager && !m_manager->Running())
                return testing::AssertionFailure() << "the manager ended while waiting for " << what << "\n"
                                                   << Errors();
            if (SilentSince(start, now)) {
                SaveScreen("not-answering");
                const std::string stacks = ManagerStacks();
                m_manager.reset();
                return testing::AssertionFailure()
                       << "the manager stopped answering (no signal poll for " << m_allowedSilence.count()
                       << " s) while waiting for " << what << "\n"
                       << stacks;
            }
            if (now > deadline)
                return testing::AssertionFailure() << "no " << what << " in " << Patience.count() << " s\n"
                                                   << Errors() << ManagerStacks();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return testing::AssertionSuccess();
    }

    // Waits until the main timer has polled the signal twice more. The second poll's tick was
    // taken after everything the display had reported at this call: the program paints what
    // was exposed, and shows it, before it takes a timer. How long that takes on a loaded machine
    // says nothing of the program, so no fixed wait would do.
    [[nodiscard]] testing::AssertionResult AwaitMainLoopPass(const std::string& what)
    {
        const int polls = m_signalPolls.load();
        return AwaitAnswering([&] { return m_signalPolls.load() >= polls + 2; }, what);
    }

    // Whether the main timer, polling before, has now been silent for longer than allowed; silence
    // before `start` (the wait began) does not count.
    [[nodiscard]] bool SilentSince(std::chrono::steady_clock::time_point start,
                                   std::chrono::steady_clock::time_point now) const
    {
        const auto polled = m_lastSignalPoll.load();
        if (!m_modemPolled || polled == 0)
            return false;
        const auto lastPoll = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(polled));
        return now - std::max(lastPoll, start) > m_allowedSilence;
    }

    void StartManager()
    {
        m_lastSignalPoll = 0;
        m_manager = std::make_unique<ChildProgram>((m_dir / "app/Modem").string(), std::vector<std::string>{},
                                                   ManagerEnvironment(), m_dir / "stderr.txt");
    }

    // The private desktop, with a silent sound driver for the ring tones.
    [[nodiscard]] ChildProgram::Environment ManagerEnvironment() const
    {
        ChildProgram::Environment environment = PrivateDesktopEnvironment(m_server->Name(), m_dir.Path());
        environment.emplace_back("MODEM_AUDIO_DRIVER", "null");
        environment.insert(environment.end(), m_extraEnvironment.begin(), m_extraEnvironment.end());
        return environment;
    }

    // Where the manager's threads stand, for the message of a test that found it stuck.
    [[nodiscard]] std::string ManagerStacks() const
    {
        return m_manager ? "the manager's threads:\n" + m_manager->ThreadStacks() : std::string();
    }

    // What the program wrote on its standard error.
    [[nodiscard]] std::string Errors() const { return ReadWholeFile(m_dir / "stderr.txt"); }

    // The screen as build/test/modem-<name>.png, for a person to look at.
    static void Save(const Screenshot& shot, const std::string& name)
    {
        const auto path = std::filesystem::path(MODEM_TEST_PICTURES) / ("modem-" + name + ".png");
        EXPECT_TRUE(WritePngFile(path, shot.width, shot.height, shot.pixels.data(),
                                 static_cast<std::ptrdiff_t>(shot.width) * 4));
    }

    // The X screen as it is now, as build/test/modem-<name>-<desktop>.png.
    void SaveScreen(const std::string& name) const
    {
        if (const auto shot = TakeXScreenshot(m_server->Name()))
            Save(*shot, name + "-" + DesktopName(GetParam()));
    }

    TempDir m_dir;
    std::unique_ptr<XvfbServer> m_server;
    std::unique_ptr<WindowManager> m_windowManager;
    std::optional<Xdotool> m_input;
    std::unique_ptr<FakeModem> m_modem;
    std::unique_ptr<ChildProgram> m_manager;
    std::atomic<std::chrono::steady_clock::rep> m_lastSignalPoll{0};
    std::atomic<int> m_signalPolls{0};
    // What a test adds to the manager's environment before it starts it.
    ChildProgram::Environment m_extraEnvironment;
    bool m_modemPolled = true; // false once a test unplugs the modem: nothing polls it then
    // How long the polls may pause before the program counts as hung: the modem answers a poll at
    // once, so only a test whose modem keeps a command unanswered needs longer.
    std::chrono::seconds m_allowedSilence{30};
};

#define INSTANTIATE_ON_EVERY_DESKTOP(fixture)                                                     \
    INSTANTIATE_TEST_SUITE_P(Desktops, fixture, testing::Values(Desktop::Bare, Desktop::Managed), \
                             [](const testing::TestParamInfo<Desktop>& row) { return DesktopName(row.param); })
