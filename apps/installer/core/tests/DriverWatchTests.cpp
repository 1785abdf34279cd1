/*
 * Drives TDriverWatch through three fakes. The window keeps its two timers as due times on a clock
 * the test moves, the device probe has fields the test changes between ticks, and the driver tool
 * only records its calls. Each test starts the watch, moves the clock with RunUntil, which calls
 * Tick or Deadline in due order, and then checks the notice, progress, Finish, the guide and the
 * timers. A watch counts as ended once both of its timers are off.
 */
#include "apps/installer/core/DriverWatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

// The window's side of the watch, with its two timers on a clock the test moves.
class FakeWindow : public IDriverWatchView {
public:
    // Timer periods in milliseconds: a tick 100 after it is enabled, the deadline 60000 after.
    static constexpr std::uint64_t TickInterval = 100;
    static constexpr std::uint64_t DeadlineInterval = 60000;

    void ShowNotice(const std::string& text, bool scroll) override
    {
        notice = text;
        scrolling = scroll;
    }
    [[nodiscard]] int Percent() const override { return percent; }
    void SetPercent(int value) override { percent = value; }
    void EnableFinish() override { finishEnabled = true; }
    void ShowSystemNotice() override { systemNotice = true; }
    void OpenDriverGuide() override { ++guideOpened; }
    // A timer fires once per enabling. Tick must enable it again, or it must be disabled;
    // otherwise RunUntil keeps firing it at the same moment without end.
    void SetTickEnabled(bool enabled) override { tickDue = enabled ? std::optional(now + TickInterval) : std::nullopt; }
    void SetDeadlineEnabled(bool enabled) override
    {
        deadlineDue = enabled ? std::optional(now + DeadlineInterval) : std::nullopt;
    }

    // Moves the clock to `target` ms after Next, firing every timer that falls due on the way.
    void RunUntil(TDriverWatch& watch, std::uint64_t target)
    {
        for (;;) {
            // The earlier of the two due times, with UINT64_MAX standing for a timer that is off.
            // A timer due exactly at target still fires, since only a later one stops the loop.
            const std::uint64_t next = std::min(tickDue.value_or(UINT64_MAX), deadlineDue.value_or(UINT64_MAX));
            if (next > target)
                break;
            now = next;
            // When both fall due together the deadline fires first, and the tick follows in the
            // next round if it is still enabled.
            if (deadlineDue == now) {
                ++deadlineFired;
                watch.Deadline();
            } else {
                watch.Tick();
            }
        }
        // The clock ends at target even when nothing fell due, so a timer enabled afterwards
        // counts from there.
        now = target;
    }

    std::string notice;
    bool scrolling = false;
    int percent = 0;
    bool finishEnabled = false;
    bool systemNotice = false;
    int guideOpened = 0;
    // Counts Deadline calls, so a deadline that was turned off can be told apart from one that
    // fired with no visible effect.
    int deadlineFired = 0;
    std::uint64_t now = 0;
    std::optional<std::uint64_t> tickDue;
    std::optional<std::uint64_t> deadlineDue;
};

class FakeDevices : public IDeviceProbe {
public:
    bool FindModemPorts(std::vector<std::string>& ports) override
    {
        // COM5 is added only while the port is present, and the result says whether any port was
        // found.
        if (portPresent)
            ports.push_back("COM5");
        return portPresent;
    }
    [[nodiscard]] int CountUninstalledInterfaces() override { return uninstalled; }
    [[nodiscard]] bool FindHardwareWizard(const std::string& language) override
    {
        // Records the language asked for, so tests can check that the watch passes its setting
        // through.
        searchedLanguage = language;
        return wizardShown;
    }
    void HideHardwareWizard() override { wizardHidden = true; }

    // The modem plugged in without its drivers.
    void PlugInWithoutDrivers()
    {
        // Two interfaces without a driver and a shown wizard: what the watch sees right after the
        // modem is plugged in.
        uninstalled = 2;
        wizardShown = true;
    }
    void DriversInstalled()
    {
        // wizardShown is left as it was.
        portPresent = true;
        uninstalled = 0;
    }

    bool portPresent = false;
    int uninstalled = 0;
    bool wizardShown = false;
    bool wizardHidden = false;
    std::string searchedLanguage;
};

class FakeTool : public IDriverTool {
public:
    void Configure(const std::string& installDir) override { configuredFor = installDir; }
    void Start(const std::string& installDir) override
    {
        startedFor = installDir;
        // Every Start counts, so tests can check that the tool never runs twice. The state becomes
        // Running unless startFails is set.
        ++starts;
        state = startFails ? TToolState::FailedToStart : TToolState::Running;
    }
    [[nodiscard]] TToolState State() const override { return state; }

    bool startFails = false;
    TToolState state = TToolState::NotStarted;
    std::string configuredFor;
    std::string startedFor;
    int starts = 0;
};

class DriverWatchTest : public testing::Test {
protected:
    void StartWatch(int osVersionCode = 0, const std::string& language = "0409")
    {
        // emplace destroys any earlier watch and builds a new one. The fakes are reset by
        // assignment rather than replaced, so the references the watch holds stay valid. The
        // settings carry /opt/Norra, the OS version code and the language.
        m_watch.emplace(window, devices, tool, TDriverWatchSettings{"/opt/Norra", osVersionCode, language});
        m_watch->Start();
    }
    void RunUntil(std::uint64_t ms) { window.RunUntil(*m_watch, ms); }
    // The watch has ended: no timer left and nothing changes any more.
    void ExpectEnded()
    {
        EXPECT_FALSE(window.tickDue);
        EXPECT_FALSE(window.deadlineDue);
    }

    FakeWindow window;
    FakeDevices devices;
    FakeTool tool;
    std::optional<TDriverWatch> m_watch;
};

TEST_F(DriverWatchTest, NextAsksForTheModemWithFullProgressAndBothTimersOn)
{
    StartWatch();
    EXPECT_EQ(window.notice, "Please insert USB Modem");
    EXPECT_FALSE(window.scrolling);
    EXPECT_EQ(window.percent, 100);
    EXPECT_TRUE(window.tickDue);
    EXPECT_TRUE(window.deadlineDue);
    EXPECT_FALSE(window.finishEnabled);
}

TEST_F(DriverWatchTest, AModemAlreadyInstalledCompletesAtTheFirstTickAndTheDeadlineNeverFires)
{
    devices.DriversInstalled();
    StartWatch();
    // With the drivers already in place, the first tick at 100 ms completes. Running on to 180000
    // shows the deadline was turned off, since it never fires.
    RunUntil(100);
    EXPECT_EQ(window.notice, "Installation complete");
    EXPECT_TRUE(window.scrolling);
    EXPECT_EQ(window.percent, 100);
    EXPECT_TRUE(window.finishEnabled);
    ExpectEnded();
    RunUntil(180000);
    EXPECT_EQ(window.notice, "Installation complete");
    EXPECT_EQ(window.guideOpened, 0);
    EXPECT_EQ(window.deadlineFired, 0);
}

TEST_F(DriverWatchTest, NoModemForAMinuteTakesTheManualRouteOnce)
{
    StartWatch();
    // 59999 is one ms before the deadline. At 60000 the tick and the deadline are both due, and
    // the deadline runs first, giving the manual notice with its full stop.
    RunUntil(59999);
    EXPECT_EQ(window.notice, "Please insert USB Modem");
    EXPECT_EQ(window.percent, 100);
    RunUntil(60000);
    EXPECT_EQ(window.notice, "Please install drivers manually.");
    EXPECT_FALSE(window.scrolling);
    EXPECT_TRUE(window.finishEnabled);
    EXPECT_EQ(window.guideOpened, 1);
    EXPECT_TRUE(m_watch->DriverInstallStarted());
    ExpectEnded();
    RunUntil(300000);
    // The deadline fired exactly once and did not open the guide again.
    EXPECT_EQ(window.deadlineFired, 1);
    EXPECT_EQ(window.guideOpened, 1);
}

TEST_F(DriverWatchTest, SystemsWantingManualDriversTakeThatRouteAtOnceInAnyLanguage)
{
    for (const char* language : {"0409", "0804", "0407"}) {
        SCOPED_TRACE(language);
        // Only the window is reset each round. devices gets the same plugged-in state again, and
        // tool.starts stays 0 through all three languages.
        window = FakeWindow();
        devices.PlugInWithoutDrivers();
        // With OS version code 6 and a modem lacking drivers, the first tick gives the system
        // notice and a scrolling notice without a full stop, and never starts the tool.
        StartWatch(6, language);
        RunUntil(100);
        EXPECT_TRUE(window.systemNotice);
        EXPECT_EQ(window.notice, "Please install drivers manually");
        EXPECT_TRUE(window.scrolling);
        EXPECT_EQ(window.percent, 100);
        EXPECT_TRUE(window.finishEnabled);
        EXPECT_EQ(window.guideOpened, 1);
        EXPECT_FALSE(m_watch->DriverInstallStarted());
        ExpectEnded();
        RunUntil(200000);
        EXPECT_EQ(window.guideOpened, 1);
        EXPECT_EQ(tool.starts, 0);
    }
}

TEST_F(DriverWatchTest, OtherLanguagesGoManualAndStillEndWhenTheDriversComeAfterTheDeadline)
{
    StartWatch(0, "0407");
    RunUntil(1000);
    // Plugged in at 1000 ms, the modem takes language 0407 to the manual route at the 1100 ms
    // tick. The deadline goes off there while the tick keeps running.
    devices.PlugInWithoutDrivers();
    RunUntil(1100);
    EXPECT_EQ(window.notice, "Please install drivers manually");
    EXPECT_FALSE(window.scrolling);
    EXPECT_TRUE(window.finishEnabled);
    EXPECT_EQ(window.guideOpened, 1);
    EXPECT_TRUE(window.tickDue);
    EXPECT_FALSE(window.deadlineDue);
    RunUntil(1300);
    EXPECT_EQ(window.percent, 2); // from full, the progress starts over
    RunUntil(90000);
    // The deadline was turned off at 1100, so it never fires by 90000.
    EXPECT_EQ(window.deadlineFired, 0);
    devices.DriversInstalled();
    // Drivers that arrive later still end the watch at the next tick, without opening the guide
    // again.
    RunUntil(90100);
    EXPECT_EQ(window.notice, "Installation complete");
    EXPECT_EQ(window.guideOpened, 1);
    ExpectEnded();
}

TEST_F(DriverWatchTest, TheWizardIsHiddenAndTheToolRunsUntilThePortAndDriversAreThere)
{
    for (const char* language : {"0409", "0804"}) {
        SCOPED_TRACE(language);
        window = FakeWindow();
        devices = FakeDevices();
        tool = FakeTool();
        StartWatch(0, language);
        devices.PlugInWithoutDrivers();
        // For 0409 and 0804 the watch looks for the wizard in its own language, hides it,
        // configures and starts the tool, resets progress to 0 and turns the deadline off.
        RunUntil(100);
        EXPECT_EQ(devices.searchedLanguage, language);
        EXPECT_TRUE(devices.wizardHidden);
        EXPECT_EQ(window.notice, "Installing Drivers...");
        EXPECT_FALSE(window.scrolling);
        EXPECT_EQ(window.percent, 0);
        EXPECT_FALSE(window.deadlineDue);
        EXPECT_EQ(tool.configuredFor, "/opt/Norra");
        EXPECT_EQ(tool.startedFor, "/opt/Norra");
        EXPECT_FALSE(window.finishEnabled);
        RunUntil(10000);
        // Progress rises by one per tick: 99 at 10000 ms, 100 at 10100, then it wraps to 1 rather
        // than 0.
        EXPECT_EQ(window.percent, 99);
        RunUntil(10100);
        EXPECT_EQ(window.percent, 100);
        RunUntil(10200);
        EXPECT_EQ(window.percent, 1);
        devices.portPresent = true; // the port comes before the last interface's driver
        // A port alone does not complete the watch while interfaces still lack a driver.
        RunUntil(10300);
        EXPECT_EQ(window.notice, "Installing Drivers...");
        devices.DriversInstalled();
        RunUntil(10400);
        EXPECT_EQ(window.notice, "Installation complete");
        EXPECT_TRUE(window.finishEnabled);
        EXPECT_EQ(tool.starts, 1);
        EXPECT_EQ(window.guideOpened, 0);
        ExpectEnded();
    }
}

TEST_F(DriverWatchTest, AWizardThatIsNeverFoundLeavesTheDeadlineToEndTheWatch)
{
    StartWatch();
    devices.PlugInWithoutDrivers();
    devices.wizardShown = false;
    // Without a wizard shown, the plugged-in modem starts nothing, and the notice still asks for
    // the modem until the deadline at 60000.
    RunUntil(59900);
    EXPECT_EQ(window.notice, "Please insert USB Modem");
    EXPECT_EQ(tool.starts, 0);
    RunUntil(60000);
    EXPECT_EQ(window.notice, "Please install drivers manually.");
    EXPECT_EQ(window.guideOpened, 1);
}

TEST_F(DriverWatchTest, AToolThatFailsToStartOrEndsWithoutDriversLeadsToTheManualRoute)
{
    for (const bool startFails : {true, false}) {
        SCOPED_TRACE(startFails ? "fails to start" : "ends without drivers");
        window = FakeWindow();
        devices = FakeDevices();
        tool = FakeTool();
        tool.startFails = startFails;
        StartWatch();
        devices.PlugInWithoutDrivers();
        RunUntil(100);
        if (!startFails)
            tool.state = TToolState::Exited;
        // The tool starts at the 100 ms tick. Once it has failed or exited, the watch still waits
        // ToolGraceTicks ticks after that tick: one tick short the notice is unchanged, and at the
        // full count it turns manual.
        RunUntil(100 + (TDriverWatch::ToolGraceTicks - 1) * 100);
        EXPECT_EQ(window.notice, "Installing Drivers...");
        EXPECT_FALSE(window.finishEnabled);
        RunUntil(100 + TDriverWatch::ToolGraceTicks * 100);
        EXPECT_EQ(window.notice, "Please install drivers manually");
        EXPECT_TRUE(window.finishEnabled);
        EXPECT_EQ(window.guideOpened, 1);
        // After going manual the tick stays on and the tool is never started again, so drivers
        // arriving at 200100 still complete the watch.
        EXPECT_TRUE(window.tickDue);
        RunUntil(200000);
        EXPECT_EQ(window.guideOpened, 1);
        EXPECT_EQ(tool.starts, 1);
        devices.DriversInstalled();
        RunUntil(200100);
        EXPECT_EQ(window.notice, "Installation complete");
        ExpectEnded();
    }
}

TEST_F(DriverWatchTest, AModemUnpluggedAgainBeforeItsDriversJustKeepsWaiting)
{
    StartWatch(0, "0407");
    devices.PlugInWithoutDrivers();
    RunUntil(100);
    // With no interface left lacking a driver and still no port, the progress holds where it was
    // and the tick keeps running. The watch neither completes nor ends.
    devices.uninstalled = 0; // pulled out
    const int percent = window.percent;
    RunUntil(5000);
    EXPECT_EQ(window.percent, percent);
    EXPECT_TRUE(window.tickDue);
}

} // namespace
