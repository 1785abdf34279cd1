/*
 * Unit tests for the main timer's logic, run without a modem. The fixture wires a TMainTimer to an
 * application state, a modem link whose command and response queues stand between timer and
 * worker, and recording view and records doubles. A response is pushed onto the response queue,
 * paired with the command it answers, and dispatched straight away, or picked up by Tick. Each
 * test then reads the state, what the view and records recorded, and the commands the timer
 * queued. SmsPumpTest starts registered, because the SMS pump sends nothing before that.
 */
#include "EngineTestDoubles.h"

#include "apps/modem/core/ATCommands.h"
#include "apps/modem/core/MainTimer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Modem lines are framed by a leading and a trailing CR LF, as the parser sees them on the wire.
const std::string Ok = "\r\nOK\r\n";
const std::string Error = "\r\nERROR\r\n";
const std::string Ring = "\r\nRING\r\n";
const std::string NoCarrier = "\r\nNO CARRIER\r\n";
// A send confirmation is a $QCMGS line followed by OK in the same record.
const std::string Confirmed = "\r\n$QCMGS: 4\r\n" + Ok;
const std::string CmsError = "\r\n+CMS ERROR: 500\r\n";
// The send prompt, then a refusal, arriving as one record.
const std::string PromptThenError = "\r\n> \r\n\r\n+CMS ERROR: 500\r\n";
// A default record answers no command, so whatever goes with it is dispatched as unsolicited.
const TCommand Unsolicited{};
// These records stand for what the named senders queue; later tests compare their Cmd with text
// the timer queued, for example HangUp.Cmd and CallerId.Cmd.
const TCommand Dial = Sent([](TBuffer& queue) { (void)SendATD(queue, "5551234"); });
const TCommand HangUp = Sent(SendATH);
const TCommand Answer = Sent(SendATA);
const TCommand Csq = Sent(SendCSQ);
const TCommand CallerId = Sent(SendCallerID);
const TCommand EchoOff = Sent(SendATE0);
const TCommand SmsSend = Sent([](TBuffer& queue) { (void)SendSMS(queue, "1", "x"); });

// The value carries its own comma, so Signal("21,") gives "\r\n21,99\r\n\r\nOK\r\n".
std::string Signal(const std::string& value) { return "\r\n" + value + "99\r\n" + Ok; }

class MainTimerTest : public ::testing::Test {
protected:
    MainTimerTest()
    {
        // Collects every record the timer hands over as timed out, so a test can check what was
        // handed over and in what order.
        m_timer.SetOnTimedOut([this](const TCommand& record) { m_timedOut.push_back(record); });
    }

    // Builds the response record from the command's text and kind, with ckAnswered unless told
    // otherwise, and dispatches it at once without waiting for a tick.
    void Dispatch(const TCommand& command, const std::string& response, int kind = ckAnswered)
    {
        ASSERT_TRUE(m_link.ResponseQueue.Push({command.Cmd, response, kind, command.Command}));
        m_timer.DispatchResponse();
    }

    // Drains the queue while reading it, so each call returns only what was queued since the one
    // before; the "asked once per call" check depends on this.
    std::vector<std::string> QueuedCommands()
    {
        std::vector<std::string> commands;
        while (!m_link.CommandQueue.IsEmpty()) {
            commands.push_back(m_link.CommandQueue.Head().Cmd);
            (void)m_link.CommandQueue.Remove(0);
        }
        return commands;
    }

    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            m_timer.Tick();
    }

    TApplicationState m_state;
    TModemLink m_link;
    RecordingView m_view;
    RecordingRecords m_records;
    // Declared after the four members it is built from, so they exist when it is constructed.
    TMainTimer m_timer{m_state, m_link, m_view, m_records};
    std::vector<TCommand> m_timedOut;
};

TEST_F(MainTimerTest, SignalValuesShowTheirBars)
{
    struct Case {
        std::string value; // as the modem writes it, with its comma
        int image;
        bool registering;
    };
    const std::vector<Case> table = {
        {"0,", 0, false},  {"4,", 0, false},  {"5,", 1, false},  {"7,", 1, false},  {"11,", 1, false},
        {"12,", 2, false}, {"19,", 2, false}, {"20,", 3, false}, {"24,", 3, false}, {"25,", 4, false},
        {"28,", 4, false}, {"29,", 5, false}, {"31,", 5, false}, {"32,", 0, true},  {"99,", 0, true},
    };
    // Bar boundaries fall between 4/5, 11/12, 19/20, 24/25 and 28/29; 32 and 99 give no bars and
    // bring back the registering text.
    for (const Case& test : table) {
        m_view.signalImages.clear();
        // Cleared on each pass so that the registering check sees only this dispatch.
        m_view.status[1] = "";
        Dispatch(Csq, Signal(test.value));
        ASSERT_EQ(m_view.signalImages.size(), 1u) << test.value;
        EXPECT_EQ(m_view.signalImages[0], test.image) << test.value;
        EXPECT_EQ(m_view.status[1] == RegisteringText, test.registering) << test.value;
    }
}

TEST_F(MainTimerTest, TheFirstUsableSignalRoutesNewMessagesOnce)
{
    m_view.status[1] = std::string(RegisteringText);
    // 99 counts as no network: still unregistered, and nothing is queued.
    Dispatch(Csq, Signal("99,"));
    EXPECT_FALSE(m_state.Registered);
    EXPECT_TRUE(QueuedCommands().empty());

    Dispatch(Csq, Signal("21,"));
    EXPECT_TRUE(m_state.Registered);
    EXPECT_EQ(m_view.status[1], "");
    Dispatch(Csq, Signal("25,"));
    // Both usable readings come before this drain, yet it holds a single routing command, so only
    // the first usable signal routes messages.
    const std::vector<std::string> queued = QueuedCommands();
    EXPECT_EQ(queued, (std::vector<std::string>{"AT$QCNMI=1,2,0\r\n"}));
}

// A message that arrives while the modem starts is told, then the registering text takes the
// panel: once the network is there, and again after a lost signal returns, the panel goes back
// to the news rather than to nothing.
TEST_F(MainTimerTest, TheRegisteringTextGivesWayToWhatThePanelShowsAtRest)
{
    m_view.resting = std::string(NewMessageText);
    // One tick while unregistered replaces the resting news with the registering text.
    Ticks(1);
    ASSERT_EQ(m_view.status[1], RegisteringText);
    Dispatch(Csq, Signal("21,"));
    EXPECT_EQ(m_view.status[1], NewMessageText) << "registered";

    // A lost signal brings the registering text back; the next usable value restores the news, not
    // an empty panel.
    Dispatch(Csq, Signal("99,"));
    ASSERT_EQ(m_view.status[1], RegisteringText);
    Dispatch(Csq, Signal("21,"));
    EXPECT_EQ(m_view.status[1], NewMessageText) << "the signal is back";
}

TEST_F(MainTimerTest, NewMessagesStayOnTheModemWhileTheDatabaseCannotKeepThem)
{
    // The records refuse to store, so routing new messages to the application is held back
    // although the network is registered.
    m_records.canStore = false;
    m_view.status[1] = std::string(RegisteringText);
    Dispatch(Csq, Signal("21,"));
    Dispatch(Csq, Signal("25,"));
    EXPECT_TRUE(m_state.Registered) << "the network is there: messages can still be sent";
    EXPECT_TRUE(QueuedCommands().empty()) << "no message may be handed over to be lost";
    EXPECT_EQ(m_view.status[1], MessagesStayOnModemText);
}

TEST_F(MainTimerTest, ShortAndGarbledTextsMatchNothing)
{
    // clang-format off
    const std::vector<std::string> texts = {"", "\r", "\r\n", "\r\nO", "\r\nK", "\r\n7", "\r\n2x99",
                                            "\r\n$", "\r\n$QCM", "\r\n> ", "xxxxxxxE", std::string(3, '\0')};
    // clang-format on
    const std::vector<TCommand> commands = {Unsolicited, Csq, Dial, HangUp, Answer, CallerId, SmsSend, EchoOff};
    // An SMS batch in progress means the send-result parsing also sees every garbled text.
    m_state.SmsQueue = {"1*a*b"};
    m_state.SmsSending = true;
    // Each short or garbled text goes to each kind of command, including the unsolicited kind;
    // none may record anything or connect a call.
    for (const TCommand& command : commands)
        for (const std::string& text : texts)
            Dispatch(command, text);
    EXPECT_TRUE(m_view.signalImages.empty());
    EXPECT_TRUE(m_records.calls.empty());
    EXPECT_TRUE(m_records.newMessages.empty());
    EXPECT_TRUE(m_records.smsResults.empty());
    EXPECT_FALSE(m_state.CallConnected);
}

// One transition: the three call flags before, the record and response dispatched, the flags
// after, the title shown and the lists the call is logged to.
struct CallCase {
    const char* what;
    bool incoming, outgoing, connected;
    TCommand command; // Unsolicited: none
    std::string response;
    bool incomingAfter, outgoingAfter, connectedAfter;
    std::string title; // empty: none set
    std::vector<TCallList> logs;
};

TEST_F(MainTimerTest, CallStatesMoveAsTheModemAnswers)
{
    using L = TCallList;
    // clang-format off
    const std::vector<CallCase> table = {
        {"ringing, answered", true, false, false, Answer, Ok, true, false, true, "Time: 00:00:00", {}},
        {"ringing, answered by the modem", true, false, false, Unsolicited, Ok, true, false, true, "Time: 00:00:00", {}},
        {"ringing, caller hung up", true, false, false, Unsolicited, NoCarrier, false, false, false, "Call Missed", {L::Missed}},
        {"ringing, refused", true, false, false, HangUp, Ok, false, false, false, "Call Missed", {L::Missed}},
        {"dialling, answered", false, true, false, Dial, Ok, false, true, true, "Time: 00:00:00", {}},
        {"dialling, error", false, true, false, Dial, Error, false, false, false, "Call Fail", {}},
        {"dialling, no carrier", false, true, false, Dial, NoCarrier, false, false, false, "Call Fail", {}},
        {"dialling, dropped", false, true, false, Unsolicited, NoCarrier, false, false, false, "Call Fail", {}},
        {"dialling, hung up", false, true, false, HangUp, Ok, false, false, false, "Call Dialled", {L::Outgoing}},
        {"incoming call ends", true, false, true, Unsolicited, NoCarrier, false, false, false, "Call Received", {L::Incoming}},
        {"incoming call hung up", true, false, true, HangUp, Ok, false, false, false, "Call Received", {L::Incoming}},
        {"outgoing call ends", false, true, true, Unsolicited, NoCarrier, false, false, false, "Call Dialled", {L::Outgoing}},
        {"outgoing call hung up", false, true, true, HangUp, Ok, false, false, false, "Call Dialled", {L::Outgoing}},
        {"hang-up refused", false, true, true, HangUp, Error, false, true, true, "", {}},
        {"no call, no carrier", false, false, false, Unsolicited, NoCarrier, false, false, false, "", {}},
        {"no call, OK", false, false, false, Unsolicited, Ok, false, false, false, "", {}},
    };
    // clang-format on
    for (const CallCase& test : table) {
        // A fresh state per case, so flags and counters from one case do not leak into the next.
        m_state = TApplicationState();
        m_view.titles.clear();
        m_records.calls.clear();
        m_state.CallIncoming = test.incoming;
        m_state.CallOutgoing = test.outgoing;
        m_state.CallConnected = test.connected;
        Dispatch(test.command, test.response);
        EXPECT_EQ(m_state.CallIncoming, test.incomingAfter) << test.what;
        EXPECT_EQ(m_state.CallOutgoing, test.outgoingAfter) << test.what;
        EXPECT_EQ(m_state.CallConnected, test.connectedAfter) << test.what;
        EXPECT_EQ(m_view.Title(), test.title) << test.what;
        std::vector<TCallList> logs;
        // Only the list each call went to is compared here; numbers and durations are covered by
        // the double-call and missed-call cases.
        for (const LoggedCall& call : m_records.calls)
            logs.push_back(call.list);
        EXPECT_EQ(logs, test.logs) << test.what;
    }
}

// While a call is dialled or connected only HangUp may be pressed: a dial can be given up at once,
// before the modem has answered it. At rest every button may be pressed.
TEST_F(MainTimerTest, TheCallButtonsFollowTheCallState)
{
    const struct {
        const char* what;
        bool outgoing;
        bool connected;
        bool call;
        bool hang;
    } table[] = {
        {"at rest", false, false, true, true},
        {"dialling", true, false, false, true},
        {"outgoing call", true, true, false, true},
    };
    for (const auto& test : table) {
        m_state = TApplicationState();
        // Every button starts enabled, so a false result can only come from UpdateCallButtons.
        for (const TCallButton button : {TCallButton::Call, TCallButton::Hang, TCallButton::Recall, TCallButton::Clear})
            m_view.buttons[button] = true;
        m_state.CallOutgoing = test.outgoing;
        m_state.CallConnected = test.connected;
        m_timer.UpdateCallButtons();
        EXPECT_EQ(m_view.ButtonEnabled(TCallButton::Call), test.call) << test.what;
        EXPECT_EQ(m_view.ButtonEnabled(TCallButton::Recall), test.call) << test.what;
        EXPECT_EQ(m_view.ButtonEnabled(TCallButton::Clear), test.call) << test.what;
        EXPECT_EQ(m_view.ButtonEnabled(TCallButton::Hang), test.hang) << test.what;
    }
}

TEST_F(MainTimerTest, ADoubleCallIsLoggedIncomingFirstEachWithItsOwnNumber)
{
    // Incoming, outgoing and connected at once: hanging up logs two calls.
    m_state.CallIncoming = m_state.CallOutgoing = m_state.CallConnected = true;
    m_state.CallSeconds = 65;
    m_state.LastDialledNumber = "5550002";
    m_view.display = "5550001";
    Dispatch(HangUp, Ok);
    // The incoming call takes the number on the display and the outgoing one takes the last
    // dialled number; both get the same 65 seconds, and the timer then stops and resets.
    EXPECT_EQ(m_records.calls,
              (std::vector<LoggedCall>{{TCallList::Incoming, "5550001", 65}, {TCallList::Outgoing, "5550002", 65}}));
    EXPECT_FALSE(m_view.callTimer);
    EXPECT_EQ(m_state.CallSeconds, 0);
}

TEST_F(MainTimerTest, ARingAsksForTheCallerWhoseNumberAndNameAreShown)
{
    m_records.phonebook["5551234"] = "Alice";
    Dispatch(Unsolicited, Ring);
    EXPECT_TRUE(m_state.CallIncoming);
    // The ring arms a forty-tick countdown and queues a caller-list request terminated by CR
    // alone.
    EXPECT_EQ(m_state.RingCountdown, 40);
    EXPECT_EQ(QueuedCommands(), (std::vector<std::string>{"AT+CLCC\r"}));
    Dispatch(Unsolicited, Ring);
    EXPECT_TRUE(QueuedCommands().empty()) << "asked once per call";

    // A call-list line carries the number; the name comes from the phonebook, and the number is
    // added to NameListNumbers.
    Dispatch(CallerId, "\r\n+CLCC: 1,1,4,0,0,\"5551234\",129\r\n" + Ok);
    EXPECT_EQ(m_view.display, "5551234");
    EXPECT_EQ(m_view.callerName, "Alice");
    EXPECT_EQ(m_state.NameListNumbers, (std::vector<std::string>{"5551234"}));
    EXPECT_EQ(m_view.Title(), "Call Incoming.");
    EXPECT_TRUE(m_view.callTimer);

    // A call list holding only OK has no number, so the caller is shown and listed as Anonymous.
    Dispatch(CallerId, Ok);
    EXPECT_EQ(m_view.display, "Anonymous");
    EXPECT_EQ(m_state.NameListNumbers, (std::vector<std::string>{"Anonymous"}));
}

TEST_F(MainTimerTest, ARingingCallLeftUnansweredForFortyTicksIsMissedOnce)
{
    m_view.display = "5551234";
    Dispatch(Unsolicited, Ring);
    // Set after the ring; the missed call is logged with these 9 seconds.
    m_state.CallSeconds = 9;
    // After 39 ticks the call still rings, with the Answer caption and a looping tone; the
    // fortieth tick misses it.
    Ticks(39);
    EXPECT_TRUE(m_state.CallIncoming);
    EXPECT_EQ(m_view.caption, "Answer");
    EXPECT_TRUE(m_view.looping_) << "the ring tone loops while it rings";
    Ticks(1);
    EXPECT_FALSE(m_state.CallIncoming);
    EXPECT_EQ(m_view.Title(), "Call Missed");
    EXPECT_FALSE(m_view.looping_);
    Ticks(80);
    // Checked only after 80 more ticks: a single Missed entry, and the buttons are back at rest.
    EXPECT_EQ(m_records.calls, (std::vector<LoggedCall>{{TCallList::Missed, "5551234", 9}}));
    EXPECT_EQ(m_view.caption, "Call");
    EXPECT_TRUE(m_view.ButtonEnabled(TCallButton::Call));
}

TEST_F(MainTimerTest, FeatureCodeResultsEndTheServiceRequest)
{
    m_state.ServiceRequestPending = true;
    // An OK answer to a feature code ends the request, queues a hang-up and reports it as answered
    // without connecting a call.
    Dispatch(Sent([](TBuffer& queue) { (void)SendFeatureCode(queue, TFeatureCode::CallWaitingOn); }), Ok);
    EXPECT_FALSE(m_state.ServiceRequestPending);
    EXPECT_EQ(QueuedCommands(), (std::vector<std::string>{HangUp.Cmd}));
    EXPECT_EQ(m_view.serviceEnds, std::vector<TServiceEnd>{TServiceEnd::Answered});
    EXPECT_FALSE(m_state.CallConnected);

    m_state.ServiceRequestPending = true;
    // An ERROR ends the request the same way and also reports Answered, but sets no title.
    Dispatch(Sent([](TBuffer& queue) { (void)SendFeatureCode(queue, TFeatureCode::CancelAllForwarding); }), Error);
    EXPECT_FALSE(m_state.ServiceRequestPending);
    EXPECT_EQ(m_view.serviceEnds, std::vector<TServiceEnd>(2, TServiceEnd::Answered));
    EXPECT_TRUE(m_view.titles.empty());
}

// The engineering panel's new MIN waits for nothing, so the modem's answer is told in the status bar.
TEST_F(MainTimerTest, TheModemsAnswerToANewMinIsShownInTheStatusBar)
{
    const TCommand min = Sent([](TBuffer& queue) { (void)SendMin(queue, "12345"); });
    // Only a plain OK counts as set; an ERROR, or a bare line break with no result, is shown as
    // refused.
    const std::vector<std::pair<std::string, std::string_view>> table = {
        {Ok, MinSetText}, {Error, MinRefusedText}, {"\r\n", MinRefusedText}};
    for (const auto& [answer, shown] : table) {
        m_view.status[1] = "New SMS received.";
        Dispatch(min, answer);
        EXPECT_EQ(m_view.status[1], shown) << answer;
    }
    // Answers to the MIN command queue nothing further.
    EXPECT_TRUE(QueuedCommands().empty());
}

TEST_F(MainTimerTest, ANewMessageIsStoredAsReceivedAndTold)
{
    // The announced length, 9, covers "Two\r\nline", so the line break inside the text is stored
    // as it came.
    const std::string message = "\r\n$QCMT: \"REC UNREAD\",\"5551234\",\"24/05/01,10:20:30+00\",9\r\nTwo\r\nline\r\n";
    // Even during an outgoing call the new message plays the SMS tone once rather than a looping
    // one.
    m_state.CallOutgoing = true;
    m_view.status[1] = "Complete sending SMS.";
    Dispatch(Unsolicited, message);
    EXPECT_EQ(m_records.newMessages, (std::vector<std::string>{message}));
    EXPECT_EQ(m_view.newMessageMarks, 1);
    EXPECT_EQ(m_view.status[1], "New SMS received.") << "the status bar tells of it";
    EXPECT_EQ(m_view.tones, (std::vector<TTone>{TTone::Sms}));
    EXPECT_FALSE(m_view.looping_);
}

// The database's refresh handles window messages, so the timer's next message can come in the
// middle of a tick.
TEST_F(MainTimerTest, AMessageAndARingArrivingDuringARefreshAreEachDispatchedOnceInTurn)
{
    const std::string first = "\r\n$QCMT: \"REC UNREAD\",\"5551234\",\"24/05/01,10:20:30+00\",3\r\nOne\r\n";
    const std::string second = "\r\n$QCMT: \"REC UNREAD\",\"5554321\",\"24/05/01,10:20:31+00\",3\r\nTwo\r\n";
    bool arrived = false;
    // Runs inside the records' refresh; std::exchange lets only the first refresh push the second
    // message and a ring, then tick again from within.
    m_records.whileRefreshing = [&] {
        if (std::exchange(arrived, true))
            return;
        ASSERT_TRUE(m_link.ResponseQueue.Push({"", second}));
        ASSERT_TRUE(m_link.ResponseQueue.Push({"", Ring}));
        m_timer.Tick();
    };
    ASSERT_TRUE(m_link.ResponseQueue.Push({"", first}));
    m_timer.Tick();
    // A depth of 1 means the nested tick stored nothing while the outer refresh was still running.
    EXPECT_EQ(m_records.deepestWrite, 1) << "no record is dispatched inside the refresh of another";
    EXPECT_EQ(m_records.newMessages, (std::vector<std::string>{first, second})) << "the tick due ran after";
    // The outer tick and the tick deferred from inside the refresh each took one record, leaving
    // the ring.
    EXPECT_EQ(m_link.ResponseQueue.Count(), 1) << "one record a tick";

    // The ring is handled on its own tick: the countdown is armed and exactly one caller-list
    // request is queued.
    m_timer.Tick();
    EXPECT_TRUE(m_state.CallIncoming);
    EXPECT_EQ(m_state.RingCountdown, 40);
    EXPECT_EQ(QueuedCommands(), (std::vector<std::string>{CallerId.Cmd}));
    m_timer.Tick();
    // The ring tone appears only after a further tick, following one SMS tone per stored message.
    EXPECT_EQ(m_view.tones, (std::vector<TTone>{TTone::Sms, TTone::Sms, TTone::Ring}));
    EXPECT_EQ(m_records.newMessages.size(), 2u);
}

TEST_F(MainTimerTest, ATickThatRaisedLeavesTheNextTicksRunning)
{
    // The exception leaves Tick; the next tick must still dispatch records rather than stay stuck.
    m_records.whileRefreshing = [] { throw std::runtime_error("disk full"); };
    ASSERT_TRUE(m_link.ResponseQueue.Push({"", "\r\n$QCMT: \"REC UNREAD\",\"5551234\",\"\",1\r\nx\r\n"}));
    EXPECT_THROW(m_timer.Tick(), std::runtime_error);
    m_records.whileRefreshing = nullptr;
    ASSERT_TRUE(m_link.ResponseQueue.Push({"", Ring}));
    m_timer.Tick();
    EXPECT_TRUE(m_state.CallIncoming);
}

TEST_F(MainTimerTest, TheSignalPollRunsEveryTwentyOneTicksWhenAllowedAndNoCallIsActive)
{
    // With the counter at 0, twenty ticks queue nothing and the twenty-first queues the poll; the
    // next 21 queue exactly one more.
    m_state.CsqTickCounter = 0;
    m_state.SignalPollAllowed = true;
    Ticks(20);
    EXPECT_TRUE(QueuedCommands().empty());
    Ticks(1);
    EXPECT_EQ(QueuedCommands(), (std::vector<std::string>{Csq.Cmd}));
    Ticks(21);
    EXPECT_EQ(QueuedCommands().size(), 1u);

    // Over two full periods, an active call or a disallowed poll keeps the poll from being queued.
    m_state.CallOutgoing = true;
    Ticks(42);
    EXPECT_TRUE(QueuedCommands().empty());
    m_state.CallOutgoing = false;
    m_state.SignalPollAllowed = false;
    Ticks(42);
    EXPECT_TRUE(QueuedCommands().empty());
}

TEST_F(MainTimerTest, ATimedOutRecordIsHandedOverAndLeftForTheEngine)
{
    // A timed-out record goes to the OnTimedOut callback unchanged, so its Cmd still names the
    // dial.
    Dispatch(Dial, Dial.Cmd, ckTimedOut);
    ASSERT_EQ(m_timedOut.size(), 1u);
    EXPECT_EQ(m_timedOut[0].Cmd, Dial.Cmd);
}

TEST_F(MainTimerTest, TheModemIsReadyOnceItHasAnsweredTheEchoOff)
{
    m_view.status[0] = "Initializing USB Modem...";
    // A timed-out echo-off, even one carrying the echoed command, does not make the modem ready,
    // and neither does a signal answer.
    Dispatch(EchoOff, "ATE0\r\n", ckTimedOut);
    EXPECT_EQ(m_view.status[0], "Initializing USB Modem...") << "no answer, not ready";
    Dispatch(Csq, Signal("20,"));
    EXPECT_EQ(m_view.status[0], "Initializing USB Modem...");
    // The echo, then CR, CR LF and OK: an echo-off that was answered marks the modem ready.
    Dispatch(EchoOff, "ATE0\r\r\nOK\r\n");
    EXPECT_EQ(m_view.status[0], ModemReadyText);
}

// The SMS pump.

class SmsPumpTest : public MainTimerTest {
protected:
    // The pump holds every message until registration, so each test here starts registered.
    SmsPumpTest() { m_state.Registered = true; }

    // One tick; the SMS command it queued, or an empty record.
    TCommand TickForSms()
    {
        m_timer.Tick();
        TCommand sent;
        while (!m_link.CommandQueue.IsEmpty()) {
            if (m_link.CommandQueue.Head().Command == TModemCommand::SendSms)
                sent = m_link.CommandQueue.Head();
            (void)m_link.CommandQueue.Remove(0);
        }
        return sent;
    }
};

TEST_F(SmsPumpTest, ABatchOfThreeGoesOneAfterEachResultAndEndsOnce)
{
    // Each item is number*name*text; the command is AT$QCMGS with the quoted number, CR, the text
    // and Ctrl-Z.
    m_state.SmsQueue = {"5550001*Ann*Hi", "5550002*Bob*Hi", "5550003*5550003*Hi"};
    EXPECT_EQ(TickForSms().Cmd, "AT$QCMGS=\"5550001\"\rHi\x1A");
    EXPECT_EQ(m_view.status[1], "Sending SMS...");
    // Only one message is in flight: the next goes only after a result for the current one.
    EXPECT_EQ(TickForSms().Cmd, "") << "the next waits for the result";
    Dispatch(Unsolicited, Confirmed);
    EXPECT_EQ(TickForSms().Cmd, "AT$QCMGS=\"5550002\"\rHi\x1A");
    Dispatch(Unsolicited, Confirmed);
    EXPECT_EQ(TickForSms().Cmd, "AT$QCMGS=\"5550003\"\rHi\x1A");
    Dispatch(Unsolicited, Confirmed);
    EXPECT_EQ(TickForSms().Cmd, "");
    EXPECT_EQ(m_view.status[1], "Complete sending SMS.");
    ASSERT_EQ(m_records.smsResults.size(), 3u);
    for (const StoredSms& stored : m_records.smsResults)
        EXPECT_EQ(stored.box, TSmsBox::SentBox);
    EXPECT_EQ(m_records.smsResults[1].item, (TSmsItem{"5550002", "Bob", "Hi"}));
    // The end of a batch allows the signal poll again and is reported once; the later ticks leave
    // the status alone.
    EXPECT_TRUE(m_state.SignalPollAllowed);

    m_view.status[1] = "other";
    Ticks(3);
    EXPECT_EQ(m_view.status[1], "other") << "the end of a batch is told once";
}

TEST_F(SmsPumpTest, ARefusedMessageIsSentAgainAFewTimesThenCountedAsFailed)
{
    const std::string send = "AT$QCMGS=\"5550001\"\rHi\x1A";
    m_state.SmsQueue = {"5550001*Ann*Hi"};
    // Three refusals of the same item: each one resends it, and after the third it fails and is
    // stored in the Outbox.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const TCommand sent = TickForSms();
        EXPECT_EQ(sent.Cmd, send);
        Dispatch(sent, Error);
    }
    EXPECT_EQ(m_view.status[1], "Fail sending to Ann");
    EXPECT_EQ(m_records.smsResults, (std::vector<StoredSms>{{TSmsBox::Outbox, {"5550001", "Ann", "Hi"}}}));
    // With the queue empty, the next tick sends nothing and reports the batch with its failure
    // count.
    EXPECT_EQ(TickForSms().Cmd, "");
    EXPECT_EQ(m_view.status[1], "Complete sending SMS. 1 failed.");
}

TEST_F(SmsPumpTest, FailuresGoToTheOutboxAndTheBatchGoesOn)
{
    // Only the first two asterisks split an item, so "a*b" stays the text; a NULL number can never
    // be sent.
    m_state.SmsQueue = {"5550001*Ann*a*b", "5550002*Bob*c", "NULL*NULL*d", "5550004*Dan*e"};
    const TCommand first = TickForSms();
    // A prompt followed by an error fails the item at once, with no resend.
    Dispatch(first, PromptThenError);
    EXPECT_EQ(m_view.status[1], "Fail sending to Ann");
    (void)TickForSms();
    Dispatch(Unsolicited, CmsError);
    // The NULL item fails without any command being queued.
    EXPECT_EQ(TickForSms().Cmd, "") << "an item that can never be sent fails at once";
    EXPECT_EQ(m_view.status[1], "Fail sending to NULL");
    EXPECT_EQ(TickForSms().Cmd, "AT$QCMGS=\"5550004\"\re\x1A");
    Dispatch(Unsolicited, Confirmed);
    (void)TickForSms();
    EXPECT_EQ(m_view.status[1], "Complete sending SMS. 3 failed.");
    // Failed items keep their original text in the Outbox, and the one success goes to the
    // SentBox.
    EXPECT_EQ(m_records.smsResults, (std::vector<StoredSms>{{TSmsBox::Outbox, {"5550001", "Ann", "a*b"}},
                                                            {TSmsBox::Outbox, {"5550002", "Bob", "c"}},
                                                            {TSmsBox::Outbox, {"NULL", "NULL", "d"}},
                                                            {TSmsBox::SentBox, {"5550004", "Dan", "e"}}}));
}

TEST_F(SmsPumpTest, NothingIsSentDuringACallOrBeforeTheNetworkIsRegistered)
{
    m_state.SmsQueue = {"5550001*Ann*Hi"};
    // A ringing call holds the batch back; the item is sent on the first tick after the call ends.
    m_state.CallIncoming = true;
    EXPECT_EQ(TickForSms().Cmd, "");
    m_state.CallIncoming = false;
    EXPECT_NE(TickForSms().Cmd, "") << "it goes once the call has ended";

    // A fresh state is unregistered: nothing is sent and the status shows the registering text.
    m_state = TApplicationState();
    m_state.SmsQueue = {"5550001*Ann*Hi"};
    EXPECT_EQ(TickForSms().Cmd, "");
    EXPECT_EQ(m_view.status[1], RegisteringText);
}

TEST_F(SmsPumpTest, ABatchWithoutProgressIsGivenUpIntoTheOutboxAndLateResultsAreNotMisbooked)
{
    m_state.SmsQueue = {"5550001*Ann*Hi", "5550002*Bob*Yo"};
    EXPECT_NE(TickForSms().Cmd, "");
    // 480 ticks without a result keep the batch; the 481st gives up every item into the Outbox
    // with the network-busy text.
    Ticks(480);
    EXPECT_EQ(m_state.SmsQueue.size(), 2u);
    Ticks(1);
    EXPECT_TRUE(m_state.SmsQueue.empty());
    EXPECT_EQ(m_view.status[1], "Network busy.Please try later.");
    EXPECT_EQ(m_records.smsResults, (std::vector<StoredSms>{{TSmsBox::Outbox, {"5550001", "Ann", "Hi"}},
                                                            {TSmsBox::Outbox, {"5550002", "Bob", "Yo"}}}));

    // The late confirmation of Ann's message must not book the next batch's first item as sent.
    m_state.SmsQueue = {"5550009*Eve*New"};
    // A confirmation for the abandoned send arrives after the new batch is queued; it must leave
    // the new item queued, and that item is sent on the next tick.
    Dispatch(Unsolicited, Confirmed);
    EXPECT_EQ(m_state.SmsQueue.size(), 1u);
    EXPECT_EQ(TickForSms().Cmd, "AT$QCMGS=\"5550009\"\rNew\x1A");
}

TEST_F(SmsPumpTest, ABatchGivenUpWhileTheTimerFiresDuringItsRefreshesIsKeptOnce)
{
    m_state.SmsQueue = {"5550001*Ann*Hi", "5550002*Bob*Yo"};
    EXPECT_NE(TickForSms().Cmd, "");
    Ticks(480);
    bool fired = false;
    // The first refresh during the give-up ticks the timer from within; the batch must still be
    // stored once, two entries, not twice.
    m_records.whileRefreshing = [&] {
        if (!std::exchange(fired, true))
            m_timer.Tick();
    };
    Ticks(1);
    EXPECT_EQ(m_records.smsResults, (std::vector<StoredSms>{{TSmsBox::Outbox, {"5550001", "Ann", "Hi"}},
                                                            {TSmsBox::Outbox, {"5550002", "Bob", "Yo"}}}));
    EXPECT_EQ(m_view.status[1], "Network busy.Please try later.");
}

} // namespace
