/*
 * Runs a TTComm worker thread against a recording port and a shared TModemLink in virtual time.
 * Tests queue commands on the link's command queue, feed modem bytes into its Received codes and
 * move the fake clock once the worker waits. They then read the records the worker puts on the
 * response queue. Also checked are the per-command time-outs and the TAnswerWait arithmetic that
 * keeps stalls and undelivered bytes from counting as silence. The rest covers the two-part SMS
 * write, the caller-id delay, and how unsolicited codes, split answers and a full response queue
 * keep their order.
 */
#include "EngineTestDoubles.h"

#include "apps/modem/core/ATCommands.h"
#include "apps/modem/core/TTComm.h"

#include "platform/winapi/kernel/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

const std::string Ok = "\r\nOK\r\n";
const std::string Ring = "\r\nRING\r\n";
// Built with the ATCommands senders, so each Cmd compared below is the text the worker writes.
const TCommand Csq = Sent(SendCSQ);
const TCommand Dial = Sent([](TBuffer& queue) { (void)SendATD(queue, "5551234"); });
const TCommand CallerId = Sent(SendCallerID);
const TCommand Mute = Sent([](TBuffer& queue) { SendMute(queue, true); });

// A message whose length field matches its text, e.g. 9 for message 1.
std::string NewMessage(int n)
{
    const std::string text = "message " + std::to_string(n);
    return "\r\n$QCMT: \"REC UNREAD\",\"5551234\",\"24/05/01,10:20:30+00\"," + std::to_string(text.size()) + "\r\n" +
           text + "\r\n";
}

// The worker on a port that records, in virtual time: the test moves the clock, so the 30 s of a
// dial's wait pass at once.
class WorkerTest : public ::testing::Test {
protected:
    WorkerTest()
    {
        // Each response-queue change wakes the worker and notifies waiters under m_lock, so
        // AwaitResponses cannot miss it.
        m_link.ResponseQueue.SetOnChange([this] {
            m_link.WakeWorker();
            const std::lock_guard guard(m_lock);
            m_changed.notify_all();
        });
    }
    // Ends the worker first: m_lock and m_changed, which the change hook uses, are declared after
    // it and would otherwise be destroyed before it.
    ~WorkerTest() override { m_worker.reset(); }

    void Queue(const TCommand& command) { ASSERT_TRUE(m_link.CommandQueue.Push(command)); }

    // Blocks until the response queue holds `count` records.
    void AwaitResponses(int count)
    {
        std::unique_lock guard(m_lock);
        // Bounded by a minute of real time, and rechecked on each notification from the response
        // queue's change hook.
        ASSERT_TRUE(m_changed.wait_for(guard, std::chrono::minutes(1), [&] {
            return m_link.ResponseQueue.Count() >= count;
        })) << "the worker did not answer";
    }

    // Takes records oldest first until the queue is empty.
    std::vector<TCommand> TakeResponses()
    {
        std::vector<TCommand> records;
        while (!m_link.ResponseQueue.IsEmpty()) {
            records.push_back(m_link.ResponseQueue.Head());
            (void)m_link.ResponseQueue.Remove(0);
        }
        return records;
    }

    // Runs the clock on by `ms` once the worker waits with a time-out.
    void Advance(std::uint64_t ms)
    {
        // Time moved before the worker is in its timed wait would pass unseen, so the advance
        // first waits for one timed waiter.
        m_clock.AwaitTimedWaiters(1);
        m_clock.Advance(ms);
    }

    FakeClock m_clock;
    TModemLink m_link;
    RecordingPort m_port;
    TTCommPtr m_worker{new TTComm(m_link, m_port)};
    std::mutex m_lock;
    std::condition_variable m_changed;
};

TEST_F(WorkerTest, ACommandAndItsAnswerGoOntoTheResponseQueue)
{
    Queue(Csq);
    m_worker->Resume();
    ASSERT_TRUE(m_port.AwaitWritten(Csq.Cmd));
    m_link.Received.AddBlock("\r\n21,99\r\n" + Ok);
    AwaitResponses(1);
    const std::vector<TCommand> records = TakeResponses();
    EXPECT_EQ(records[0].Cmd, Csq.Cmd);
    EXPECT_EQ(records[0].Data, "\r\n21,99\r\n" + Ok);
    EXPECT_EQ(records[0].Kind, ckAnswered);
}

TEST_F(WorkerTest, ACommandWithoutAnAnswerTimesOutOnceAndEndsTheWorker)
{
    struct Case {
        TCommand command;
        std::uint64_t timeout;
    };
    const std::vector<Case> table = {
        {Dial, 30010},
        {Sent([](TBuffer& queue) { (void)SendFeatureCode(queue, TFeatureCode::CallWaitingOn); }), 30010},
        {Sent(SendATH), 10010},
        {Csq, 3010},
        {Sent([](TBuffer& queue) { (void)SendVolume(queue, "6"); }), 3010},
    };
    for (const Case& test : table) {
        const std::string& cmd = test.command.Cmd;
        // Each case gets a fresh worker, since a time-out ends the previous one.
        m_worker.reset(new TTComm(m_link, m_port));
        Queue(test.command);
        Queue(Mute);
        m_worker->Resume();
        // The first advance stops one millisecond short. The zero advance returns only once the
        // worker waits again, and no record may exist yet. The final millisecond then gives
        // exactly one time-out record; for CSQ that means 3009 ms, then 0, then 1, reaching 3010.
        Advance(test.timeout - 1);
        Advance(0);
        EXPECT_TRUE(m_link.ResponseQueue.IsEmpty()) << cmd;
        Advance(1);
        (void)m_worker->WaitFor();
        const std::vector<TCommand> records = TakeResponses();
        ASSERT_EQ(records.size(), 1u) << cmd;
        EXPECT_EQ(records[0].Kind, ckTimedOut);
        EXPECT_EQ(records[0].Cmd, cmd);
        EXPECT_EQ(records[0].Data, cmd) << "a time-out record carries the command twice";
        EXPECT_EQ(records[0].Command, test.command.Command);
        EXPECT_EQ(m_link.CommandQueue.Count(), 1) << "the worker ended before the next command";
        m_link.CommandQueue.Clear();
    }
}

TEST(AnswerWaitTest, AWaitIsOverOnlyOnceItsTimeHasPassedWhileTheWorkerRan)
{
    // Each case: a wait of 3010 ms begun at 0, the blocks the worker made (when it asked, for how
    // long, when it came back), and what is left of the wait after the last one.
    struct Block {
        std::uint64_t askedAt;
        DWORD asked;
        std::uint64_t back;
    };
    struct Case {
        const char* what;
        std::vector<Block> blocks;
        DWORD remaining;
    };
    constexpr DWORD Grace = TAnswerWait::GraceMs;
    // Woken at 500 of a 3010 ms wait leaves 2510. Returning 60000 ms late counts as a stall and
    // leaves a grace period instead of nothing, and a grace block that stalls earns another. Asked
    // for 100 ms and back at 1500, the plain remainder 3010 - 1500 = 1510 exceeds the grace and
    // stands.
    const std::vector<Case> table = {
        {"back on time at the end", {{0, 3010, 3010}}, 0},
        {"woken early by a block", {{0, 3010, 500}}, 2510},
        {"a little late is still on time", {{0, 3010, 3010 + TAnswerWait::LateToleranceMs}}, 0},
        {"a stall through the whole wait", {{0, 3010, 63010}}, Grace},
        {"the grace after a stall, on time", {{0, 3010, 63010}, {63010, Grace, 63010 + Grace}}, 0},
        {"a stall inside the grace", {{0, 3010, 63010}, {63010, Grace, 90000}}, Grace},
        {"an early stall that leaves more than the grace", {{0, 100, 1500}}, 1510},
    };
    for (const Case& test : table) {
        TAnswerWait wait(0, 3010);
        for (const Block& block : test.blocks)
            wait.Woke(block.askedAt, block.asked, block.back);
        EXPECT_EQ(wait.Remaining(test.blocks.back().back), test.remaining) << test.what;
    }
}

TEST(AnswerWaitTest, BytesWaitingForTheMainThreadHoldTheWaitOpenForAWhile)
{
    constexpr DWORD Grace = TAnswerWait::GraceMs;
    constexpr std::uint64_t Limit = 3010 + TAnswerWait::MaxDeliveryWaitMs;
    struct Case {
        const char* what;
        std::uint64_t waitingAt;
        std::uint64_t askedAt;
        DWORD remaining;
    };
    const std::vector<Case> table = {
        {"at the time-out: a grace more", 3010, 3010, Grace},
        {"before the time-out: nothing changes", 1000, 1000, 2010},
        {"near the limit: up to the limit", Limit - 10, Limit - 10, 10},
        {"past the limit: over", Limit, Limit, 0},
    };
    for (const Case& test : table) {
        TAnswerWait wait(0, 3010);
        // Bytes awaiting delivery, noted at the time-out, add one grace, while noted earlier they
        // change nothing (3010 - 1000 = 2010). The extension never runs past Limit: at Limit - 10
        // only 10 ms remain, and at Limit none.
        wait.AwaitingDelivery(test.waitingAt);
        EXPECT_EQ(wait.Remaining(test.askedAt), test.remaining) << test.what;
    }
}

TEST_F(WorkerTest, AnAnswerThatWaitsForTheMainThreadIsNotTakenForSilence)
{
    Queue(Csq);
    // The port reports bytes still waiting for the main thread. When the 3010 ms run out, the
    // worker must ask the port and keep waiting instead of recording a time-out.
    m_port.SetReceivedDataWaiting(true);
    m_worker->Resume();
    ASSERT_TRUE(m_port.AwaitWritten(Csq.Cmd));
    Advance(3010);
    ASSERT_TRUE(m_port.AwaitAskedForWaitingData()) << "the worker gave up without asking";
    m_port.SetReceivedDataWaiting(false);
    m_link.Received.AddBlock("\r\n21,99\r\n" + Ok);
    AwaitResponses(1);
    EXPECT_EQ(TakeResponses()[0].Kind, ckAnswered);
}

TEST_F(WorkerTest, AnSmsSendIsWrittenInTwoPartsAndItsSilenceIsNotFatal)
{
    const std::string line = "AT$QCMGS=\"5551234\"\r";
    const std::string text = "Hello\x1A";
    // The number line goes first, and the text, with a 0x1A byte appended, goes 300 ms later as a
    // separate request.
    Queue(Sent([](TBuffer& queue) { (void)SendSMS(queue, "5551234", "Hello"); }));
    m_worker->Resume();
    ASSERT_TRUE(m_port.AwaitWritten(line));
    Advance(300);
    ASSERT_TRUE(m_port.AwaitWritten(line + text));
    const std::vector<WriteRequest> requests = m_port.Requests();
    ASSERT_EQ(requests.size(), 2u) << "the line and the text, each in one request";
    EXPECT_EQ(requests[0].bytes, line);
    EXPECT_EQ(requests[1].bytes, text);
    EXPECT_EQ(requests[1].atMs - requests[0].atMs, 300u) << "the text follows the prompt's pause";

    // No answer within 3010 ms puts no record on the response queue and does not end the worker,
    // unlike the time-outs above.
    Advance(3010);
    Queue(Csq);
    ASSERT_TRUE(m_port.AwaitWritten(line + text + Csq.Cmd)) << "the worker goes on after an unanswered SMS";
    EXPECT_EQ(m_port.Requests().back().bytes, Csq.Cmd);
    EXPECT_TRUE(m_link.ResponseQueue.IsEmpty());
}

TEST_F(WorkerTest, TheCallerIsAskedForAMomentAfterTheRingInOneRequest)
{
    // Read from the fake clock, so the write's timestamp is measured in the same virtual time.
    const std::uint64_t queuedAt = GetTickCount64();
    Queue(CallerId);
    m_worker->Resume();
    Advance(50);
    ASSERT_TRUE(m_port.AwaitWritten(CallerId.Cmd));
    const std::vector<WriteRequest> requests = m_port.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].bytes, CallerId.Cmd);
    EXPECT_EQ(requests[0].atMs - queuedAt, 50u) << "the modem gets its moment to learn the caller";
}

TEST_F(WorkerTest, CodesArrivingDuringAWaitAreKeptApartFromTheAnswer)
{
    // The ring queued before the command comes out first with an empty Cmd. During the dial's
    // wait, the messages and the confirmation with its own OK are unsolicited. Only the OK in the
    // last block answers the dial, ahead of the ring that follows it.
    m_link.Received.AddBlock(Ring);
    Queue(Dial);
    m_worker->Resume();
    ASSERT_TRUE(m_port.AwaitWritten(Dial.Cmd));
    m_link.Received.AddBlock(NewMessage(1));
    m_link.Received.AddBlock("\r\n$QCMGS: 7\r\n" + Ok + NewMessage(2));
    m_link.Received.AddBlock(Ok + Ring);
    AwaitResponses(6);
    const std::vector<TCommand> records = TakeResponses();
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0].Cmd, "") << "the ring that came before the command";
    EXPECT_EQ(records[1].Data, NewMessage(1));
    EXPECT_EQ(records[1].Cmd, "");
    EXPECT_EQ(records[2].Data, "\r\n$QCMGS: 7\r\n" + Ok);
    EXPECT_EQ(records[3].Data, NewMessage(2));
    EXPECT_EQ(records[4].Cmd, Dial.Cmd);
    EXPECT_EQ(records[4].Data, Ok);
    EXPECT_EQ(records[5].Cmd, "");
    EXPECT_EQ(records[5].Data, Ring);
}

TEST_F(WorkerTest, AnAnswerOverSeveralBlocksIsOneAnswerUpToItsFinalResult)
{
    const std::string callList = "\r\n+CLCC: 1,1,4,0,0,\"5551234\",129\r\n";
    Queue(CallerId);
    m_worker->Resume();
    Advance(50);
    ASSERT_TRUE(m_port.AwaitWritten(CallerId.Cmd));
    // The call list arrives in two blocks, and a ring comes in before the final OK. The ring is
    // recorded first, and the answer is held until the OK closes it.
    m_link.Received.AddBlock(callList.substr(0, 20));
    m_link.Received.AddBlock(callList.substr(20));
    m_link.Received.AddBlock(Ring);
    m_link.Received.AddBlock(Ok);
    AwaitResponses(2);
    const std::vector<TCommand> records = TakeResponses();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Cmd, "");
    EXPECT_EQ(records[0].Data, Ring);
    EXPECT_EQ(records[1].Cmd, "AT+CLCC\r");
    EXPECT_EQ(records[1].Data, callList + Ok) << "the OK closes the answer, it is no code of its own";
}

TEST_F(WorkerTest, AnAnswerWithoutItsFinalResultIsStillTheAnswerWhenTheTimeIsUp)
{
    Queue(Csq);
    m_worker->Resume();
    ASSERT_TRUE(m_port.AwaitWritten(Csq.Cmd));
    // An answer lacking its final result is still recorded as answered when the 3010 ms run out,
    // and the worker keeps taking commands.
    m_link.Received.AddBlock("\r\n21,99\r\n");
    Advance(3010);
    AwaitResponses(1);
    const std::vector<TCommand> records = TakeResponses();
    EXPECT_EQ(records[0].Cmd, Csq.Cmd);
    EXPECT_EQ(records[0].Data, "\r\n21,99\r\n");
    EXPECT_EQ(records[0].Kind, ckAnswered);
    Queue(Mute);
    EXPECT_TRUE(m_port.AwaitWritten("AT+CMUT=1\r")) << "the worker goes on";
}

TEST_F(WorkerTest, AnAnswerThatRunsOnWithoutItsFinalResultIsGivenOutBeforeARecordCannotHoldIt)
{
    Queue(Dial);
    m_worker->Resume();
    ASSERT_TRUE(m_port.AwaitWritten("AT+CDV5551234\r"));
    // Three 4000-byte blocks without a final result must come out as one answer record holding all
    // 12000 bytes, with no fake time passed.
    const std::string noise(4000, 'x');
    for (int block = 0; block < 3; ++block)
        m_link.Received.AddBlock(noise);
    AwaitResponses(1);
    const std::vector<TCommand> records = TakeResponses();
    EXPECT_EQ(records[0].Cmd, "AT+CDV5551234\r");
    EXPECT_EQ(records[0].Data, noise + noise + noise);
}

TEST_F(WorkerTest, AMessageKeptBackForItsRestIsForwardedWhenItsWaitIsOver)
{
    const std::string truncated = "\r\n$QCMT: \"REC UNREAD\",\"5551234\",\"24/05/01,10:20:30+00\",99\r\nshort\r\n";
    m_worker->Resume();
    m_link.Received.AddBlock(truncated);
    // The header claims 99 bytes but the text is short. After IncompleteWaitMs the worker forwards
    // it as it stands, with an empty Cmd.
    Advance(TReceivedCodes::IncompleteWaitMs);
    AwaitResponses(1);
    const std::vector<TCommand> records = TakeResponses();
    EXPECT_EQ(records[0].Cmd, "");
    EXPECT_EQ(records[0].Data, truncated);
}

TEST_F(WorkerTest, AFullResponseQueueHoldsTheWorkerBackAndNothingIsLost)
{
    constexpr int Messages = 500;
    Queue(Csq);
    m_worker->Resume();
    ASSERT_TRUE(m_port.AwaitWritten(Csq.Cmd));
    // Five hundred messages arrive and then the CSQ's OK. The loop drains records in rounds until
    // all 501 have come, and they must keep their arrival order with the answer last.
    for (int n = 0; n < Messages; ++n)
        m_link.Received.AddBlock(NewMessage(n));
    m_link.Received.AddBlock(Ok);
    std::vector<TCommand> records;
    while (records.size() < Messages + 1) {
        AwaitResponses(1);
        for (TCommand& record : TakeResponses())
            records.push_back(std::move(record));
    }
    for (int n = 0; n < Messages; ++n)
        ASSERT_EQ(records[static_cast<std::size_t>(n)].Data, NewMessage(n));
    EXPECT_EQ(records.back().Cmd, Csq.Cmd);
    EXPECT_EQ(records.back().Data, Ok);
}

TEST_F(WorkerTest, AnIdleWorkerStopsAtOnce)
{
    m_worker->Resume();
    // Stop on a worker with nothing queued must let WaitFor return and Finished report true.
    m_worker->Stop();
    (void)m_worker->WaitFor();
    EXPECT_TRUE(m_worker->Finished());
}

} // namespace
