/*
 * Drives TPortWatch through a FakeEngine and a FakeView that record what the watch asks of them,
 * over fake USB devices and a temporary data folder. On each TAutoTimer tick the watch looks for
 * the modem. When the modem appears, the watch opens the port, starts the worker and asks for a
 * settle timer; when that timer fires, ModemSettled initialises the modem, enables the controls
 * and leaves a dial-up phonebook entry. When the modem disappears, the engine is stopped and the
 * view cleared. The lists Opening, Settling, StartUp and Drop fix the order of these steps, and
 * PortWatchTimerTest runs the same watch from timers driven by a fake clock.
 */
#include "apps/modem/store/PortWatch.h"

#include "platform/classlib/core/ApplicationHandleException.h"
#include "platform/classlib/core/Timers.h"
#include "platform/rtl/Exceptions.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/kernel/Clock.h"
#include "platform/winapi/user/WinUser.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/devices/FakeDevices.h"

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// The engine as the port watch sees it, recording what it is asked to do.
class FakeEngine : public IPortWatchEngine {
public:
    TModemState ModemState() const override { return state; }
    void SetModemState(TModemState value) override { state = value; }
    // Records the port first, then throws as a failed open would when openFails is set. In that
    // case opened stays false, so the watch still sees the port closed.
    void StartComm(const std::string& port) override
    {
        calls.push_back("StartComm " + port);
        if (openFails)
            throw Exception("Error opening serial port");
        opened = true;
    }
    void StopComm() override
    {
        calls.push_back("StopComm");
        opened = false;
    }
    bool CommOpened() const override { return opened; }
    // Reports the same holder whatever the port, so a test chooses who seems to hold COM3 by
    // setting holder.
    std::optional<TPortHolder> PortHolder(const std::string&) const override { return holder; }
    void CreateWorker() override { calls.push_back("CreateWorker"); }
    void ResumeWorker() override { calls.push_back("ResumeWorker"); }
    void StopEngine() override { calls.push_back("StopEngine"); }
    void InitialModem() override { calls.push_back("InitialModem"); }
    void StartMainTimer() override { calls.push_back("StartMainTimer"); }
    void ResetSignalPoll() override { calls.push_back("ResetSignalPoll"); }
    void SetSignalPollAllowed(bool allowed) override { signalPollAllowed = allowed; }
    // Records the delay and passes it to onSettleTimer when a test has set one. PortWatchTimerTest
    // uses this to arm a real timer.
    void StartSettleTimer(unsigned milliseconds) override
    {
        calls.push_back("SettleTimer " + std::to_string(milliseconds));
        if (onSettleTimer)
            onSettleTimer(milliseconds);
    }
    void ProcessMessages() override { calls.push_back("ProcessMessages"); }

    TModemState state = TModemState::NoPort;
    bool opened = false;
    bool openFails = false;
    std::optional<TPortHolder> holder;
    bool signalPollAllowed = false;
    // Left empty in PortWatchTest, whose tests call ModemSettled themselves.
    std::function<void(unsigned)> onSettleTimer;
    Calls calls;
};

class FakeView : public IPortWatchView {
public:
    void ShowPortStatus(const std::string& text) override { portStatus.push_back(text); }
    void ShowNetworkStatus(const std::string& text) override { networkStatus.push_back(text); }
    void ShowStatusNotice(const std::string& text) override { notices.push_back(text); }
    void ShowSignalBars(int image) override { signalBars.push_back(image); }
    void EnableWorkingControls(bool enabled) override { controlsEnabled = enabled; }
    void ShowCallServicesTab() override { servicesTabShown = true; }

    Calls portStatus;
    Calls networkStatus;
    Calls notices;
    std::vector<int> signalBars;
    // Starts true, so a test can see the watch switch the controls off rather than finding an
    // untouched default.
    bool controlsEnabled = true;
    bool servicesTabShown = false;
};

// The steps for opening a modem that has been found, in order. The settle delay asked for is 3000
// ms.
const Calls Opening = {"StartComm COM3", "ResetSignalPoll", "CreateWorker", "SettleTimer 3000"};
const Calls Settling = {"InitialModem", "ResumeWorker", "StartMainTimer"};
// Opening followed by Settling: the whole start when a tick and its settle run back to back.
const Calls StartUp = [] {
    Calls calls = Opening;
    calls.insert(calls.end(), Settling.begin(), Settling.end());
    return calls;
}();
// Teardown when the modem vanishes: the engine is stopped before the port is closed, and pending
// messages are then processed.
const Calls Drop = {"StopEngine", "StopComm", "ProcessMessages"};

class PortWatchTest : public ::testing::Test {
protected:
    PortWatchTest()
    {
        // Points the data and system roots into the fake devices' folder, so the files the watch
        // reads and writes are the test's own.
        m_environment.Set("XDG_DATA_HOME", (m_devices.Dir().Path() / "data").string());
        m_environment.Set("MODEM_SYSTEM_ROOT", (m_devices.Dir().Path() / "system").string());
    }

    [[nodiscard]] std::string Phonebook() const
    {
        // Reads the phonebook file the watch writes under the redirected data folder. A file that
        // does not exist reads as an empty string.
        std::ifstream file(m_devices.Dir().Path() / "data/Microsoft/Network/Connections/Pbk/rasphone.pbk");
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Returns the recorded calls and clears them, so each check covers only what happened since
    // the last one.
    [[nodiscard]] Calls TakeCalls() { return std::exchange(m_engine.calls, {}); }

    // A tick of the watch, then the settle timer it started.
    void TickAndSettle()
    {
        m_watch.TAutoTimer();
        m_watch.ModemSettled();
    }

    FakeDevices m_devices;
    ScopedEnvironment m_environment;
    FakeEngine m_engine;
    FakeView m_view;
    TPortWatch m_watch{m_engine, m_view};
};

TEST_F(PortWatchTest, APluggedModemIsOpenedInitialisedAndGivenItsPhonebookEntry)
{
    m_devices.AddModem();
    // One tick finds the modem and only opens it; the controls stay off until it has settled.
    m_watch.TAutoTimer();
    EXPECT_EQ(TakeCalls(), Opening);
    EXPECT_EQ(m_engine.state, TModemState::PortOpened);
    EXPECT_FALSE(m_view.controlsEnabled);
    // Ticks while the modem settles leave it alone.
    m_watch.TAutoTimer();
    EXPECT_EQ(TakeCalls(), Calls{});
    m_watch.ModemSettled();
    EXPECT_EQ(TakeCalls(), Settling);
    EXPECT_EQ(m_engine.state, TModemState::Initialised);
    EXPECT_EQ(m_view.portStatus, Calls{"Initializing USB Modem..."}) << "ready only once the modem answers";
    EXPECT_TRUE(m_engine.signalPollAllowed);
    EXPECT_TRUE(m_view.controlsEnabled);
    EXPECT_TRUE(m_view.servicesTabShown);
    const std::string phonebook = Phonebook();
    // The entry names port COM3 and the modem's device description, on CRLF-ended lines.
    EXPECT_NE(phonebook.find("\r\nPort=COM3\r\nDevice=Qualcomm CDMA Technologies MSM (COM3)\r\n"), std::string::npos);

    // Present and up: nothing to do.
    m_watch.TAutoTimer();
    EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(PortWatchTest, NoModemKeepsTheControlsOffAndTouchesNothing)
{
    m_watch.TAutoTimer();
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_FALSE(m_view.controlsEnabled);
    EXPECT_TRUE(m_view.portStatus.empty());
}

TEST_F(PortWatchTest, AFailedOpenIsSilentAndTriedAgainAtTheNextTick)
{
    m_devices.AddModem();
    m_engine.openFails = true;
    // The open throws and the watch absorbs the error, so the state stays NoPort. No notice
    // appears, because no holder of the port is known.
    m_watch.TAutoTimer();
    EXPECT_EQ(TakeCalls(), Calls{"StartComm COM3"});
    EXPECT_EQ(m_engine.state, TModemState::NoPort);
    // The initialising text was shown for this attempt even though the open failed.
    EXPECT_EQ(m_view.portStatus, Calls{"Initializing USB Modem..."});
    EXPECT_TRUE(m_view.notices.empty());
    EXPECT_FALSE(m_view.controlsEnabled);

    m_engine.openFails = false;
    // The next tick retries from the start and runs the full start-up.
    TickAndSettle();
    EXPECT_EQ(TakeCalls(), StartUp);
    EXPECT_EQ(m_engine.state, TModemState::Initialised);
}

TEST_F(PortWatchTest, APortAnotherProgramHoldsIsNamedAndTriedAgainAtEachTick)
{
    m_devices.AddModem();
    m_engine.openFails = true;
    // With a holder known, the failed open is explained with the program's name and process id.
    m_engine.holder = TPortHolder{1234, "Modem"};
    m_watch.TAutoTimer();
    EXPECT_EQ(TakeCalls(), Calls{"StartComm COM3"});
    EXPECT_EQ(m_engine.state, TModemState::NoPort);
    EXPECT_EQ(m_view.portStatus, Calls{"Initializing USB Modem..."});
    EXPECT_EQ(m_view.notices, Calls{"The modem is in use by another program (Modem, process 1234)."});
    EXPECT_FALSE(m_view.controlsEnabled);

    // A program whose name /proc does not tell.
    m_engine.holder = TPortHolder{77, ""};
    m_watch.TAutoTimer();
    // Each tick retries and adds a notice; without a name, only the process id is given.
    EXPECT_EQ(TakeCalls(), Calls{"StartComm COM3"});
    EXPECT_EQ(m_view.notices, (Calls{"The modem is in use by another program (Modem, process 1234).",
                                     "The modem is in use by another program (process 77)."}));

    m_engine.openFails = false;
    m_engine.holder.reset();
    m_view.notices.clear();
    TickAndSettle();
    EXPECT_EQ(TakeCalls(), StartUp);
    // The successful start shows the initialising text again and adds no notice.
    EXPECT_EQ(m_view.portStatus.back(), "Initializing USB Modem...");
    EXPECT_TRUE(m_view.notices.empty());
}

TEST_F(PortWatchTest, APortTheDataConnectionReleasedIsTakenBackWithoutTheInitialisingText)
{
    m_devices.AddModem();
    // In the Released state, reopening runs the full start-up but shows no initialising text.
    m_engine.state = TModemState::Released;
    TickAndSettle();
    EXPECT_EQ(TakeCalls(), StartUp);
    EXPECT_TRUE(m_view.portStatus.empty());
}

TEST_F(PortWatchTest, AModemClosedByACommandTimeOutIsReopened)
{
    m_devices.AddModem();
    TickAndSettle();
    (void)TakeCalls();
    m_engine.opened = false; // the time-out closed the port
    TickAndSettle();
    // The watch finds the state Initialised but the port closed, so it stops the engine and starts
    // over.
    Calls expected = {"StopEngine"};
    expected.insert(expected.end(), StartUp.begin(), StartUp.end());
    EXPECT_EQ(TakeCalls(), expected);
    EXPECT_EQ(m_engine.state, TModemState::Initialised);
    // Given up on with the port left open: closed first, then opened afresh.
    (void)TakeCalls();
    // NoPort with the port still open: the watch only closes the port, with no StopEngine, before
    // opening it again.
    m_engine.state = TModemState::NoPort;
    TickAndSettle();
    expected = {"StopComm"};
    expected.insert(expected.end(), StartUp.begin(), StartUp.end());
    EXPECT_EQ(TakeCalls(), expected);
    // The entry was there already: written once.
    const std::string phonebook = Phonebook();
    // The header's first and last positions agree, so two restarts did not write the entry a
    // second time.
    EXPECT_EQ(phonebook.find("[USB MODEM]"), phonebook.rfind("[USB MODEM]"));
}

// The main window shown while the modem settles initialises it (it does so for a port it finds
// opened): the settling then finishes the start without asking again.
TEST_F(PortWatchTest, AModemTheWindowInitialisedWhileItSettledIsStillBroughtUp)
{
    m_devices.AddModem();
    m_watch.TAutoTimer();
    (void)TakeCalls();
    // Stands in for the main window initialising the modem between the open and the settle.
    m_engine.SetModemState(TModemState::Initialised);
    m_watch.ModemSettled();
    // Because the state is already Initialised, settling skips InitialModem but still resumes the
    // worker and starts the main timer.
    EXPECT_EQ(TakeCalls(), (Calls{"ResumeWorker", "StartMainTimer"}));
    EXPECT_TRUE(m_engine.signalPollAllowed) << "the signal is polled";
    EXPECT_TRUE(m_view.controlsEnabled);
    EXPECT_TRUE(m_view.servicesTabShown);
    EXPECT_NE(Phonebook().find("\r\nPort=COM3\r\n"), std::string::npos);
}

TEST_F(PortWatchTest, AnUnplugWhileTheModemSettlesLeavesTheModemDown)
{
    m_devices.AddModem();
    m_watch.TAutoTimer();
    m_devices.RemoveDevice("1-2");
    // The modem is gone before the settle fires. The calls show the drop right after the open, and
    // none of the settling steps.
    m_watch.TAutoTimer();
    m_watch.ModemSettled();
    Calls expected = Opening;
    expected.insert(expected.end(), Drop.begin(), Drop.end());
    EXPECT_EQ(TakeCalls(), expected);
    EXPECT_EQ(m_engine.state, TModemState::NoPort);
    EXPECT_EQ(m_view.portStatus, (Calls{"Initializing USB Modem...", "Connection dropped."}));
    EXPECT_FALSE(m_view.controlsEnabled);
    EXPECT_FALSE(m_engine.signalPollAllowed);
}

TEST_F(PortWatchTest, AMissingPhonebookFolderIsReportedAndTheModemStillComesUp)
{
    // A plain file stands where the data folder should be, so no folder can be created beneath it.
    m_devices.Dir().WriteFile("blocked", "a file where a folder should be");
    m_environment.Set("XDG_DATA_HOME", (m_devices.Dir().Path() / "blocked").string());
    std::vector<std::string> reported;
    // Rethrows the current exception to read its message. The watch's failure reaches this handler
    // instead of escaping the tick.
    SetApplicationHandleException([&](TObject*) {
        try {
            throw;
        } catch (const Exception& error) {
            reported.push_back(error.Message());
        }
    });
    m_devices.AddModem();
    TickAndSettle();
    // Cleared before the assertions, so a failing assertion cannot leave the handler pointing at
    // this test's locals.
    SetApplicationHandleException(nullptr);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].rfind("Cannot create ", 0), 0u);
    // The start-up is unaffected by the failed phonebook write.
    EXPECT_EQ(TakeCalls(), StartUp);
}

// The watch on its 3-second timer, as the main window runs it.
class PortWatchTimerTest : public PortWatchTest {
protected:
    PortWatchTimerTest()
    {
        (void)SelectHeadlessDisplay();
        // The watch ticks every 3000 ms from this timer.
        m_timer = std::make_unique<TTimer>(nullptr);
        m_timer->SetInterval(3000);
        m_timer->SetOnTimer(TNotifyEvent::FromFunction([this](TObject*) { m_watch.TAutoTimer(); }));
        m_settleTimer = std::make_unique<TTimer>(nullptr);
        m_settleTimer->SetEnabled(false);
        // The settle timer disables itself before calling ModemSettled, so each arming fires only
        // once.
        m_settleTimer->SetOnTimer(TNotifyEvent::FromFunction([this](TObject*) {
            m_settleTimer->SetEnabled(false);
            m_watch.ModemSettled();
        }));
        // The engine's settle request arms the real settle timer with the delay that was asked
        // for.
        m_engine.onSettleTimer = [this](unsigned milliseconds) {
            m_settleTimer->SetInterval(milliseconds);
            m_settleTimer->SetEnabled(true);
        };
    }

    // Advances the fake clock, then dispatches every pending message, so any timer now due fires
    // before the checks.
    void Wait(unsigned milliseconds)
    {
        m_clock.Advance(milliseconds);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            (void)DispatchMessageA(&msg);
    }

    FakeClock m_clock;
    std::unique_ptr<TTimer> m_timer;
    std::unique_ptr<TTimer> m_settleTimer;
};

TEST_F(PortWatchTimerTest, PlugUnplugAndReplugAreEachSeenWithinThreeSeconds)
{
    m_devices.AddModem("1-2");
    // One millisecond short of the first tick, nothing has happened yet.
    Wait(2999);
    EXPECT_EQ(m_engine.state, TModemState::NoPort);
    Wait(1);
    EXPECT_EQ(m_engine.state, TModemState::PortOpened);
    EXPECT_EQ(TakeCalls(), Opening);
    // At 5999 ms, neither the second tick nor the settle has fired; both are due at 6000 ms. At
    // 6000 ms only Settling appears, so the tick due then starts nothing new.
    Wait(2999);
    EXPECT_EQ(TakeCalls(), Calls{}) << "the modem settles, the tick between leaves it alone";
    Wait(1);
    EXPECT_EQ(m_engine.state, TModemState::Initialised);
    EXPECT_EQ(TakeCalls(), Settling);

    m_devices.RemoveDevice("1-2");
    // The first tick after the unplug finds the modem gone and runs the drop, which clears the
    // network text and the signal bars.
    Wait(3000);
    EXPECT_EQ(TakeCalls(), Drop);
    EXPECT_EQ(m_engine.state, TModemState::NoPort);
    EXPECT_EQ(m_view.portStatus.back(), "Connection dropped.");
    EXPECT_EQ(m_view.networkStatus, Calls{""});
    EXPECT_EQ(m_view.signalBars, std::vector<int>{0});
    EXPECT_FALSE(m_view.controlsEnabled);

    // Gone and still gone: dropped once.
    Wait(3000);
    EXPECT_EQ(TakeCalls(), Calls{});

    // A new device id: the first tick opens the modem, and 3000 ms later the settle and the next
    // tick both come due.
    m_devices.AddModem("1-3");
    Wait(3000);
    Wait(3000);
    EXPECT_EQ(TakeCalls(), StartUp);
    EXPECT_EQ(m_view.portStatus.back(), "Initializing USB Modem...");
    const std::string phonebook = Phonebook();
    EXPECT_EQ(phonebook.find("[USB MODEM]"), phonebook.rfind("[USB MODEM]"));
}

} // namespace
