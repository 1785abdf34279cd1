/*
 * Forwards the main window's calls to a modem engine built on a serial port adapter over the
 * window's TComm, both owned by a private TImpl so the window never sees the engine's types. Most
 * members are one-line reads or writes of the engine's shared application state, or calls into the
 * engine and its command queue. The service and MIN requests queue nothing unless the modem is
 * Initialised and a worker exists.
 */
#include "apps/modem/app/ModemSession.h"

#include "apps/modem/core/ATCommands.h"
#include "apps/modem/core/CommModemPort.h"
#include "apps/modem/core/ModemEngine.h"

struct TModemSession::TImpl {
    // The port is declared before the engine, so it is built first and the engine's constructor
    // receives a constructed port.
    TImpl(TComm& comm, TModemView& view, TModemRecords& records) : port(comm), engine(port, view, records) {}

    TCommModemPort port;
    TModemEngine engine;
};

TModemSession::TModemSession(TComm& comm, TModemView& view, TModemRecords& records)
    : m_impl(std::make_unique<TImpl>(comm, view, records))
{
}

// Defaulted here, where TImpl is complete, because unique_ptr needs the full type to delete it.
TModemSession::~TModemSession() = default;

TModemState TModemSession::ModemState() const { return m_impl->engine.State().ModemState; }

void TModemSession::SetModemState(TModemState state) { m_impl->engine.State().ModemState = state; }

void TModemSession::StartComm() { m_impl->port.StartComm(); }

void TModemSession::StopComm() { m_impl->port.StopComm(); }

void TModemSession::CreateWorker() { m_impl->engine.CreateWorker(); }

void TModemSession::ResumeWorker() { m_impl->engine.ResumeWorker(); }

bool TModemSession::HasWorker() const { return m_impl->engine.HasWorker(); }

void TModemSession::PortLost() { m_impl->engine.PortLost(); }

void TModemSession::ResetSignalPoll() { m_impl->engine.State().CsqTickCounter = 0; }

void TModemSession::PollSignal() { SendCSQ(m_impl->engine.CommandQueue()); }

void TModemSession::InitialModem() { m_impl->engine.InitialModem(); }

void TModemSession::SetSignalPollAllowed(bool allowed) { m_impl->engine.State().SignalPollAllowed = allowed; }

bool TModemSession::RequestService(TFeatureCode code, const std::string& number)
{
    if (ModemState() != TModemState::Initialised || !HasWorker())
        return false;
    if (!SendFeatureCode(m_impl->engine.CommandQueue(), code, number))
        return false;
    // Marked pending only after the feature code was queued; a refused send leaves the flag as it
    // was.
    m_impl->engine.State().ServiceRequestPending = true;
    return true;
}

void TModemSession::AbandonServiceRequest() { m_impl->engine.AbandonServiceRequest(); }

bool TModemSession::SendNewMin(const std::string& value)
{
    // Short-circuits: SendMin is called, and can queue, only when the state check and the worker
    // check both pass.
    return ModemState() == TModemState::Initialised && HasWorker() && SendMin(m_impl->engine.CommandQueue(), value);
}

bool TModemSession::CallActive() const { return m_impl->engine.State().CallActive(); }

void TModemSession::MainTimerTick() { m_impl->engine.MainTimerTick(); }

void TModemSession::CountCallSecond() { ++m_impl->engine.State().CallSeconds; }

void TModemSession::ComReceiveData(TObject* sender, const void* buffer, WORD length)
{
    m_impl->engine.ComReceiveData(sender, buffer, length);
}

TBuffer& TModemSession::CommandQueue() { return m_impl->engine.CommandQueue(); }

void TModemSession::SuspendWorker() { m_impl->engine.SuspendWorker(); }

TModemSession::TCallFlags TModemSession::CallFlags() const
{
    const TApplicationState& state = m_impl->engine.State();
    // A copy of the four call fields, taken together at one moment.
    return {state.CallIncoming, state.CallOutgoing, state.CallConnected, state.CallSeconds};
}

void TModemSession::SetCallOutgoing(bool outgoing) { m_impl->engine.State().CallOutgoing = outgoing; }

std::string TModemSession::LastDialledNumber() const { return m_impl->engine.State().LastDialledNumber; }

void TModemSession::SetLastDialledNumber(const std::string& number)
{
    m_impl->engine.State().LastDialledNumber = number;
}

std::vector<std::string>& TModemSession::NameListNumbers() { return m_impl->engine.State().NameListNumbers; }

bool TModemSession::ToggleMuted()
{
    bool& muted = m_impl->engine.State().Muted;
    muted = !muted;
    return muted;
}

void TModemSession::QueueSms(const std::string& item) { m_impl->engine.State().SmsQueue.push_back(item); }
