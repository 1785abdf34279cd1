/*
 * Drives TRASConnection against the fake dial-up machine of DialTest. A window on the test thread
 * records each WM_RAS_NOTIFY, together with the error text and the thread current when it was
 * handled. The fixture points RasNotifyWindow at that window and clears both the shared record and
 * the error text. It creates the component lazily, so the component reads whatever phonebook the
 * test wrote first. Pump and PumpUntil run the message loop so that sends from the service's
 * thread get handled.
 */
#include "libs/dialup/RASDail.h"

#include "platform/rtl/Exceptions.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/kernel/Clock.h"
#include "platform/winapi/kernel/Threads.h"
#include "platform/winapi/ras/tests/DialFixture.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/CommandLines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// One WM_RAS_NOTIFY as the window saw it.
struct Notification {
    WPARAM code;
    LPARAM lParam;
    std::string errorText; // RasErrorText while the window handled it
    DWORD thread;
};

std::vector<Notification>& Received()
{
    // A function-local static shared by the window procedure and the tests. The fixture
    // constructor clears it, so each test starts with nothing recorded.
    static std::vector<Notification> received;
    return received;
}

LRESULT RecordingWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_RAS_NOTIFY) {
        // RasErrorText is read while the message is handled, so a test can check the text that was
        // set before the error was sent, not only the text left afterwards.
        Received().push_back({wParam, lParam, RasErrorText(), GetCurrentThreadId()});
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

constexpr const char* RecordingClass = "RasNotifyRecorder";

void RegisterRecordingClass()
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = RecordingWindowProc;
    windowClass.lpszClassName = RecordingClass;
    (void)RegisterClassA(&windowClass);
}

std::vector<WPARAM> ReceivedCodes()
{
    std::vector<WPARAM> codes;
    for (const auto& notification : Received())
        codes.push_back(notification.code);
    return codes;
}

// Returns false on an empty record, so a wait that checks it before any message arrives does not
// end early.
bool LastCodeIs(WPARAM code) { return !Received().empty() && Received().back().code == code; }

// The message Connect raised, or "" when it raised nothing.
std::string RefusalOf(TRASConnection& connection)
{
    // Only Exception is caught, so any other exception type passes through and fails the test.
    try {
        connection.Connect();
    } catch (const Exception& error) {
        return error.Message();
    }
    return "";
}

// The fake dial-up machine of the service's own tests, plus a window on this (the GUI) thread
// that receives the notifications.
class RasConnectionTest : public DialTest {
protected:
    RasConnectionTest()
    {
        (void)SelectHeadlessDisplay();
        RegisterRecordingClass();
        m_window =
            CreateWindowExA(0, RecordingClass, "dial-up", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(m_window, nullptr);
        // The component and the dial callback read RasNotifyWindow at each send, so from here on
        // every notification reaches this window.
        RasNotifyWindow = m_window;
        SetRasErrorText("");
        Received().clear();
    }

    ~RasConnectionTest() override
    {
        // The hang-up comes first. Then RasNotifyWindow is cleared, and Pump handles whatever is
        // still queued before the window is destroyed.
        if (m_component)
            m_component->Disconnect();
        RasNotifyWindow = nullptr;
        Pump();
        (void)DestroyWindow(m_window);
    }

    // The component, created on first use so that it reads the phonebook the test wrote.
    TRASConnection& Component()
    {
        if (!m_component)
            m_component = std::make_unique<TRASConnection>(m_window);
        return *m_component;
    }

    // Handles what has arrived, without waiting.
    static void Pump()
    {
        MSG msg;
        // PeekMessageA with PM_REMOVE returns at once when the queue is empty, so Pump never
        // blocks.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            (void)DispatchMessageA(&msg);
    }

    // Runs the message loop until `done` holds, generously long.
    template <class Condition>
    static bool PumpUntil(Condition done)
    {
        // The condition is tested after each pump. Between rounds the thread waits up to 100 ms
        // for any input, so a sent notification wakes it. After 30 seconds it returns false and
        // the caller's assertion fails.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            Pump();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            (void)MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        }
    }

    static bool PumpUntilDialEnds()
    {
        return PumpUntil([] {
            // A dial ends at Connected, at Disconnected, or at an error code, which the header
            // places at 600 and above.
            return LastCodeIs(RASCS_Connected) || LastCodeIs(RASCS_Disconnected) ||
                   (!Received().empty() && Received().back().code >= 600);
        });
    }

    // The application's order of calls for a dial.
    void DialThroughComponent(const std::string& number, const std::string& userName, const std::string& password)
    {
        auto& connection = Component();
        (void)connection.RefreshEntries();
        // Refreshing first matters, because SetEntryName only accepts names that are in the
        // current list.
        connection.SetEntryName("USB MODEM");
        connection.SetPhoneNumber(number);
        connection.SetUserName(userName);
        connection.SetPassword(password);
        connection.Connect();
    }

    // A fatal assertion inside a helper only returns from the helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void ConnectModem()
    {
        DialThroughComponent("#777", "plum", "plum");
        ASSERT_TRUE(PumpUntilDialEnds());
        ASSERT_TRUE(LastCodeIs(RASCS_Connected));
    }

    HWND m_window = nullptr;
    std::unique_ptr<TRASConnection> m_component;
};

TEST_F(RasConnectionTest, ADialReportsEveryStateInOrderToTheWindowOnTheGuiThread)
{
    ASSERT_NO_FATAL_FAILURE(ConnectModem());
    // The fake machine's path for a good dial: these five states, in this exact order and nothing
    // else.
    EXPECT_EQ(ReceivedCodes(), (std::vector<WPARAM>{RASCS_OpenPort, RASCS_PortOpened, RASCS_Authenticate,
                                                    RASCS_Authenticated, RASCS_Connected}));
    for (const auto& notification : Received()) {
        // Each send from the service's thread is handled on this thread, the one that owns the
        // window.
        EXPECT_EQ(notification.thread, GetCurrentThreadId());
        EXPECT_EQ(notification.lParam, 0);
    }
    EXPECT_EQ(FakePppdFile("dialled"), "#777");

    // A healthy connection gives the status check nothing to report.
    Component().CheckStatus();
    // Still five, because CheckStatus sent nothing for a connection without an error.
    EXPECT_EQ(Received().size(), 5u);
}

TEST_F(RasConnectionTest, StatisticsFollowTheInterfaceCountersAndTheConnectionTime)
{
    // No dial has set the handle yet, so the statistics read fails.
    EXPECT_FALSE(Component().UpdateStatistics()); // nothing dialled yet
    WriteCounters("ppp0", 1000, 5000);
    ASSERT_NO_FATAL_FAILURE(ConnectModem());
    auto& connection = Component();
    ASSERT_TRUE(connection.UpdateStatistics());
    // The counters written for ppp0 before the dial are what the statistics report: 1000 sent and
    // 5000 received.
    EXPECT_EQ(connection.BytesSent(), 1000u);
    EXPECT_EQ(connection.BytesReceived(), 5000u);

    WriteCounters("ppp0", 2500, 9000);
    ASSERT_TRUE(connection.UpdateStatistics());
    EXPECT_EQ(connection.BytesSent(), 2500u);
    EXPECT_EQ(connection.BytesReceived(), 9000u);

    {
        // A clock that starts where the real one is now, so the connection's start lies behind it.
        FakeClock clock(GetTickCount64());
        ASSERT_TRUE(connection.UpdateStatistics());
        const DWORD before = connection.ConnectDuration();
        clock.Advance(61'000);
        ASSERT_TRUE(connection.UpdateStatistics());
        // Advancing 61 000 ms adds exactly 61 000 to ConnectDuration; for example, 1 500 becomes
        // 62 500.
        EXPECT_EQ(connection.ConnectDuration(), before + 61'000);
    }

    // After the hang-up the last figures stay.
    connection.Disconnect();
    // After Disconnect the handle is null, so the read fails and BytesSent keeps 2500 from the
    // last good read.
    EXPECT_FALSE(connection.UpdateStatistics());
    EXPECT_EQ(connection.BytesSent(), 2500u);
}

TEST_F(RasConnectionTest, HangUpEndsPppdAndEveryLaterStatusCheckReportsDisconnected)
{
    ASSERT_NO_FATAL_FAILURE(ConnectModem());
    const pid_t pid = FakePppdPid();
    ASSERT_FALSE(ProcessIsGone(pid));

    auto& connection = Component();
    connection.Disconnect();
    // Hanging up ends the fake pppd process at once, so no active connection is left to adopt.
    EXPECT_TRUE(ProcessIsGone(pid));
    EXPECT_FALSE(connection.FindActiveConnection());

    // Sent within the GUI thread: handled before CheckStatus returns.
    Received().clear();
    connection.CheckStatus();
    connection.CheckStatus();
    // Both checks run with the cleared handle and each one reports Disconnected. SendMessageA
    // handles each inside the call, so no Pump is needed.
    EXPECT_EQ(ReceivedCodes(), (std::vector<WPARAM>{RASCS_Disconnected, RASCS_Disconnected}));
}

TEST_F(RasConnectionTest, ACheckBeforeAnyDialReportsDisconnected)
{
    Component().CheckStatus();
    // Before any dial the handle is null, and the status query treats it as invalid.
    EXPECT_EQ(ReceivedCodes(), std::vector<WPARAM>{RASCS_Disconnected});
}

TEST_F(RasConnectionTest, AuthenticationFailureReachesTheWindowWithItsText)
{
    // In this scenario the states stop after RASCS_Authenticate and the authentication error
    // follows.
    m_env.Set("FAKE_PPPD_SCENARIO", "auth-fail");
    DialThroughComponent("#777", "plum", "wrong");
    ASSERT_TRUE(PumpUntilDialEnds());
    EXPECT_EQ(ReceivedCodes(), (std::vector<WPARAM>{RASCS_OpenPort, RASCS_PortOpened, RASCS_Authenticate,
                                                    ERROR_AUTHENTICATION_FAILURE}));
    const auto text = RasErrorString(ERROR_AUTHENTICATION_FAILURE);
    EXPECT_FALSE(text.empty());
    // The text the window saw equals the service's text for the code, which shows the callback set
    // it before sending.
    EXPECT_EQ(Received().back().errorText, text);
    EXPECT_EQ(RasErrorText(), text);
}

TEST_F(RasConnectionTest, AStatusCheckAfterADroppedLineReportsTheErrorWithItsOwnText)
{
    ASSERT_NO_FATAL_FAILURE(ConnectModem());
    // This stale text must be replaced by the dropped line's own text.
    SetRasErrorText("an older error");
    m_dir.WriteFile("drop", "");
    // Writing the drop file ends the line; the test waits until the callback reports
    // RASCS_Disconnected.
    ASSERT_TRUE(PumpUntil([] { return LastCodeIs(RASCS_Disconnected); }));

    auto& connection = Component();
    connection.CheckStatus();
    // The handle is still held, so the status query succeeds with dwError set, and the error goes
    // out with its own text.
    ASSERT_TRUE(LastCodeIs(ERROR_PORT_DISCONNECTED));
    EXPECT_EQ(Received().back().errorText, RasErrorString(ERROR_PORT_DISCONNECTED));

    connection.Disconnect();
    connection.CheckStatus();
    // After Disconnect the same check falls to the invalid-handle branch.
    EXPECT_TRUE(LastCodeIs(RASCS_Disconnected));
}

TEST_F(RasConnectionTest, RefusedDialsRaiseTheirMessageAndReportNothing)
{
    auto& connection = Component();
    // An unlisted name selects NoEntryName, which the service cannot find. That code is not a port
    // refusal, so the message is ERR!.
    connection.SetEntryName("NOT IN THE BOOK");
    EXPECT_EQ(RefusalOf(connection), "ERR!");
    EXPECT_EQ(connection.LastDialError(), ERROR_CANNOT_FIND_PHONEBOOK_ENTRY);

    connection.SetEntryName("USB MODEM");
    // This number is refused with ERROR_BAD_STRING, which is also outside the port refusals.
    connection.SetPhoneNumber("#777;ATZ");
    EXPECT_EQ(RefusalOf(connection), "ERR!");
    EXPECT_EQ(connection.LastDialError(), ERROR_BAD_STRING);

    Pump();
    // Refused dials send nothing to the window and leave no connection to adopt.
    EXPECT_TRUE(Received().empty());
    EXPECT_FALSE(connection.FindActiveConnection());
}

TEST(RasRefusalMessage, PortAndLineRefusalsAreErrAndAllOthersErrBang)
{
    // The first list is exactly the eleven port and line refusals; the second samples codes
    // outside them.
    for (const DWORD code : {602u, 605u, 633u, 638u, 645u, 650u, 718u, 720u, 734u, 738u, 797u})
        EXPECT_EQ(RasRefusalMessage(code), "ERR") << code;
    for (const DWORD code : {600u, 623u, 637u, 676u, 677u, 678u, 679u, 680u, 691u, 692u, 719u, 798u})
        EXPECT_EQ(RasRefusalMessage(code), "ERR!") << code;
}

TEST_F(RasConnectionTest, TheEntryEnumeratedLastIsSelectedAndOnlyAnExactNameSelectsAnother)
{
    // The phonebook is written before Component() first runs, so the constructor's refresh reads
    // all three entries.
    WritePhonebook(Entry("First", "COM7") + Entry("Second", "COM7") + Entry("Third", "COM7"));
    auto& connection = Component();
    // The constructor has already selected the entry enumerated last.
    EXPECT_EQ(connection.GetEntryName(), "Third");
    const auto& entries = connection.RefreshEntries();
    ASSERT_EQ(entries.Count(), 3);
    EXPECT_EQ(entries.Strings(0), "Third");
    EXPECT_EQ(entries.Strings(1), "Second");
    EXPECT_EQ(entries.Strings(2), "First");

    connection.SetEntryName("First");
    EXPECT_EQ(connection.GetEntryName(), "First");
    connection.SetEntryName("first");
    // Letter case counts, and an unknown name also falls back to NoEntryName.
    EXPECT_EQ(connection.GetEntryName(), "'''");
    connection.SetEntryName("Fourth");
    EXPECT_EQ(connection.GetEntryName(), "'''");
    (void)connection.RefreshEntries();
    // Refreshing reselects the first listed name and drops the earlier choice.
    EXPECT_EQ(connection.GetEntryName(), "Third");
}

TEST_F(RasConnectionTest, AnEmptyOrMissingPhonebookLeavesNoEntriesAndNoName)
{
    WritePhonebook("");
    // Constructed directly, so each component reads the phonebook as it is at that moment.
    TRASConnection empty(m_window);
    EXPECT_EQ(empty.RefreshEntries().Count(), 0);
    EXPECT_EQ(empty.GetEntryName(), "'''");

    fs::remove(PhonebookPath());
    TRASConnection missing(m_window);
    EXPECT_EQ(missing.RefreshEntries().Count(), 0);
    // With an empty list, no name can be selected.
    missing.SetEntryName("USB MODEM");
    EXPECT_EQ(missing.GetEntryName(), "'''");
}

TEST_F(RasConnectionTest, LongDialParametersAreCutAndTheCredentialsStayOffEveryCommandLine)
{
    std::string number;
    // Adds ten digits per round until the number is 200 characters long; the dial keeps the first
    // 128.
    while (number.size() < 200)
        number += "0123456789";
    // A six-character marker plus 294 fillers makes 300 characters each, which are cut to 256.
    const std::string userName = "Us-3Wj" + std::string(294, 'n');
    const std::string password = "Pw-9Kq" + std::string(294, 'p');
    DialThroughComponent(number, userName, password);
    ASSERT_TRUE(PumpUntilDialEnds());
    ASSERT_TRUE(LastCodeIs(RASCS_Connected));

    EXPECT_EQ(FakePppdFile("dialled"), number.substr(0, 128));
    const auto arguments = CommandLine(FakePppdPid());
    // The credentials reach the fake pppd only through the file its command line names, and
    // neither marker appears on any command line.
    EXPECT_EQ(ReadWholeFile(ArgumentAfter(arguments, "file")),
              "user \"" + userName.substr(0, 256) + "\"\npassword \"" + password.substr(0, 256) + "\"\n");
    EXPECT_FALSE(AnyCommandLineHolds("Us-3Wj"));
    EXPECT_FALSE(AnyCommandLineHolds("Pw-9Kq"));
}

TEST_F(RasConnectionTest, FindActiveConnectionAdoptsItsEntryWhereverItIsListed)
{
    WritePhonebook(Entry("USB MODEM", "COM7") + Entry("OTHER", m_devicePath));
    // Before any dial, no connection matches.
    EXPECT_FALSE(Component().FindActiveConnection());

    HRASCONN other = nullptr;
    // Dialled directly through the fixture, so OTHER becomes the first active connection.
    ASSERT_EQ(DialTest::Dial("OTHER", "#777", "", "", &other), 0u);
    ASSERT_TRUE(DialRecorder::Instance().WaitForEvent(RASCS_Connected, 0));
    ASSERT_NO_FATAL_FAILURE(ConnectModem());

    // Listed first: "OTHER" was dialled first.
    TRASConnection otherAdopter(m_window);
    otherAdopter.SetEntryName("OTHER");
    ASSERT_TRUE(otherAdopter.FindActiveConnection());
    // Listed second.
    TRASConnection modemAdopter(m_window);
    modemAdopter.SetEntryName("USB MODEM");
    ASSERT_TRUE(modemAdopter.FindActiveConnection());

    // Each adopted its own connection: hanging up one leaves the other.
    modemAdopter.Disconnect();
    // The modem adopter's hang-up ends only its own handle. A new finder sees no modem connection,
    // while OTHER's statistics can still be read.
    TRASConnection finder(m_window);
    finder.SetEntryName("USB MODEM");
    EXPECT_FALSE(finder.FindActiveConnection());
    EXPECT_TRUE(otherAdopter.UpdateStatistics());
}

} // namespace
