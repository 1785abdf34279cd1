/*
 * Connects the serial component, the worker and the main timer. Received blocks go into the link's
 * receive store, and the worker is created, resumed, suspended and stopped here. A command
 * time-out reaches CommandTimedOut through the timer's callback, and StopSession is shared by a
 * lost port and a time-out.
 */
#include "apps/modem/core/ModemEngine.h"

#include "apps/modem/core/ATCommands.h"

#include <string_view>
#include <utility>

TModemEngine::TModemEngine(TModemPort& port, TModemView& view, TModemRecords& records)
    : m_port(port), m_view(view), m_mainTimer(m_state, m_link, view, records)
{
    m_mainTimer.SetOnTimedOut([this](const TCommand&) { CommandTimedOut(); });
}

void TModemEngine::ComReceiveData(TObject*, const void* buffer, WORD length)
{
    // A null buffer or a zero length adds nothing.
    if (buffer && length)
        m_link.Received.AddBlock(std::string_view(static_cast<const char*>(buffer), length));
}

void TModemEngine::CreateWorker()
{
    StopWorker();
    // StopWorker ran first, so the old worker has ended before its replacement is built.
    m_worker.reset(new TTComm(m_link, m_port));
}

void TModemEngine::ResumeWorker()
{
    if (m_worker)
        m_worker->Resume();
}

void TModemEngine::SuspendWorker()
{
    if (m_worker)
        m_worker->Suspend();
}

void TModemEngine::StopWorker() { m_worker.reset(); }

void TModemEngine::PortOpened()
{
    m_state.CsqTickCounter = 0;
    m_state.SignalPollAllowed = true;
}

void TModemEngine::InitialModem() { ::InitialModem(m_link.CommandQueue, m_state); }

void TModemEngine::PortLost()
{
    StopSession();
    AbandonServiceRequest();
}

void TModemEngine::AbandonServiceRequest()
{
    // std::exchange clears the flag and returns its old value, so EndServiceWait runs once per
    // pending request.
    if (std::exchange(m_state.ServiceRequestPending, false))
        m_view.EndServiceWait(TServiceEnd::Unanswered);
}

void TModemEngine::StopSession()
{
    m_view.SetMainTimerEnabled(false);
    // The worker is ended before m_link.Clear, so it no longer uses the queues being emptied.
    StopWorker();
    m_link.Clear();
    m_state.Registered = false;
    m_state.SignalPollAllowed = false;
    m_state.SmsSending = false;
    m_state.SmsReadyForNext = false;
    m_state.SmsWaitTicks = 0;
    m_state.SmsAttempts = 0;
    if (m_state.CallActive() || m_state.CallConnected)
        m_mainTimer.EndCallByNoCarrier();
}

// The request is ended last: telling the user waits for an answer of theirs, and by then the
// port is closed and the port watch free to start the modem again.
void TModemEngine::CommandTimedOut()
{
    StopSession();
    m_port.StopComm();
    m_state.ModemState = TModemState::NoPort;
    m_view.SetStatusText(0, NotRespondingText);
    AbandonServiceRequest();
}
