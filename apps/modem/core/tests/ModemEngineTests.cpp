/*
 * Drives the modem engine against a recording port, view and record store in virtual time. It
 * checks what happens when the modem stops answering, when the port is lost, when a service
 * request is given up and when a worker is replaced. Most tests first run Start, which opens and
 * initialises the engine and answers its echo-off command. They then change the engine's state and
 * queues, and call MainTimerTick to handle what the worker put on the response queue.
 */
#include "EngineTestDoubles.h"

#include "apps/modem/core/ATCommands.h"
#include "apps/modem/core/ModemEngine.h"

#include "platform/winapi/kernel/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// The engine on a port that records, in virtual time.
class ModemEngineTest : public ::testing::Test {
protected:
    ModemEngineTest()
    {
        // Each change to the response queue wakes the worker and signals m_changed, so
        // AwaitResponse can block until a record appears. Notifying while holding m_lock keeps a
        // waiter that has just found the queue empty from missing the signal.
        m_engine.ResponseQueue().SetOnChange([this] {
            m_engine.Link().WakeWorker();
            const std::lock_guard guard(m_lock);
            m_changed.notify_all();
        });
    }

    // Opened and initialised as the port watch does it, the echo-off command answered.
    void Start()
    {
        m_engine.CreateWorker();
        m_engine.PortOpened();
        m_engine.InitialModem();
        m_engine.ResumeWorker();
        ASSERT_TRUE(m_port.AwaitWritten("ATE0\r\n"));
        m_engine.ComReceiveData(nullptr, "\r\nOK\r\n", 6);
        // The OK reaches the worker, which queues its record; only then does the tick have
        // something to handle, and that leaves the state Initialised.
        AwaitResponse();
        m_engine.MainTimerTick();
    }

    void AwaitResponse()
    {
        std::unique_lock guard(m_lock);
        // Waits up to a minute of real time, not fake-clock time, for any record on the response
        // queue.
        ASSERT_TRUE(
            m_changed.wait_for(guard, std::chrono::minutes(1), [&] { return !m_engine.ResponseQueue().IsEmpty(); }));
    }

    FakeClock m_clock;
    RecordingPort m_port;
    RecordingView m_view;
    RecordingRecords m_records;
    TModemEngine m_engine{m_port, m_view, m_records};
    std::mutex m_lock;
    std::condition_variable m_changed;
};

TEST_F(ModemEngineTest, ATimeOutClosesThePortEndsTheCallAndLetsThePortWatchStartAgain)
{
    Start();
    TApplicationState& state = m_engine.State();
    EXPECT_EQ(state.ModemState, TModemState::Initialised);
    state.Registered = true;
    state.CallOutgoing = true;
    state.ServiceRequestPending = true;
    state.SmsQueue = {"5550001*Ann*Hi"};
    m_view.callTimer = true;
    // The user is told of the request last, with the engine already at rest.
    bool portClosedWhenTold = false;
    // At the moment the view hears the request ended, this records whether the port is already
    // closed and the state already NoPort.
    m_view.onServiceEnd = [&] { portClosedWhenTold = !m_port.Open() && state.ModemState == TModemState::NoPort; };
    ASSERT_TRUE(SendATD(m_engine.CommandQueue(), "5551234"));
    ASSERT_TRUE(m_port.AwaitWritten("AT+CDV5551234\r"));
    // Ten signal queries behind the unanswered dial fill the command queue, so the time-out is
    // seen to empty a full queue.
    for (int i = 0; i < 10; ++i)
        SendCSQ(m_engine.CommandQueue());
    EXPECT_TRUE(m_engine.CommandQueue().IsFull());

    // The clock moves only once the worker blocks in its timed wait for the dial's answer; 30010
    // ms then runs that wait out.
    m_clock.AwaitTimedWaiters(1);
    m_clock.Advance(30010);
    AwaitResponse();
    m_engine.MainTimerTick();

    EXPECT_FALSE(m_port.Open()) << "the port is closed";
    EXPECT_FALSE(m_engine.HasWorker());
    EXPECT_TRUE(m_engine.CommandQueue().IsEmpty());
    EXPECT_TRUE(m_engine.ResponseQueue().IsEmpty());
    EXPECT_FALSE(m_view.mainTimer);
    EXPECT_EQ(state.ModemState, TModemState::NoPort) << "the port watch opens it again";
    EXPECT_EQ(m_view.status[0], "Modem not responding.");
    EXPECT_FALSE(state.Registered);
    EXPECT_FALSE(state.CallOutgoing);
    EXPECT_FALSE(m_view.callTimer);
    EXPECT_EQ(m_view.Title(), "Call Fail");
    EXPECT_FALSE(state.ServiceRequestPending);
    EXPECT_EQ(m_view.serviceEnds, std::vector<TServiceEnd>{TServiceEnd::Unanswered});
    EXPECT_TRUE(portClosedWhenTold);
    EXPECT_EQ(state.SmsQueue.size(), 1u) << "the SMS waits for the modem to come back";
}

TEST_F(ModemEngineTest, LosingThePortEndsTheWaitingWorkerAndDropsWhatWasPending)
{
    Start();
    TApplicationState& state = m_engine.State();
    state.CallIncoming = true;
    state.CallConnected = true;
    state.SmsSending = true;
    SendCSQ(m_engine.CommandQueue());
    ASSERT_TRUE(m_port.AwaitWritten("AT+CSQ\r\n"));
    SendCSQ(m_engine.CommandQueue());
    m_engine.ComReceiveData(nullptr, "\r\nRING\r\n", 8);

    // Here the worker still waits for the first CSQ answer, a second CSQ is queued and a RING sits
    // unread in Received. Losing the port must drop all three and end the connected call with one
    // call record, while leaving the port open.
    m_engine.PortLost();

    EXPECT_FALSE(m_engine.HasWorker());
    EXPECT_TRUE(m_engine.CommandQueue().IsEmpty());
    EXPECT_EQ(m_engine.Link().Received.Count(), 0u);
    EXPECT_FALSE(m_view.mainTimer);
    EXPECT_FALSE(state.CallIncoming);
    EXPECT_FALSE(state.CallConnected);
    EXPECT_EQ(m_records.calls.size(), 1u);
    EXPECT_FALSE(state.SmsSending);
    EXPECT_FALSE(state.SignalPollAllowed);
    EXPECT_TRUE(m_port.Open()) << "closing the port is the port watch's";
}

TEST_F(ModemEngineTest, AServiceRequestEndsUnansweredOnceHoweverTheWaitIsGivenUp)
{
    const std::vector<std::pair<const char*, std::function<void()>>> endings = {
        {"the wait given up", [&] { m_engine.AbandonServiceRequest(); }},
        {"the port gone", [&] { m_engine.PortLost(); }},
    };
    // Each way of giving up is called twice and then followed by both ways again, yet the view
    // must hear of the end only once, as Unanswered. Without Start, this holds with no worker and
    // no open port.
    for (const auto& [what, end] : endings) {
        m_view.serviceEnds.clear();
        m_engine.State().ServiceRequestPending = true;
        end();
        end();
        m_engine.AbandonServiceRequest();
        m_engine.PortLost();
        EXPECT_EQ(m_view.serviceEnds, std::vector<TServiceEnd>{TServiceEnd::Unanswered}) << what;
        EXPECT_FALSE(m_engine.State().ServiceRequestPending) << what;
    }
}

TEST_F(ModemEngineTest, ANewWorkerReplacesTheOldOneSoOnlyOneTakesCommands)
{
    Start();
    // A second worker is created and resumed while the first still exists. The port's writes must
    // begin with Start's one ATE0 followed by one CSQ, and the 21,99 answer must reach the view as
    // signal image 3.
    m_engine.CreateWorker();
    m_engine.ResumeWorker();
    SendCSQ(m_engine.CommandQueue());
    ASSERT_TRUE(m_port.AwaitWritten("ATE0\r\nAT+CSQ\r\n"));
    m_engine.ComReceiveData(nullptr, "\r\n21,99\r\n\r\nOK\r\n", 15);
    AwaitResponse();
    m_engine.MainTimerTick();
    EXPECT_EQ(m_view.signalImages.back(), 3);
    EXPECT_EQ(m_port.Written().rfind("ATE0\r\nAT+CSQ\r\n", 0), 0u);
}

} // namespace
