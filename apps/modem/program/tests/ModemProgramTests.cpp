// The manager's main window, as the program makes it, against the simulated modem on a
// pseudo-terminal found through the device view: the port watch's own 3-second ticks and delays
// bring the modem up; every wait is bounded and blocks on the window's messages.

#include "DatabaseRows.h"
#include "ModemProgramFixture.h"

#include "apps/modem/app/MainForm.h"
#include "apps/modem/app/ModemSession.h"
#include "apps/modem/app/Welcome.h"
#include "apps/modem/core/MainTimer.h"
#include "apps/modem/core/SmsRecipients.h"
#include "apps/modem/store/DataFolder.h"
#include "apps/modem/store/ModemDatabase.h"

#include "platform/classlib/core/IniFiles.h"
#include "platform/classlib/core/Thread.h"
#include "platform/classlib/core/Timers.h"
#include "platform/classlib/data/ADODB.h"
#include "platform/classlib/data/DBFields.h"
#include "platform/classlib/forms/buttons/ButtonsSpeedButton.h"
#include "platform/classlib/forms/comctrls/ComCtrlsStatusBar.h"
#include "platform/classlib/forms/comctrls/ComCtrlsTabs.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsImage.h"
#include "platform/classlib/forms/extctrls/ExtCtrlsPanel.h"
#include "platform/classlib/forms/stdctrls/StdCtrlsButtons.h"
#include "platform/winapi/comm/Comm.h"
#include "platform/winapi/devices/DeviceSources.h"
#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/kernel/Handles.h"
#include "platform/winapi/kernel/Processes.h"
#include "platform/winapi/kernel/Synch.h"
#include "platform/winapi/user/WinUser.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnwritablePath.h"
#include "tools/fakemodem/lib/FakeModem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <memory>
#include <set>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Port-status texts the waits below compare with PortStatus() by plain equality, so they must
// match the program's wording exactly, stop included.
constexpr const char* Dropped = "Connection dropped.";
constexpr const char* NotResponding = "Modem not responding.";

// The values of `field` in the rows of `query`, in its order.
std::vector<std::string> Column(TADOQuery& query, const char* field)
{
    std::vector<std::string> values;
    // Walks from First to Eof, so the query's cursor ends past the last row; a caller that needs a
    // current row afterwards must place it again. An empty query gives an empty vector.
    for (query.First(); !query.Eof(); query.Next())
        values.push_back(query.FieldByName(field)->AsString());
    return values;
}

// How often the host sent a command beginning with `prefix`, by the modem's transcript (the
// modem's echo is off, so only the host's lines carry commands).
int CountCommands(const std::string& transcript, const std::string& prefix)
{
    int count = 0;
    // Each search restarts one character past the last hit, so every occurrence counts, including
    // those inside longer lines: "AT$QCMGS=" matches each send command whatever number follows it.
    for (std::size_t at = transcript.find(prefix); at != std::string::npos; at = transcript.find(prefix, at + 1))
        ++count;
    return count;
}

// Runs the port watch's tick at the first moment the main window's creation handles messages once
// the watch is on, as a loaded machine does when the watch's first tick falls due during the
// creation's first wait. The tick itself then starts the modem there.
class PortWatchTickInCreation {
public:
    // The background thread starts with the object and queues a tick every 5 ms until one has run;
    // it captures its own copy of the shared state, so closures still queued after this object is
    // destroyed touch live state.
    PortWatchTickInCreation()
        : m_thread([state = m_state](const std::stop_token& stop) {
              // The loop ends when the jthread's destructor requests stop, or as soon as a queued
              // tick has run.
              while (!stop.stop_requested() && !state->ticked) {
                  QueueTick(state);
                  std::this_thread::sleep_for(5ms);
              }
          })
    {
    }

    [[nodiscard]] bool Ticked() const { return m_state->ticked; }

private:
    struct State {
        std::atomic<bool> ticked{false};
    };

    static void QueueTick(const std::shared_ptr<State>& state)
    {
        TThread::Queue([state] {
            // Closures run on the main thread whenever it handles queued calls; until MainForm
            // exists and its TAuto timer is enabled they do nothing, and once a tick has run,
            // every later closure returns here.
            if (state->ticked || !MainForm || !MainForm->TAuto->Enabled())
                return;
            // Set before the handler runs: if the handler handles messages itself and another
            // queued closure runs inside it, that closure sees the flag and returns, so the watch
            // ticks only once.
            state->ticked = true;
            // Calls the timer's handler directly with the timer as sender, as the timer's own
            // firing would.
            MainForm->TAutoTimer(MainForm->TAuto);
        });
    }

    // Declared before m_thread so it is built first: the thread's lambda copies it in m_thread's
    // initializer.
    std::shared_ptr<State> m_state = std::make_shared<State>();
    // Destroyed first, as the last member: its destructor requests stop and joins the thread.
    std::jthread m_thread;
};

class ModemProgramTest : public ModemProgramFixture {
protected:
    // Plugged, started, ready and registered with messages routed: the modem can send.
    void StartReady()
    {
        PlugModem(26);
        StartProgram();
        // Ready and ISignal's tag 4 are waited for together because neither implies the other: a
        // modem plugged with 99 reaches Ready while the tag is still short of 4.
        ASSERT_TRUE(PumpUntil([&] { return PortStatus() == Ready && m_form->ISignal->Tag() == 4; }))
            << PortStatus() << "\n"
            << m_errors << Transcript();
        // Last, because the modem is told to route messages only once the signal is usable; tests
        // that deliver or send messages rely on it being in place.
        AwaitMessageRouting();
    }

    // The manager installed as root installs it system-wide: in a folder the user cannot write,
    // with an empty database and settings. Gives the folder, with its delimiter.
    std::string InstallWhereTheUserCannotWrite()
    {
        // The trailing delimiter lets callers append file names directly, as the settings file
        // name is below.
        const std::string program = (m_dir / "opt/Norra").string() + "/";
        std::filesystem::create_directories(program);
        (void)OpenModemDatabase(program);
        // Only TEL is set, which the installed-folder test later reads back as "#888" to show the
        // settings were copied.
        std::ofstream(program + std::string(ModemSettingsFileName)) << "[SETTING]\nTEL=#888\n";
        m_installed = std::make_unique<UnwritablePath>(program);
        // EXPECT, not ASSERT: gtest's fatal assertions need a function that returns void.
        EXPECT_TRUE(m_installed->Holds());
        // Pointed at only after locking, so the program never sees the folder writable.
        SetProgramFolder(program);
        return program;
    }

    // The modem told to hand new messages to the host.
    void AwaitMessageRouting()
    {
        AwaitModem([&] {
            m_modem->WaitForStatus([](const ModemStatus& status) { return status.messageRouting; }, "messages routed");
        });
    }

    // Keeps the folder unwritable until the fixture is destroyed; null in tests that do not
    // install.
    std::unique_ptr<UnwritablePath> m_installed;
};

TEST_F(ModemProgramTest, TheModemComesUpShowsItsSignalStoresAMessageAndSurvivesAReplug)
{
    PlugModem(26);
    StartProgram();
    EXPECT_EQ(FW, nullptr) << "the splash goes at the end of the main window's creation";
    EXPECT_TRUE(m_form->PM->Visible());
    EXPECT_FALSE(m_form->PS->Visible());

    // Ready and the signal are waited for one after the other, so a failure shows which of the two
    // never came.
    ASSERT_TRUE(PumpUntil([&] { return PortStatus() == Ready; })) << PortStatus() << "\n" << m_errors << Transcript();
    ASSERT_TRUE(PumpUntil([&] { return m_form->ISignal->Tag() == 4; })) << m_form->ISignal->Tag() << "\n"
                                                                        << Transcript();
    AwaitMessageRouting();

    // Counted first, so rows the query already holds do not disturb the check of exactly one more.
    const int before = m_form->QIB->RecordCount();
    m_modem->DeliverSms("5559876", "Hello from the network");
    ASSERT_TRUE(PumpUntil([&] { return m_form->QIB->Active() && m_form->QIB->RecordCount() == before + 1; }))
        << m_errors << Transcript();
    EXPECT_EQ(m_form->ISMS->Tag(), 6) << "the unread-message mark";
    EXPECT_TRUE(m_form->PCSMS->Visible()) << "the SMS boxes are shown";

    m_modem->Unplug();
    // Unplugged without closing the program: the port status turns to Dropped and ISignal's tag
    // falls to 0.
    ASSERT_TRUE(PumpUntil([&] { return PortStatus() == Dropped; })) << PortStatus() << "\n" << Transcript();
    EXPECT_EQ(m_form->ISignal->Tag(), 0);
    // Plugged again into the same running program, which must reopen the port by itself and read
    // the signal afresh.
    m_modem->Plug();
    ASSERT_TRUE(PumpUntil([&] { return PortStatus() == Ready; })) << PortStatus() << "\n" << Transcript();
    ASSERT_TRUE(PumpUntil([&] { return m_form->ISignal->Tag() == 4; })) << "the modem answers again\n" << Transcript();
    // Checked again after the signal wait, so the port did not drop a second time while the modem
    // answered.
    EXPECT_EQ(PortStatus(), Ready) << Transcript();
    EXPECT_TRUE(m_errors.empty()) << m_errors;

    // Last, as a picture takes a while: the window does not handle the modem's answers meanwhile.
    SaveScreenshot("window-modem");
    m_form->BSMS->Click();
    SaveScreenshot("window-sms");
    m_form->BBoxClick(m_form->BBox);
    SaveScreenshot("window-sms-boxes");
    m_form->BCallM->Click();
    SaveScreenshot("window-call");
    m_form->BPBM->Click();
    EXPECT_TRUE(m_form->PP->Visible());
    EXPECT_TRUE(m_form->BPBM->Down()) << "the shown page's button stays down";
    EXPECT_FALSE(m_form->BModem->Down());
    SaveScreenshot("window-phonebook");
}

TEST_F(ModemProgramTest, AModemStartedByAPortWatchTickDuringTheWindowsCreationKeepsAnswering)
{
    PlugModem(26);
    // Built before StartProgram, so its thread is already queuing ticks when the window's creation
    // first handles messages.
    const PortWatchTickInCreation tick;
    StartProgram();
    // Fails the test if the tick never ran during start-up, as then the case under test did not
    // happen.
    ASSERT_TRUE(tick.Ticked());
    ASSERT_TRUE(PumpUntil([&] { return PortStatus() == Ready && m_form->ISignal->Tag() == 4; }))
        << PortStatus() << "\n"
        << m_errors << Transcript();
    // Exactly one ATE0: the modem the tick started was not initialised a second time.
    EXPECT_EQ(CountCommands(Transcript(), "<- ATE0"), 1) << "started once\n" << Transcript();
}

TEST_F(ModemProgramTest, WithoutAModemTheSettingsTakeTheirDefaultsAndArePrivateAfterClose)
{
    // A volume that is no number and a [Handle] entry, both of which the close must rewrite or
    // drop.
    std::ofstream(m_dir / "Modem.ini") << "[SETTING]\nTEL=#888\nVOL=loud\n[Handle]\nHWND=42\n";
    StartProgram();
    EXPECT_EQ(m_form->Settings().UserName, "plum");
    EXPECT_EQ(m_form->Settings().Tel, "#888");
    EXPECT_EQ(m_form->Settings().VolumeLevel, 0) << "a volume that is no number of the bar reads as 0";
    CloseForm();

    // Read back only after CloseForm, as the settings are written on close.
    const TIniFile file((m_dir / "Modem.ini").string());
    EXPECT_EQ(file.ReadString("SETTING", "PASSWORD", ""), "plum");
    EXPECT_EQ(file.ReadString("SETTING", "TEL", ""), "#888");
    EXPECT_EQ(file.ReadString("SETTING", "VOL", ""), "0");
    EXPECT_FALSE(file.ValueExists("Handle", "HWND"));
    struct stat info {};
    ASSERT_EQ(::stat((m_dir / "Modem.ini").c_str(), &info), 0);
    // Masked with 0777 so only the permission bits are compared, not the file-type bits st_mode
    // also carries: 0600 means read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

TEST_F(ModemProgramTest, AMessageToThreeRecipientsGoesOutOnceToEachAndIsKeptInTheSentBox)
{
    StartReady();
    // Bob is given as a name only for 5550002; the other two use the number as the name, which the
    // sent box stores as Unknown.
    for (const char* number : {"5550001", "5550002", "5550003"})
        m_form->Session().QueueSms(
            SmsQueueItem({number == std::string("5550002") ? "Bob" : number, number}, "See you at eight"));
    // The sent box holding three rows and the status saying complete are separate signs, waited
    // for in turn.
    ASSERT_TRUE(PumpUntil([&] { return m_form->QSB->Active() && m_form->QSB->RecordCount() == 3; }))
        << NetworkStatus() << "\n"
        << m_errors << Transcript();
    ASSERT_TRUE(PumpUntil([&] { return NetworkStatus() == "Complete sending SMS."; })) << NetworkStatus();

    // Each number's send command followed by its text, in queue order: a text belonging to another
    // recipient would fail the pairing.
    for (const char* number : {"5550001", "5550002", "5550003"}) {
        EXPECT_EQ(AwaitModem([&] { return m_modem->ExpectCommand("AT$QCMGS"); }),
                  "AT$QCMGS=\"" + std::string(number) + "\"");
        EXPECT_EQ(AwaitModem([&] { return m_modem->ExpectSmsText(); }), "See you at eight");
    }
    // Three in all: no message was offered twice.
    EXPECT_EQ(CountCommands(Transcript(), "AT$QCMGS="), 3) << Transcript();
    const std::vector<std::string> numbers = Column(*m_form->QSB, "NUM");
    // Compared as sets, since the order of the rows in the sent box is not checked here.
    EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()),
              (std::set<std::string>{"5550001", "5550002", "5550003"}));
    const std::vector<std::string> names = Column(*m_form->QSB, "NAME");
    // A multiset, because two rows carry the same name Unknown.
    EXPECT_EQ(std::multiset<std::string>(names.begin(), names.end()),
              (std::multiset<std::string>{"Bob", "Unknown", "Unknown"}))
        << "a recipient entered as a bare number is stored as Unknown";
    EXPECT_EQ(m_form->QOB->RecordCount(), 0);
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

TEST_F(ModemProgramTest, MessagesTheModemRefusesGoToTheOutboxAfterAFewTriesAndAreNotSentAgain)
{
    StartReady();
    // Every send is refused from here on, so each message goes through all its tries.
    m_modem->SetSmsOutcome(SmsOutcome::Refused);
    m_form->Session().QueueSms(SmsQueueItem({"Ann", "5550001"}, "first"));
    m_form->Session().QueueSms(SmsQueueItem({"Bob", "5550002"}, "second"));
    std::set<std::string> shown;
    ASSERT_TRUE(PumpUntil([&] {
        // Every status seen on each poll is recorded, so a passing status such as the first
        // failure's is caught even after later ones replace it.
        shown.insert(NetworkStatus());
        return NetworkStatus() == "Complete sending SMS. 2 failed.";
    })) << NetworkStatus()
        << "\n"
        << m_errors << Transcript();
    EXPECT_TRUE(shown.count("Fail sending to Ann")) << "the first failure is told while the batch goes on";
    // Bob, queued second, comes first in the outbox.
    EXPECT_EQ(Column(*m_form->QOB, "NAME"), (std::vector<std::string>{"Bob", "Ann"})) << "newest first";
    EXPECT_EQ(m_form->QSB->RecordCount(), 0);

    // The signal poll comes back after the batch; by then no message has been offered again.
    const int offered = CountCommands(Transcript(), "AT$QCMGS=");
    // Two messages, each offered three times: 2 * 3 = 6 send commands.
    EXPECT_EQ(offered, 2 * 3) << Transcript();
    // Waits on the modem for the send to 5550002 before the poll count is taken.
    AwaitModem([&] { return m_modem->ExpectCommand("AT$QCMGS=\"5550002\""); });
    const auto polls = CountCommands(Transcript(), "AT+CSQ");
    // Up to 30 s for one more AT+CSQ than before, showing the program has gone back to polling
    // after the batch.
    ASSERT_TRUE(PumpUntil([&] { return CountCommands(Transcript(), "AT+CSQ") > polls; }, 30s)) << Transcript();
    // Unchanged since the batch ended: neither refused message was offered again once polling
    // resumed.
    EXPECT_EQ(CountCommands(Transcript(), "AT$QCMGS="), offered) << Transcript();
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

TEST_F(ModemProgramTest, AnUnansweredCallWithItsCallerIsLoggedAsMissed)
{
    StartReady();
    // The ring is not answered, so the call ends up in QMISS and QIN stays empty.
    m_modem->Ring("5551234");
    ASSERT_TRUE(PumpUntil([&] { return m_form->QMISS->Active() && m_form->QMISS->RecordCount() == 1; }))
        << m_errors << Transcript();
    EXPECT_EQ(Column(*m_form->QMISS, "NUM"), std::vector<std::string>{"5551234"});
    EXPECT_EQ(Column(*m_form->QMISS, "NAME"), std::vector<std::string>{"Unknown"});
    EXPECT_EQ(m_form->QIN->RecordCount(), 0);
    EXPECT_TRUE(m_form->PC->Visible()) << "the call page showed the caller";
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

TEST_F(ModemProgramTest, AModemThatStopsAnsweringIsOpenedAgainByItself)
{
    StartReady();
    // From here on the modem's reply to AT is overridden, so the program's checks of the modem go
    // unanswered.
    m_modem->OverrideReply("AT", "");
    ASSERT_TRUE(PumpUntil([&] { return PortStatus() == NotResponding; })) << PortStatus() << "\n" << Transcript();
    m_modem->ClearOverrides();
    // A new signal value after the reopening, so ISignal's tag 5 can only come from a fresh
    // reading, not the tag 4 left from before.
    m_modem->SetSignal(30);
    ASSERT_TRUE(PumpUntil([&] { return PortStatus() == Ready; })) << PortStatus() << "\n" << Transcript();
    // At least two: one at the first start and one when the port was opened again.
    EXPECT_GE(CountCommands(Transcript(), "ATE0"), 2) << "initialised again";
    ASSERT_TRUE(PumpUntil([&] { return m_form->ISignal->Tag() == 5; })) << "the modem's answers are read again\n"
                                                                        << Transcript();
    EXPECT_EQ(PortStatus(), Ready);
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

TEST_F(ModemProgramTest, InstalledWhereTheUserCannotWriteTheManagerKeepsMessagesInTheUsersOwnFolder)
{
    // Installed first, so the program starts against the unwritable folder.
    const std::string program = InstallWhereTheUserCannotWrite();
    StartReady();
    EXPECT_EQ(m_form->Settings().Tel, "#888") << "the installed settings, copied";

    m_modem->DeliverSms("5559876", "Hello from the network");
    ASSERT_TRUE(PumpUntil([&] { return m_form->QIB->Active() && m_form->QIB->RecordCount() == 1; }))
        << m_errors << Transcript();
    // Read from the file through a connection of its own: the message sits in the database under
    // UserDataFolder(), and the installed one has no rows.
    EXPECT_EQ(DatabaseRows(ModemConnectionString(UserDataFolder()), "SELECT * FROM IB", {"NUM", "TEXT"}),
              std::vector<std::string>{"5559876|Hello from the network"});
    EXPECT_TRUE(DatabaseRows(ModemConnectionString(program), "SELECT * FROM IB", {"NUM"}).empty());
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

TEST_F(ModemProgramTest, WhileTheDatabaseCannotKeepMessagesTheyStayOnTheModemAndTheStatusBarSaysWhy)
{
    // No folder of the user's own either: the installed database can only be read.
    (void)InstallWhereTheUserCannotWrite();
    // Held for the whole test, so this folder cannot be written either.
    const UnwritablePath own(m_dir / "XDG_DATA_HOME");
    ASSERT_TRUE(own.Holds());
    PlugModem(26);
    StartProgram();
    ASSERT_TRUE(PumpUntil([&] { return PortStatus() == Ready && m_form->ISignal->Tag() == 4; }))
        << PortStatus() << "\n"
        << m_errors << Transcript();

    // The usable signal is where the messages would have been routed; the next poll comes after.
    const int polls = CountCommands(Transcript(), "<- AT+CSQ");
    ASSERT_TRUE(PumpUntil([&] { return CountCommands(Transcript(), "<- AT+CSQ") > polls; })) << Transcript();
    // Not a single AT$QCNMI went out, and the modem's status agrees that messages are not routed
    // to the host.
    EXPECT_EQ(CountCommands(Transcript(), "AT$QCNMI"), 0) << Transcript();
    EXPECT_FALSE(m_modem->Status().messageRouting);
    EXPECT_EQ(NetworkStatus(), MessagesStayOnModemText);
    EXPECT_EQ(PortStatus(), Ready) << "the modem serves the rest";
}

TEST_F(ModemProgramTest, StartedAsRootItSaysSoOnceAndBringsTheModemUpAllTheSame)
{
    constexpr const char* RootNote = "Modem is running as root; run it as your own user.";
    PlugModem(26);
    StartProgram();
    // Nothing is pumped between the calls, so only the calls can change the panel.
    const std::string before = NetworkStatus();
    // A non-zero id leaves the panel as it was; 0, root's user id, puts the note on it.
    m_form->WarnIfRoot(1000);
    EXPECT_EQ(NetworkStatus(), before) << "a user's manager says nothing";
    m_form->WarnIfRoot(0);
    EXPECT_EQ(NetworkStatus(), RootNote);
    SaveScreenshot("window-root");
    // The note gives way to the registering text while the network is looked for, and comes back
    // once registration is done.
    EXPECT_TRUE(PumpUntil([&] { return NetworkStatus() == RegisteringText; })) << "the network's state takes the panel";
    ASSERT_TRUE(PumpUntil([&] { return PortStatus() == Ready && m_form->ISignal->Tag() == 4; }))
        << PortStatus() << "\n"
        << m_errors << Transcript();
    EXPECT_EQ(NetworkStatus(), RootNote) << "and gives it back once the network is there";
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

// A message the modem hands over while it still looks for the network is stored and marked at
// once; once the network is there, the status bar tells of it again.
TEST_F(ModemProgramTest, AMessageThatCameBeforeTheNetworkIsToldOnceTheNetworkIsThere)
{
    PlugModem(99);
    // Started with the value 99, the modem reaches Ready but ISignal's tag stays short of 4 until
    // SetSignal(26) below.
    StartProgram();
    ASSERT_TRUE(PumpUntil([&] { return PortStatus() == Ready; })) << PortStatus() << "\n" << m_errors << Transcript();
    m_modem->DeliverSms("5551234", "Early bird");
    ASSERT_TRUE(PumpUntil([&] { return m_form->ISMS->Visible(); })) << Transcript();
    m_modem->SetSignal(26);
    ASSERT_TRUE(PumpUntil([&] { return m_form->ISignal->Tag() == 4; })) << Transcript();
    EXPECT_EQ(NetworkStatus(), NewMessageText);
    SaveScreenshot("window-early-message");
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

// Another program holds the modem by its lock file (as another manager would): the window names it
// rather than initialise for ever, and takes the modem at the port watch's next look once it is gone.
TEST_F(ModemProgramTest, AModemAnotherProgramHoldsIsNamedUntilItEnds)
{
    PlugModem(26);
    PROCESS_INFORMATION other{};
    // A real process, so the lock file names a pid that is alive and has a name the window can
    // show.
    ASSERT_TRUE(CreateProcessArgv({"sleep", "300"}, nullptr, &other));
    std::string lockName = m_modem->DevicePath().substr(5); // "/dev/pts/3" -> "LCK..pts_3"
    std::replace(lockName.begin(), lockName.end(), '/', '_');
    // The pid right-aligned in ten columns then a newline, the text form of LCK.. lock files,
    // written in the test folder.
    std::ofstream(m_dir / ("LCK.." + lockName)) << std::setw(10) << other.dwProcessId << "\n";
    StartProgram();
    // The notice quotes the process name, here "sleep", and its pid.
    const std::string inUse =
        "The modem is in use by another program (sleep, process " + std::to_string(other.dwProcessId) + ").";
    const auto notice = [&] { return m_form->StatusBar->SimplePanel() ? m_form->StatusBar->SimpleText() : ""; };
    // The result is kept and checked only after the process is killed, so a failed wait does not
    // leave the sleep process running for 300 s.
    const bool named = PumpUntil([&] { return notice() == inUse; });
    SaveScreenshot("window-modem-in-use");
    TerminateProcess(other.hProcess, 1);
    (void)WaitForSingleObject(other.hProcess, INFINITE);
    CloseHandle(other.hProcess);
    CloseHandle(other.hThread);
    ASSERT_TRUE(named) << notice() << PortStatus();

    // With the holder gone, the port watch's next look takes the modem, and the status panels
    // replace the notice.
    ASSERT_TRUE(PumpUntil([&] { return PortStatus() == Ready; })) << PortStatus() << "\n" << Transcript();
    EXPECT_EQ(notice(), "") << "the status panels are back";
    EXPECT_TRUE(m_errors.empty()) << m_errors;
}

} // namespace
