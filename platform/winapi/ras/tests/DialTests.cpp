/*
 * Drives the RAS dialling functions against the fake pppd and chat scripts and checks what they
 * report. The checks cover the notifier states and the thread that delivers them, a handle's
 * status and statistics, and the list of running connections. They also cover the arguments and
 * private options file pppd receives, and the clean-up after hang-ups, silence, dropped lines and
 * failures. Tests that move time install a FakeClock. Suites built on AnnouncedDial dial first and
 * wait for the fake to announce its process id, so signals and timed waits are driven from a known
 * point.
 */
#include "platform/winapi/kernel/Clock.h"
#include "platform/winapi/ras/SilenceWatch.h"
#include "platform/winapi/ras/tests/DialFixture.h"
#include "tests/support/CommandLines.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Threads are left default because DialEvent::operator== compares only state and error.
const std::vector<DialEvent> ConnectedSequence = {
    {RASCS_OpenPort, 0, {}},      {RASCS_PortOpened, 0, {}}, {RASCS_Authenticate, 0, {}},
    {RASCS_Authenticated, 0, {}}, {RASCS_Connected, 0, {}},
};

// dwSize is set before the call; the result goes to *result and the structure is returned even
// when the call fails.
RASCONNSTATUSA Status(HRASCONN handle, DWORD* result)
{
    RASCONNSTATUSA status{};
    status.dwSize = sizeof status;
    *result = RasGetConnectStatusA(handle, &status);
    return status;
}

RAS_STATS Statistics(HRASCONN handle, DWORD* result)
{
    RAS_STATS statistics{};
    statistics.dwSize = sizeof statistics;
    *result = RasGetConnectionStatistics(handle, &statistics);
    return statistics;
}

// Grow-and-retry with room for one record. On ERROR_BUFFER_TOO_SMALL the call has set count and
// bytes, for example 2 and 2 * sizeof(RASCONNA), and a second call fills a vector of that size.
// The final resize trims to the returned count, so no connections gives an empty vector.
std::vector<RASCONNA> RunningConnections()
{
    std::vector<RASCONNA> records(1);
    records[0].dwSize = sizeof(RASCONNA);
    DWORD bytes = sizeof(RASCONNA);
    DWORD count = 0;
    DWORD result = RasEnumConnectionsA(records.data(), &bytes, &count);
    if (result == ERROR_BUFFER_TOO_SMALL) {
        EXPECT_EQ(bytes, count * sizeof(RASCONNA));
        records.resize(count);
        records[0].dwSize = sizeof(RASCONNA);
        result = RasEnumConnectionsA(records.data(), &bytes, &count);
    }
    EXPECT_EQ(result, 0u);
    records.resize(count);
    return records;
}

TEST_F(DialTest, ASuccessfulDialReportsTheStatesInOrderFromTheServiceThread)
{
    const auto handle = DialModem();
    // Waiting for Connected first means the whole sequence is recorded before Events is read.
    ASSERT_TRUE(DialRecorder::Instance().WaitForEvent(RASCS_Connected, 0));
    const auto events = DialRecorder::Instance().Events();
    EXPECT_EQ(events, ConnectedSequence);
    // No event may come from the test's thread, so the notifier is called asynchronously.
    for (const auto& event : events)
        EXPECT_NE(event.thread, std::this_thread::get_id());
    EXPECT_EQ(FakePppdFile("dialled"), "#777");

    DWORD result = 0;
    const auto status = Status(handle, &result);
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(status.rasconnstate, RASCS_Connected);
    EXPECT_EQ(status.dwError, 0u);
    EXPECT_STREQ(status.szDeviceType, "modem");
    EXPECT_STREQ(status.szDeviceName, "Test Modem");

    const auto running = RunningConnections();
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0].hrasconn, handle);
    EXPECT_STREQ(running[0].szEntryName, "USB MODEM");
}

TEST_F(DialTest, PppdGetsThePortAndLineSettingsAndTheCredentialsOnlyInAPrivateFile)
{
    // The suffixes are markers searched for in every process's command line; the password holds a
    // quote, a backslash and a space to test quoting.
    const std::string userName = "plum-4Hv8T";
    const std::string password = "pa\"ss\\w rd-7Q2xZ";
    HRASCONN handle = nullptr;
    ASSERT_EQ(Dial("USB MODEM", "#777", userName, password, &handle), 0u);
    ASSERT_TRUE(DialRecorder::Instance().WaitForEvent(RASCS_Connected, 0));
    const pid_t pid = FakePppdPid();
    // The kernel runs the fake through /bin/sh, so its command line starts with the shell.
    const auto arguments = CommandLine(pid);
    // The argument after the script path must be the mapped device path, not COM7.
    EXPECT_EQ(ArgumentAfter(arguments, (m_dir / "bin/fake-pppd").string()), m_devicePath);
    for (const std::string expected : {"115200", "crtscts", "nodetach"})
        EXPECT_NE(std::find(arguments.begin(), arguments.end(), expected), arguments.end()) << expected;
    // No user option appears; the credentials live only in the options file.
    EXPECT_EQ(std::find(arguments.begin(), arguments.end(), "user"), arguments.end());
    EXPECT_EQ(ArgumentAfter(arguments, "logfd"), "2");
    EXPECT_FALSE(AnyCommandLineHolds("4Hv8T"));
    EXPECT_FALSE(AnyCommandLineHolds("7Q2xZ"));

    // The options file must be mode 0600, owned by the effective user, inside a folder of mode
    // 0700.
    const auto optionsFile = ArgumentAfter(arguments, "file");
    struct stat info {};
    ASSERT_EQ(stat(optionsFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_uid, geteuid());
    ASSERT_EQ(stat(fs::path(optionsFile).parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::ifstream in(optionsFile);
    std::stringstream text;
    text << in.rdbuf();
    // Inside double quotes, a quote and a backslash are each escaped with a backslash: pa"ss\w
    // becomes pa\"ss\\w.
    EXPECT_EQ(text.str(), "user \"plum-4Hv8T\"\npassword \"pa\\\"ss\\\\w rd-7Q2xZ\"\n");

    // Hanging up deletes the options file and leaves the temporary folder empty.
    ASSERT_EQ(RasHangUpA(handle), 0u);
    EXPECT_FALSE(fs::exists(optionsFile));
    EXPECT_TRUE(fs::is_empty(m_dir / "tmp"));
}

TEST_F(DialTest, StatisticsFollowTheInterfaceCountersAndTheClock)
{
    // The FakeClock is in place before the dial, so the duration starts at 0 and moves only when
    // the test advances it.
    FakeClock clock;
    WriteCounters("ppp0", 1000, 5000);
    const auto handle = DialModem();
    ASSERT_TRUE(DialRecorder::Instance().WaitForEvent(RASCS_Connected, 0));

    DWORD result = 1;
    auto statistics = Statistics(handle, &result);
    ASSERT_EQ(result, 0u);
    EXPECT_EQ(statistics.dwBytesXmited, 1000u);
    EXPECT_EQ(statistics.dwBytesRcved, 5000u);
    EXPECT_EQ(statistics.dwConnectDuration, 0u);

    // 3,725,000 is one hour, two minutes and five seconds in milliseconds, reported unchanged as
    // the duration.
    clock.Advance(3'725'000);
    // The counters are read again at each call, so the new values show without a new dial.
    WriteCounters("ppp0", 2500, (std::uint64_t{1} << 32) + 9000);
    statistics = Statistics(handle, &result);
    ASSERT_EQ(result, 0u);
    EXPECT_EQ(statistics.dwBytesXmited, 2500u);
    EXPECT_EQ(statistics.dwBytesRcved, 9000u); // the 32-bit field wraps
    EXPECT_EQ(statistics.dwConnectDuration, 3'725'000u);
    EXPECT_EQ(statistics.dwSize, sizeof(RAS_STATS));
}

TEST_F(DialTest, HangUpEndsAndReapsPppdAndStopsTheNotifications)
{
    const auto handle = DialModem();
    ASSERT_TRUE(DialRecorder::Instance().WaitForEvent(RASCS_Connected, 0));
    const pid_t pid = FakePppdPid();
    ASSERT_FALSE(ProcessIsGone(pid));

    // Returning from RasHangUpA means pppd is already reaped, and the hang-up adds no event to the
    // connected sequence.
    EXPECT_EQ(RasHangUpA(handle), 0u);
    EXPECT_TRUE(ProcessIsGone(pid));
    EXPECT_EQ(DialRecorder::Instance().Events().size(), ConnectedSequence.size());

    DWORD result = 0;
    (void)Status(handle, &result);
    // The handle is forgotten after hang-up, so status, statistics and a second hang-up all answer
    // ERROR_INVALID_HANDLE.
    EXPECT_EQ(result, ERROR_INVALID_HANDLE);
    (void)Statistics(handle, &result);
    EXPECT_EQ(result, ERROR_INVALID_HANDLE);
    EXPECT_EQ(RasHangUpA(handle), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(RunningConnections().empty());
}

// A dial of a row's scenario on a clock the test moves, made before the test's own steps once the
// fake pppd has announced itself.
template <class Row>
class AnnouncedDial : public DialTest, public ::testing::WithParamInterface<Row> {
protected:
    // SetUp rather than the constructor, so ASSERT_GT can stop the test; m_clock is already
    // constructed here, so the dial runs on the fake clock.
    void SetUp() override
    {
        m_pid = DialAnnounced(this->GetParam().scenario, &m_handle);
        ASSERT_GT(m_pid, 0);
    }

    FakeClock m_clock;
    HRASCONN m_handle = nullptr;
    pid_t m_pid = 0;
};

// A hang-up of a pppd that ignores SIGTERM: connected, or still dialling and silent (the user's
// cancel), when the only other timed wait is the silence watch's.
struct StubbornHangUp {
    const char* name;
    const char* scenario;
    // Every event expected for the row; the hang-up adds none.
    std::vector<DialEvent> reported;
    // Timed waits on the clock besides the hang-up's own grace wait: 1 when a dial still in
    // progress also has its silence watch waiting.
    std::size_t otherTimedWaits;
};

class DialHangUp : public AnnouncedDial<StubbornHangUp> {};

TEST_P(DialHangUp, KillsAPppdThatIgnoresSigtermAfterTheGracePeriod)
{
    const auto& row = GetParam();
    ASSERT_TRUE(DialRecorder::Instance().WaitFor([&](const auto& events) { return events == row.reported; }));

    // The hang-up runs on its own thread because it blocks on the fake clock until the test
    // advances it.
    std::thread hangUp([&] { EXPECT_EQ(RasHangUpA(m_handle), 0u); });
    // SIGTERM has been sent once the hang-up waits out its grace period.
    m_clock.AwaitTimedWaiters(row.otherTimedWaits + 1);
    // The fake has survived SIGTERM so far.
    EXPECT_FALSE(ProcessIsGone(m_pid));
    // Moving past PppdTerminateGrace ends the grace wait, after which the hang-up kills and reaps
    // pppd before returning.
    m_clock.Advance(PppdTerminateGrace.count());
    hangUp.join();
    EXPECT_TRUE(ProcessIsGone(m_pid));
    EXPECT_EQ(DialRecorder::Instance().Events(), row.reported);
    EXPECT_TRUE(RunningConnections().empty());
    EXPECT_TRUE(fs::is_empty(m_dir / "tmp"));
}

// Connected: the stubborn fake has connected and nothing else waits. DiallingInSilence: the mute
// fake is still at OpenPort, so the silence watch is one more timed waiter.
INSTANTIATE_TEST_SUITE_P(Dial, DialHangUp,
                         ::testing::Values(StubbornHangUp{"Connected", "stubborn", ConnectedSequence, 0},
                                           StubbornHangUp{"DiallingInSilence", "mute", {{RASCS_OpenPort, 0, {}}}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A dial whose pppd says nothing: how the fake takes SIGTERM, how far the clock moves, and
// whether the fake ended at SIGTERM itself (not killed).
struct SilentDial {
    const char* name;
    const char* scenario;
    // How far the test moves the clock: DialSilenceLimit when the fake ends at SIGTERM, plus
    // PppdTerminateGrace when it must be killed.
    std::chrono::milliseconds silence;
    bool endedAtSigterm;
};

class DialSilence : public AnnouncedDial<SilentDial> {};

TEST_P(DialSilence, EndsTheDialWithItsReason)
{
    const auto& row = GetParam();
    // One advance covers the silence limit and, for the mute fake, the grace period before the
    // kill.
    m_clock.Advance(static_cast<std::uint64_t>(row.silence.count()));
    ASSERT_TRUE(DialRecorder::Instance().WaitForEnd());
    // Silence shows as a second OpenPort event carrying ERROR_SERVER_NOT_RESPONDING.
    const std::vector<DialEvent> expected = {{RASCS_OpenPort, 0, {}},
                                             {RASCS_OpenPort, ERROR_SERVER_NOT_RESPONDING, {}}};
    EXPECT_EQ(DialRecorder::Instance().Events(), expected);
    EXPECT_TRUE(ProcessIsGone(m_pid));
    // The fake leaves a terminated file only when it handles SIGTERM itself.
    EXPECT_EQ(fs::exists(m_dir / "terminated"), row.endedAtSigterm);
    EXPECT_NE(ErrorText(ERROR_SERVER_NOT_RESPONDING).find("stopped answering"), std::string::npos);

    DWORD result = 1;
    // The ended dial's handle still answers status, with the silence error kept in dwError.
    const auto status = Status(m_handle, &result);
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(status.dwError, ERROR_SERVER_NOT_RESPONDING);
    EXPECT_TRUE(RunningConnections().empty());
    EXPECT_TRUE(fs::is_empty(m_dir / "tmp"));
}

INSTANTIATE_TEST_SUITE_P(Dial, DialSilence,
                         ::testing::Values(SilentDial{"PppdEndsAtSigterm", "quiet", DialSilenceLimit, true},
                                           SilentDial{"PppdIgnoresSigterm", "mute",
                                                      DialSilenceLimit + PppdTerminateGrace, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialTest, ADroppedLineReportsDisconnectedAndStatusKeepsTheError)
{
    FakeClock clock;
    const auto handle = DialModem();
    ASSERT_TRUE(DialRecorder::Instance().WaitForEvent(RASCS_Connected, 0));
    const pid_t pid = FakePppdPid();
    // A link that is up may stay silent: no watch ends it.
    clock.Advance(static_cast<std::uint64_t>((DialSilenceLimit + PppdTerminateGrace).count()));
    // Creating the drop file makes the fake end the link.
    m_dir.WriteFile("drop", "");
    ASSERT_TRUE(DialRecorder::Instance().WaitForEnd());
    auto expected = ConnectedSequence;
    expected.push_back({RASCS_Disconnected, 0, {}});
    EXPECT_EQ(DialRecorder::Instance().Events(), expected);
    EXPECT_TRUE(ProcessIsGone(pid));

    DWORD result = 1;
    const auto status = Status(handle, &result);
    EXPECT_EQ(result, 0u);
    // The status keeps ERROR_PORT_DISCONNECTED although the Disconnected event carried error 0,
    // and statistics need a live link, so they answer ERROR_NO_CONNECTION.
    EXPECT_EQ(status.rasconnstate, RASCS_Disconnected);
    EXPECT_EQ(status.dwError, ERROR_PORT_DISCONNECTED);
    (void)Statistics(handle, &result);
    EXPECT_EQ(result, ERROR_NO_CONNECTION);
    EXPECT_TRUE(RunningConnections().empty());
    // Only a hang-up releases the handle; the second one finds it gone.
    EXPECT_EQ(RasHangUpA(handle), 0u);
    EXPECT_EQ(RasHangUpA(handle), ERROR_INVALID_HANDLE);
}

// Each failing dial: how to set it up, the state it fails in and the error it reports.
struct FailureCase {
    const char* name;
    // The environment variable set to value, or Port, which rewrites the entry with value as its
    // port.
    const char* variable;
    const char* value;
    RASCONNSTATE state;
    DWORD error;
};

class DialFailure : public DialTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DialFailure, IsReportedOnceWithItsCodeAndLeftInTheStatus)
{
    const auto& failure = GetParam();
    if (std::string(failure.variable) == "Port")
        WritePhonebook(Entry("USB MODEM", failure.value));
    else
        m_env.Set(failure.variable, failure.value);
    const auto handle = DialModem();
    ASSERT_TRUE(DialRecorder::Instance().WaitForEnd());
    const auto events = DialRecorder::Instance().Events();
    ASSERT_FALSE(events.empty());
    // A busy line gives OpenPort, PortOpened, then PortOpened with ERROR_LINE_BUSY, so the prefix
    // is the first two connected states.
    EXPECT_EQ(events.back(), (DialEvent{failure.state, failure.error, {}}));
    // The states before the failure, in order, and nothing after it.
    std::vector<DialEvent> expected(ConnectedSequence.begin(), ConnectedSequence.begin() + (events.size() - 1));
    EXPECT_EQ(std::vector<DialEvent>(events.begin(), events.end() - 1), expected);
    EXPECT_FALSE(ErrorText(failure.error).empty());

    DWORD result = 1;
    const auto status = Status(handle, &result);
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(status.rasconnstate, RASCS_Disconnected);
    EXPECT_EQ(status.dwError, failure.error);
    EXPECT_TRUE(RunningConnections().empty());
    EXPECT_TRUE(fs::is_empty(m_dir / "tmp"));
}

// Each row fails at a different step: a fake scenario, a chat result, a pppd path that does not
// exist, or a port with no mapping (only COM7 is mapped).
INSTANTIATE_TEST_SUITE_P(
    Dial, DialFailure,
    ::testing::Values(
        FailureCase{"AuthenticationFails", "FAKE_PPPD_SCENARIO", "auth-fail", RASCS_Authenticate,
                    ERROR_AUTHENTICATION_FAILURE},
        FailureCase{"LineBusy", "FAKE_CHAT_RESULT", "BUSY", RASCS_PortOpened, ERROR_LINE_BUSY},
        FailureCase{"NoAnswer", "FAKE_CHAT_RESULT", "NO ANSWER", RASCS_PortOpened, ERROR_NO_ANSWER},
        FailureCase{"NoKernelPpp", "FAKE_PPPD_SCENARIO", "no-kernel", RASCS_OpenPort, ERROR_DEVICE_DOES_NOT_EXIST},
        FailureCase{"PppdMissing", "MODEM_PPPD", "/nonexistent/pppd", RASCS_OpenPort, ERROR_RASMAN_CANNOT_INITIALIZE},
        FailureCase{"PortMissing", "Port", "COM9", RASCS_OpenPort, ERROR_PORT_NOT_FOUND}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialTest, TheTextsOfTheCommonFailuresSayWhatHappened)
{
    EXPECT_EQ(ErrorText(ERROR_AUTHENTICATION_FAILURE), "The user name or password was not accepted.");
    EXPECT_EQ(ErrorText(ERROR_NO_ANSWER), "The remote computer did not answer.");
    EXPECT_NE(ErrorText(ERROR_RASMAN_CANNOT_INITIALIZE).find("pppd"), std::string::npos);
    EXPECT_NE(ErrorText(ERROR_DEVICE_DOES_NOT_EXIST).find("kernel"), std::string::npos);

    // An 8-byte buffer cannot hold the no-answer text, a null buffer is refused, and 12345 is not
    // a known code.
    char text[8] = "x";
    EXPECT_EQ(RasGetErrorStringA(ERROR_NO_ANSWER, text, sizeof text), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(RasGetErrorStringA(ERROR_NO_ANSWER, nullptr, 256), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RasGetErrorStringA(12345, text, sizeof text), ERROR_INVALID_PARAMETER);
}

TEST_F(DialTest, RefusedDialsNeverCallTheNotifier)
{
    HRASCONN handle = nullptr;
    // Names match without regard to case but must match whole, so a suffix or quotes find no
    // entry.
    EXPECT_EQ(Dial("usb modem x", "#777", "plum", "plum", &handle), ERROR_CANNOT_FIND_PHONEBOOK_ENTRY);
    EXPECT_EQ(Dial("'''", "#777", "plum", "plum", &handle), ERROR_CANNOT_FIND_PHONEBOOK_ENTRY);
    // A semicolon, quotes, an empty number when the entry has none, and a line break in the
    // password are all refused before any notification.
    EXPECT_EQ(Dial("USB MODEM", "#777;ATZ", "plum", "plum", &handle), ERROR_BAD_STRING);
    EXPECT_EQ(Dial("USB MODEM", "#777'$(reboot)", "plum", "plum", &handle), ERROR_BAD_STRING);
    EXPECT_EQ(Dial("USB MODEM", "", "plum", "plum", &handle), ERROR_BAD_STRING);
    EXPECT_EQ(Dial("USB MODEM", "#777", "plum", "pl\num", &handle), ERROR_BAD_STRING);

    RASDIALPARAMSA params{};
    // Structure checks: a wrong dwSize, notifier type 1, a null notifier and null parameters.
    params.dwSize = sizeof params - 1;
    const auto notifier = reinterpret_cast<LPVOID>(&DialRecorder::Notifier);
    EXPECT_EQ(RasDialA(nullptr, nullptr, &params, 0, notifier, &handle), ERROR_INVALID_SIZE);
    params.dwSize = sizeof params;
    EXPECT_EQ(RasDialA(nullptr, nullptr, &params, 1, notifier, &handle), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RasDialA(nullptr, nullptr, &params, 0, nullptr, &handle), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RasDialA(nullptr, nullptr, nullptr, 0, notifier, &handle), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(DialRecorder::Instance().Events().empty());
}

TEST_F(DialTest, NumbersWrittenWithSeparatorsAreDialledAsDigits)
{
    // Spaces, hyphens, parentheses and dots are dropped while commas stay. The caller's number
    // wins over the entry's, and the entry's is used when the caller's is empty, so "*99 #" dials
    // "*99#".
    const struct {
        const char* entryNumber;
        const char* callerNumber;
        const char* dialled;
    } cases[] = {
        {"#777", "1-800 555 0100", "18005550100"},
        {"#777", "+1 (800) 555.0100", "+18005550100"},
        {"#777", "(#777)", "#777"},
        {"*99 #", "", "*99#"},
        {"1-800-555-0100,,1", "", "18005550100,,1"},
    };
    for (const auto& c : cases) {
        // A minimal entry with only Port and PhoneNumber is written for each case; hanging up and
        // clearing keeps the next WaitForEvent to its own dial.
        WritePhonebook(std::string("[USB MODEM]\r\nPort=COM7\r\nPhoneNumber=") + c.entryNumber + "\r\n");
        HRASCONN handle = nullptr;
        ASSERT_EQ(Dial("USB MODEM", c.callerNumber, "plum", "plum", &handle), 0u) << c.callerNumber << c.entryNumber;
        ASSERT_TRUE(DialRecorder::Instance().WaitForEvent(RASCS_Connected, 0));
        EXPECT_EQ(FakePppdFile("dialled"), c.dialled);
        ASSERT_EQ(RasHangUpA(handle), 0u);
        DialRecorder::Instance().Clear();
    }
    // Separators alone are no number, and other punctuation is not dropped.
    HRASCONN handle = nullptr;
    // A slash is not a separator, so it is refused rather than dropped.
    EXPECT_EQ(Dial("USB MODEM", " - ", "plum", "plum", &handle), ERROR_BAD_STRING);
    EXPECT_EQ(Dial("USB MODEM", "555/0100", "plum", "plum", &handle), ERROR_BAD_STRING);
}

TEST_F(DialTest, TheEntrysNumberIsDialledWhenTheCallerGivesNone)
{
    WritePhonebook("[USB MODEM]\r\nPort=COM7\r\nPhoneNumber=*99#\r\n");
    HRASCONN handle = nullptr;
    // The lower-case name still finds USB MODEM, and with an empty user name no user value reaches
    // pppd.
    ASSERT_EQ(Dial("usb modem", "", "", "", &handle), 0u);
    ASSERT_TRUE(DialRecorder::Instance().WaitForEvent(RASCS_Connected, 0));
    EXPECT_EQ(FakePppdFile("dialled"), "*99#");
    EXPECT_EQ(ArgumentAfter(CommandLine(FakePppdPid()), "user"), "");
}

TEST_F(DialTest, UnknownHandlesFailWithInvalidHandle)
{
    // A value RasDialA never returned.
    const auto madeUp = reinterpret_cast<HRASCONN>(0x7777);
    DWORD result = 0;
    EXPECT_EQ(RasHangUpA(madeUp), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RasHangUpA(nullptr), ERROR_INVALID_HANDLE);
    (void)Status(madeUp, &result);
    EXPECT_EQ(result, ERROR_INVALID_HANDLE);
    (void)Statistics(madeUp, &result);
    EXPECT_EQ(result, ERROR_INVALID_HANDLE);

    RASCONNSTATUSA status{};
    // Size is checked before the handle: dwSize 1, or a statistics structure left at dwSize 0,
    // gives ERROR_INVALID_SIZE even for an unknown handle.
    status.dwSize = 1;
    EXPECT_EQ(RasGetConnectStatusA(madeUp, &status), ERROR_INVALID_SIZE);
    RAS_STATS statistics{};
    EXPECT_EQ(RasGetConnectionStatistics(madeUp, &statistics), ERROR_INVALID_SIZE);
}

TEST_F(DialTest, TwoConnectionsAreEnumeratedWithTheGrowAndRetryProtocol)
{
    // The second entry names the device path directly instead of a COM port.
    WritePhonebook(Entry("USB MODEM", "COM7") + Entry("OTHER", m_devicePath));
    const auto first = DialModem();
    ASSERT_TRUE(DialRecorder::Instance().WaitForEvent(RASCS_Connected, 0));
    // Cleared so the second wait cannot be met by the first dial's Connected.
    DialRecorder::Instance().Clear();
    HRASCONN second = nullptr;
    ASSERT_EQ(Dial("OTHER", "#777", "", "", &second), 0u);
    ASSERT_TRUE(DialRecorder::Instance().WaitForEvent(RASCS_Connected, 0));

    RASCONNA one{};
    one.dwSize = sizeof one;
    DWORD bytes = sizeof one;
    DWORD count = 0;
    // With room for one record and two running, the call reports both the count and the bytes
    // needed.
    EXPECT_EQ(RasEnumConnectionsA(&one, &bytes, &count), ERROR_BUFFER_TOO_SMALL);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(bytes, 2 * sizeof(RASCONNA));

    const auto running = RunningConnections();
    ASSERT_EQ(running.size(), 2u);
    // Connections are listed in dial order, and every record gets dwSize, not only the first.
    EXPECT_EQ(running[0].hrasconn, first);
    EXPECT_STREQ(running[0].szEntryName, "USB MODEM");
    EXPECT_EQ(running[1].hrasconn, second);
    EXPECT_STREQ(running[1].szEntryName, "OTHER");
    EXPECT_EQ(running[1].dwSize, sizeof(RASCONNA));
}

} // namespace
