/*
 * Tests how bytes from the modem are cut into codes and held until complete. SplitReceived splits
 * one buffer into whole codes and an incomplete tail, while IsCompleteAnswer and IsUnsolicitedCode
 * classify a code. TReceivedCodes joins blocks across calls and hands codes out in order through
 * Take. It gives out a message that is still incomplete once IncompleteWaitMs has passed since the
 * message's first block, or once more than MaxIncompleteBytes have arrived. FakeClock supplies the
 * virtual time those waits read, and ComWriteStr is checked for handing a command over in a single
 * write.
 */
#include "apps/modem/core/ReceivePath.h"

#include "platform/winapi/kernel/Clock.h"
#include "platform/winapi/kernel/Handles.h"
#include "platform/winapi/kernel/Synch.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Codes = std::vector<std::string>;

const std::string Ok = "\r\nOK\r\n";
const std::string Ring = "\r\nRING\r\n";
const std::string NoCarrier = "\r\nNO CARRIER\r\n";
const std::string Signal = "\r\n21,99\r\n" + Ok;
const std::string Confirmed = "\r\n$QCMGS: 4\r\n" + Ok;
const std::string CmsError = "\r\n+CMS ERROR: 500\r\n";
const std::string Prompt = "\r\n> ";

// A new message's header line announcing `length` bytes of text ("99", "abc", ...).
std::string Header(const std::string& length)
{
    // The length field is spliced in as text, so a wrong number or a non-number can be built.
    // NewMessage puts the text's true byte count there, e.g. 5 for hello.
    return "\r\n$QCMT: \"REC UNREAD\",\"5551234\",\"24/05/01,10:20:30+00\"," + length + "\r\n";
}

std::string NewMessage(const std::string& text) { return Header(std::to_string(text.size())) + text + "\r\n"; }

// A new message's header the modem cut off inside the sender's number, with nothing after it.
const std::string CutHeader = "\r\n$QCMT: \"REC UNREAD\",\"55";

TEST(ReceivePath, ReceivedBytesSplitWhereACodeBeginsAndAMessageEnds)
{
    struct Case {
        const char* what;
        std::string received;
        Codes codes;
        std::string incomplete;
    };
    // Twelve hundred bytes give a four-digit length field.
    const std::string longText(1200, 'x');
    // A declared length that matches the text is trusted even when the text holds lines that look
    // like codes. When it does not match, or is not a number, the message ends where the next code
    // begins; with no code after it yet, the whole thing stays incomplete. A header cut off before
    // its line ends is dropped where a message, an answer or a ring begins after it. The SMS
    // prompt keeps an error that follows it but not a ring. A tail that could begin a code, down
    // to a lone carriage return, is kept back, while one that cannot, like bare OK, is given out.
    const std::vector<Case> table = {
        {"a plain answer", Ok, {Ok}, ""},
        {"an answer of two lines", Signal, {Signal}, ""},
        {"answer then ring", Signal + Ring, {Signal, Ring}, ""},
        {"ring then answer", Ring + Signal, {Ring, Signal}, ""},
        {"two rings", Ring + Ring, {Ring, Ring}, ""},
        {"message then confirmation", NewMessage("hi") + Confirmed, {NewMessage("hi"), Confirmed}, ""},
        {"answer then message", Ok + NewMessage("hello"), {Ok, NewMessage("hello")}, ""},
        {"message then answer", NewMessage("hello") + Signal, {NewMessage("hello"), Signal}, ""},
        {"a confirmation keeps its OK", Confirmed + Ring, {Confirmed, Ring}, ""},
        {"an error then an answer", CmsError + Ok, {CmsError, Ok}, ""},
        {"no carrier after an answer", Ok + NoCarrier, {Ok, NoCarrier}, ""},
        {"an error after an answer", Ok + CmsError, {Ok, CmsError}, ""},
        {"a message text that looks like codes stays whole",
         NewMessage("x\r\n\r\nRING\r\n\r\nNO CARRIER\r\n$QCMT") + Ring,
         {NewMessage("x\r\n\r\nRING\r\n\r\nNO CARRIER\r\n$QCMT"), Ring},
         ""},
        {"a four-digit length", NewMessage(longText) + Ok, {NewMessage(longText), Ok}, ""},
        {"a length too big takes no answer",
         Header("99") + "short\r\n" + Signal,
         {Header("99") + "short\r\n", Signal},
         ""},
        {"a length too big on a text of two lines",
         Header("99") + "two\r\nlines\r\n" + Ok,
         {Header("99") + "two\r\nlines\r\n", Ok},
         ""},
        {"a length too small", Header("3") + "hello\r\n" + Ring, {Header("3") + "hello\r\n", Ring}, ""},
        {"a length that is not a number takes no message, confirmation or error",
         Header("abc") + "text\r\n" + NewMessage("one") + NewMessage("two") + Confirmed + CmsError,
         {Header("abc") + "text\r\n", NewMessage("one"), NewMessage("two"), Confirmed, CmsError},
         ""},
        {"a message without its text", Header("5") + Ok, {Header("5"), Ok}, ""},
        {"a text not all arrived", Header("20") + "first part", {}, Header("20") + "first part"},
        {"a header not all arrived", Ok + "\r\n$QCMT: \"REC UN", {Ok}, "\r\n$QCMT: \"REC UN"},
        {"a header cut off in its number is dropped at the next message",
         CutHeader + NewMessage("hi"),
         {NewMessage("hi")},
         ""},
        {"a header cut off in its date is dropped at an answer", Header("5").substr(0, 45) + Signal, {Signal}, ""},
        {"a header cut off before its length is dropped at a ring",
         Header("").substr(0, Header("").size() - 2) + Ring,
         {Ring},
         ""},
        {"a header cut off is dropped at a message that has not all arrived",
         Ok + CutHeader + Header("20") + "first",
         {Ok},
         Header("20") + "first"},
        {"a whole header keeps a text that reads like an answer",
         Header("99") + "21,99\r\n" + Ok,
         {Header("99") + "21,99\r\n", Ok},
         ""},
        {"a message without its closing line break",
         NewMessage("hi").substr(0, NewMessage("hi").size() - 2),
         {},
         NewMessage("hi").substr(0, NewMessage("hi").size() - 2)},
        {"a wrong length and no code after it yet", Header("3") + "hello\r\n", {}, Header("3") + "hello\r\n"},
        {"the prompt keeps its error", Prompt + "\r\n" + CmsError, {Prompt + "\r\n" + CmsError}, ""},
        {"but not a ring after it", Prompt + Ring, {Prompt, Ring}, ""},
        {"no line break at all", "OK", {"OK"}, ""},
        {"a ring cut off in its word", Ok + "\r\nRI", {Ok}, "\r\nRI"},
        {"a ring without the end of its line", Signal + "\r\nRING", {Signal}, "\r\nRING"},
        {"a line break that may begin a code", Ok + "\r\n", {Ok}, "\r\n"},
        {"half a line break that may begin a code", "\r", {}, "\r"},
        {"an answer cut inside the line break that ends it", "\r\nOK\r", {"\r\nOK\r"}, ""},
        {"an answer that only looks like the start of a code", "\r\nNO ANSWER\r\n", {"\r\nNO ANSWER\r\n"}, ""},
        {"the prompt's error begun is no code", Prompt + "\r\n+CM", {Prompt + "\r\n+CM"}, ""},
    };
    for (const Case& test : table) {
        const TReceivedSplit split = SplitReceived(test.received);
        EXPECT_EQ(split.codes, test.codes) << test.what;
        EXPECT_EQ(split.incomplete, test.incomplete) << test.what;
    }
}

TEST(ReceivePath, AnAnswerIsCompleteWithItsFinalResult)
{
    // An answer is complete when it ends with a final result line: OK, ERROR, NO CARRIER, BUSY, a
    // +CMS or +CME error, or the SMS prompt. An echoed command before the OK does not matter,
    // while an OK lacking its closing line break, or an empty answer, is not complete.
    const std::vector<std::pair<std::string, bool>> table = {
        {Ok, true},
        {Signal, true},
        {"\r\n21,99\r\n", false},
        {"\r\n+CLCC: 1,1,4,0,0,\"5551234\",129\r\n", false},
        {"\r\n+CLCC: 1,1,4,0,0,\"5551234\",129\r\n" + Ok, true},
        {"\r\nERROR\r\n", true},
        {NoCarrier, true},
        {"\r\nBUSY\r\n", true},
        {CmsError, true},
        {"\r\n+CME ERROR: 3\r\n", true},
        {Prompt, true},
        {"ATE0\r\r\nOK\r\n", true},
        {"\r\nOK", false},
        {"", false},
    };
    for (const auto& [answer, complete] : table)
        EXPECT_EQ(IsCompleteAnswer(answer), complete) << answer;
}

TEST(ReceivePath, UnsolicitedCodesAreToldFromAnswers)
{
    using C = TModemCommand;
    // NO CARRIER is the dial's own answer while a dial is pending and unsolicited otherwise. A
    // +CMS error counts as unsolicited even during an SMS send, whereas the prompt there belongs
    // to the send.
    EXPECT_TRUE(IsUnsolicitedCode(Ring, C::SignalQuality));
    EXPECT_TRUE(IsUnsolicitedCode(NewMessage("x"), C::Dial));
    EXPECT_TRUE(IsUnsolicitedCode(Confirmed, C::Volume));
    EXPECT_TRUE(IsUnsolicitedCode(CmsError, C::SendSms));
    EXPECT_TRUE(IsUnsolicitedCode(NoCarrier, C::Dtmf));
    EXPECT_TRUE(IsUnsolicitedCode(NoCarrier, C::None));
    EXPECT_FALSE(IsUnsolicitedCode(NoCarrier, C::Dial)) << "a failed dial's answer";
    EXPECT_FALSE(IsUnsolicitedCode(Ok, C::SignalQuality));
    EXPECT_FALSE(IsUnsolicitedCode(Signal, C::SignalQuality));
    EXPECT_FALSE(IsUnsolicitedCode(Prompt, C::SendSms));
}

TEST(ReceivePath, ReceivedCodesKeepEveryBlockInOrderAndWakeTheWorker)
{
    // An auto-reset event, so the single zero-time wait below shows whether any block signalled
    // arrival.
    const HANDLE arrived = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    TReceivedCodes codes;
    codes.SetArrivalEvent(arrived);
    codes.AddBlock(Ring);
    codes.AddBlock(Ok + NewMessage("a"));
    // The empty block adds no code, so the count stays at three: the ring, then the OK and the
    // message split out of the second block.
    codes.AddBlock("");
    EXPECT_EQ(WaitForSingleObject(arrived, 0), WAIT_OBJECT_0);
    EXPECT_EQ(codes.Count(), 3u);
    EXPECT_EQ(codes.Take(), Ring);
    EXPECT_EQ(codes.Take(), Ok);
    EXPECT_EQ(codes.Take(), NewMessage("a"));
    EXPECT_EQ(codes.Take(), std::nullopt);
    codes.AddBlock(Ring);
    codes.AddBlock(Header("20"));
    // Clear drops both the queued ring and the header still awaiting its text, so nothing is left
    // and no wait is due.
    codes.Clear();
    EXPECT_EQ(codes.Take(), std::nullopt);
    EXPECT_EQ(codes.MsUntilIncompleteDue(), INFINITE);
    CloseHandle(arrived);
}

TEST(ReceivePath, AMessageSplitOverBlocksIsTakenWholeWhenItsRestHasCome)
{
    struct Case {
        const char* what;
        std::vector<std::string> blocks;
    };
    const std::string message = NewMessage("first part of the text");
    const std::vector<Case> table = {
        {"after the first part of the text", {message.substr(0, 70), message.substr(70)}},
        {"inside the header", {message.substr(0, 20), message.substr(20)}},
        {"before the closing line break", {message.substr(0, message.size() - 2), "\r\n"}},
        {"in three", {message.substr(0, 10), message.substr(10, 50), message.substr(60)}},
    };
    for (const Case& test : table) {
        // A fresh clock per case that never moves, so the incomplete wait cannot run out between
        // blocks.
        FakeClock clock;
        TReceivedCodes codes;
        for (const std::string& block : test.blocks) {
            // Before each block, the first included, nothing whole is there to take.
            EXPECT_EQ(codes.Take(), std::nullopt) << test.what;
            codes.AddBlock(block);
        }
        codes.AddBlock(Ring);
        EXPECT_EQ(codes.Take(), message) << test.what;
        EXPECT_EQ(codes.Take(), Ring) << test.what;
    }
}

TEST(ReceivePath, AnUnsolicitedCodeSplitOverTwoBlocksIsTakenWholeWhereverTheBlocksMeet)
{
    struct Case {
        std::string before;
        std::string code;
    };
    const std::vector<Case> table = {
        {"", Ring}, {Ok, Ring}, {Signal, NoCarrier}, {Ok, CmsError}, {Ring, "\r\n$QCMGS: 4\r\n"},
    };
    for (const Case& test : table) {
        const std::string stream = test.before + test.code;
        // Every cut from one byte in to one byte before the end is tried. Joining what Take gives
        // must rebuild the stream exactly, and the last piece must be the whole code, never two
        // halves.
        for (std::size_t cut = 1; cut < stream.size(); ++cut) {
            TReceivedCodes codes;
            codes.AddBlock(stream.substr(0, cut));
            codes.AddBlock(stream.substr(cut));
            Codes taken;
            while (auto code = codes.Take())
                taken.push_back(*code);
            std::string joined;
            for (const std::string& code : taken)
                joined += code;
            EXPECT_EQ(joined, stream) << "cut at " << cut << " of " << stream;
            EXPECT_EQ(taken.back(), test.code) << "cut at " << cut << " of " << stream;
        }
    }
}

TEST(ReceivePath, AHeaderCutOffIsDroppedAndTheNextMessageKeepsItsOwnSender)
{
    FakeClock clock;
    TReceivedCodes codes;
    const std::string cut = "\r\n$QCMT: 1,\"0,55";
    const std::string next = "\r\n$QCMT: 1,\"0,5551234\",\"24/05/01,10:20:30+00\",5\r\nHello\r\n";
    codes.AddBlock(cut);
    EXPECT_EQ(codes.Take(), std::nullopt);
    codes.AddBlock(next);
    // The next message comes out whole, without the cut header's bytes in front of it.
    EXPECT_EQ(codes.Take(), next);
    EXPECT_EQ(codes.Take(), std::nullopt);

    codes.AddBlock(cut);
    clock.Advance(TReceivedCodes::IncompleteWaitMs - 100);
    codes.AddBlock(next.substr(0, 30));
    // With the cut header dropped, the wait restarts at the next message's first block. The full
    // IncompleteWaitMs therefore remains rather than 100 ms.
    EXPECT_EQ(codes.MsUntilIncompleteDue(), TReceivedCodes::IncompleteWaitMs)
        << "the next message waits from its own start, not from the header dropped";
    codes.AddBlock(next.substr(30));
    EXPECT_EQ(codes.Take(), next);
    EXPECT_EQ(codes.Take(), std::nullopt);
}

TEST(ReceivePath, AMessageStillIncompleteIsGivenOutWithWhatCameAfterABound)
{
    FakeClock clock;
    TReceivedCodes codes;
    const std::string first = Header("99") + "short";
    constexpr DWORD Wait = TReceivedCodes::IncompleteWaitMs;
    codes.AddBlock(first);
    EXPECT_EQ(codes.MsUntilIncompleteDue(), Wait);
    clock.Advance(Wait - 400);
    codes.AddBlock("\r\n");
    EXPECT_EQ(codes.MsUntilIncompleteDue(), 400u) << "the wait counts from the message's first block";
    // With 399 of the last 400 ms gone, Take still holds the message back. The final millisecond
    // makes it due, and it comes out with the line break that arrived later.
    clock.Advance(399);
    EXPECT_EQ(codes.Take(), std::nullopt);
    clock.Advance(1);
    EXPECT_EQ(codes.MsUntilIncompleteDue(), 0u);
    EXPECT_EQ(codes.Take(), first + "\r\n");
    EXPECT_EQ(codes.MsUntilIncompleteDue(), INFINITE);

    // The header claims 30000 bytes, but only MaxIncompleteBytes of text follow; Take gives them
    // out at once, with no time passed.
    const std::string huge = Header("30000") + std::string(TReceivedCodes::MaxIncompleteBytes, 'x');
    codes.AddBlock(huge);
    EXPECT_EQ(codes.Take(), huge) << "nor is more than a bound kept back";
}

// A port that takes requests while it is open.
class RequestPort : public TCommandPort {
public:
    // A closed port refuses every write, and an open one records each write as one request, so a
    // command split over writes would show as several entries.
    explicit RequestPort(bool open) : m_open(open) {}
    bool WriteCommData(const void* data, std::size_t length) override
    {
        if (!m_open)
            return false;
        requests.emplace_back(static_cast<const char*>(data), length);
        return true;
    }
    std::vector<std::string> requests;

private:
    bool m_open;
};

TEST(ReceivePath, ComWriteStrHandsACommandOverInOneRequest)
{
    RequestPort open(true);
    EXPECT_TRUE(ComWriteStr(open, "AT+CSQ\r\n"));
    // An empty command reports success without making any write request.
    EXPECT_TRUE(ComWriteStr(open, ""));
    EXPECT_EQ(open.requests, (std::vector<std::string>{"AT+CSQ\r\n"})) << "nothing to hand over asks nothing";

    RequestPort closed(false);
    EXPECT_FALSE(ComWriteStr(closed, "AT+CSQ\r\n"));
}

} // namespace
