/*
 * Runs a serial port as a component. StartComm opens and configures the port, then starts a reader
 * and a writer thread that share the port, one manual-reset close event and a notifier bound to a
 * hidden window. The workers post received blocks, line errors, modem changes, hang-ups and
 * send-empty notices there, and CommWndProc turns each into its handler call on the window's
 * thread; writes travel the other way as heap blocks posted to the writer. StopComm stops the
 * reader, then the writer, and only then closes the handles and drops the notifier. DescribeComm
 * publishes the line settings.
 */
#include "libs/serial/Pelcomm.h"

#include "libs/serial/LocalBlock.h"
#include "libs/serial/ReadThread.h"
#include "libs/serial/WriteThread.h"

#include "platform/rtl/Trace.h"
#include "platform/winapi/kernel/Handles.h"
#include "platform/winapi/kernel/Synch.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Passed to SetupComm as both the input and the output queue size, in bytes.
constexpr DWORD QueueSize = 4096;
// How long stopping waits for each worker to end, and how long opening waits for the writer to
// become ready.
constexpr DWORD ThreadStopTimeoutMs = 10000;
// The two aborts end pending overlapped reads and writes; the two clears drop whatever the driver
// still buffers.
constexpr DWORD PurgeAll = PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR;

// What the component does with its port and what it hands the application, on the "serial"
// channel; the bytes themselves are on the "comm" channel.
void TraceSerial(const std::string& port, std::string_view event)
{
    // Checked first, so the message string is built only when the channel is on.
    if (TraceEnabled(TraceChannel::Serial))
        TraceLine(TraceChannel::Serial, port + ": " + std::string(event));
}

std::string Hex(DWORD value)
{
    // Room for the longest result, "0xFFFFFFFF", and its terminator; 8 gives "0x8".
    char text[16];
    std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(value));
    return text;
}

const TTypeInfo& CardinalTypeInfo()
{
    // The full DWORD range, matching the Win32 fields the Cardinal properties fill: the baud rate
    // and the five timeouts.
    static const TTypeInfo info = RangeTypeInfo("Cardinal", 0, 0xFFFFFFFF);
    return info;
}

const TTypeInfo& WordTypeInfo()
{
    // The full WORD range, the type of the DCB's XonLim and XoffLim.
    static const TTypeInfo info = RangeTypeInfo("Word", 0, 0xFFFF);
    return info;
}

DWORD DtrFlags(TDtrControl control)
{
    // Places the Win32 DTR control value in its field of the DCB flags; DtrDisable gives zero, the
    // value of DTR_CONTROL_DISABLE.
    switch (control) {
    case TDtrControl::DtrEnable:
        return DTR_CONTROL_ENABLE << DCB_DTR_CONTROL_SHIFT;
    case TDtrControl::DtrHandshake:
        return DTR_CONTROL_HANDSHAKE << DCB_DTR_CONTROL_SHIFT;
    case TDtrControl::DtrDisable:
        break;
    }
    return 0;
}

DWORD RtsFlags(TRtsControl control)
{
    switch (control) {
    case TRtsControl::RtsEnable:
        return RTS_CONTROL_ENABLE << DCB_RTS_CONTROL_SHIFT;
    case TRtsControl::RtsHandshake:
        return RTS_CONTROL_HANDSHAKE << DCB_RTS_CONTROL_SHIFT;
    // Win32's toggle mode, in which RTS is raised only while bytes are waiting to be sent.
    case TRtsControl::RtsTransmissionAvailable:
        return RTS_CONTROL_TOGGLE << DCB_RTS_CONTROL_SHIFT;
    case TRtsControl::RtsDisable:
        break;
    }
    return 0;
}

void DescribeComm(TClassBuilder& c)
{
    // Registers each published property with its getter, setter and stored default: 9600 baud,
    // eight data bits, no parity, one stop bit, XON/XOFF flow control both ways, and DTR and RTS
    // turned on.
    c.String("CommName", &TComm::CommName, &TComm::SetCommName);
    c.Ordinal("BaudRate", CardinalTypeInfo(), &TComm::BaudRate, &TComm::SetBaudRate).Default(9600);
    c.Boolean("ParityCheck", &TComm::ParityCheck, &TComm::SetParityCheck).Default(false);
    c.Boolean("Outx_CtsFlow", &TComm::Outx_CtsFlow, &TComm::SetOutx_CtsFlow).Default(false);
    c.Boolean("Outx_DsrFlow", &TComm::Outx_DsrFlow, &TComm::SetOutx_DsrFlow).Default(false);
    c.Enum("DtrControl", DtrControlTypeInfo(), &TComm::DtrControl, &TComm::SetDtrControl)
        .Default(TDtrControl::DtrEnable);
    c.Boolean("DsrSensitivity", &TComm::DsrSensitivity, &TComm::SetDsrSensitivity).Default(false);
    c.Boolean("TxContinueOnXoff", &TComm::TxContinueOnXoff, &TComm::SetTxContinueOnXoff).Default(true);
    c.Boolean("Outx_XonXoffFlow", &TComm::Outx_XonXoffFlow, &TComm::SetOutx_XonXoffFlow).Default(true);
    c.Boolean("Inx_XonXoffFlow", &TComm::Inx_XonXoffFlow, &TComm::SetInx_XonXoffFlow).Default(true);
    c.Boolean("ReplaceWhenParityError", &TComm::ReplaceWhenParityError, &TComm::SetReplaceWhenParityError)
        .Default(false);
    c.Boolean("IgnoreNullChar", &TComm::IgnoreNullChar, &TComm::SetIgnoreNullChar).Default(false);
    c.Enum("RtsControl", RtsControlTypeInfo(), &TComm::RtsControl, &TComm::SetRtsControl)
        .Default(TRtsControl::RtsEnable);
    c.Ordinal("XonLimit", WordTypeInfo(), &TComm::XonLimit, &TComm::SetXonLimit).Default(500);
    c.Ordinal("XoffLimit", WordTypeInfo(), &TComm::XoffLimit, &TComm::SetXoffLimit).Default(500);
    c.Enum("ByteSize", ByteSizeTypeInfo(), &TComm::ByteSize, &TComm::SetByteSize).Default(TByteSize::_8);
    c.Enum("Parity", ParityTypeInfo(), &TComm::Parity, &TComm::SetParity).Default(TParity::None);
    c.Enum("StopBits", StopBitsTypeInfo(), &TComm::StopBits, &TComm::SetStopBits).Default(TStopBits::_1);
    c.Ordinal("XonChar", CharTypeInfo(), &TComm::XonChar, &TComm::SetXonChar).Default(17);
    c.Ordinal("XoffChar", CharTypeInfo(), &TComm::XoffChar, &TComm::SetXoffChar).Default(19);
    c.Ordinal("ReplacedChar", CharTypeInfo(), &TComm::ReplacedChar, &TComm::SetReplacedChar).Default(0);
    // With both read totals at zero, a read that has bytes returns once the line has been quiet
    // for this many milliseconds; zero write totals mean writes have no total timeout.
    c.Ordinal("ReadIntervalTimeout", CardinalTypeInfo(), &TComm::ReadIntervalTimeout, &TComm::SetReadIntervalTimeout)
        .Default(100);
    c.Ordinal("ReadTotalTimeoutMultiplier", CardinalTypeInfo(), &TComm::ReadTotalTimeoutMultiplier,
              &TComm::SetReadTotalTimeoutMultiplier)
        .Default(0);
    c.Ordinal("ReadTotalTimeoutConstant", CardinalTypeInfo(), &TComm::ReadTotalTimeoutConstant,
              &TComm::SetReadTotalTimeoutConstant)
        .Default(0);
    c.Ordinal("WriteTotalTimeoutMultiplier", CardinalTypeInfo(), &TComm::WriteTotalTimeoutMultiplier,
              &TComm::SetWriteTotalTimeoutMultiplier)
        .Default(0);
    c.Ordinal("WriteTotalTimeoutConstant", CardinalTypeInfo(), &TComm::WriteTotalTimeoutConstant,
              &TComm::SetWriteTotalTimeoutConstant)
        .Default(0);
    // Events have no default; CommWndProc calls each only when one is assigned.
    c.Event("OnReceiveData", &TComm::OnReceiveData, &TComm::SetOnReceiveData);
    c.Event("OnReceiveError", &TComm::OnReceiveError, &TComm::SetOnReceiveError);
    c.Event("OnModemStateChange", &TComm::OnModemStateChange, &TComm::SetOnModemStateChange);
    c.Event("OnRequestHangup", &TComm::OnRequestHangup, &TComm::SetOnRequestHangup);
    c.Event("OnSendDataEmpty", &TComm::OnSendDataEmpty, &TComm::SetOnSendDataEmpty);
}

} // namespace

const TTypeInfo& ParityTypeInfo()
{
    // The name order fixes the ordinals FillLineSettings copies straight into the DCB: None 0 to
    // Space 4, Win32's NOPARITY to SPACEPARITY.
    static const TTypeInfo info = EnumerationTypeInfo("TParity", {"None", "Odd", "Even", "Mark", "Space"});
    return info;
}

const TTypeInfo& StopBitsTypeInfo()
{
    // Ordinals 0, 1 and 2 are Win32's ONESTOPBIT, ONE5STOPBITS and TWOSTOPBITS, which
    // FillLineSettings relies on.
    static const TTypeInfo info = EnumerationTypeInfo("TStopBits", {"_1", "_1_5", "_2"});
    return info;
}

const TTypeInfo& ByteSizeTypeInfo()
{
    // Ordinal plus five is the bit count: _5 is 0 and gives 5, _8 is 3 and gives 8.
    static const TTypeInfo info = EnumerationTypeInfo("TByteSize", {"_5", "_6", "_7", "_8"});
    return info;
}

const TTypeInfo& DtrControlTypeInfo()
{
    static const TTypeInfo info = EnumerationTypeInfo("TDtrControl", {"DtrEnable", "DtrDisable", "DtrHandshake"});
    return info;
}

const TTypeInfo& RtsControlTypeInfo()
{
    static const TTypeInfo info =
        EnumerationTypeInfo("TRtsControl", {"RtsEnable", "RtsDisable", "RtsHandshake", "RtsTransmissionAvailable"});
    return info;
}

CLASSLIB_IMPLEMENT_CLASS(TComm, TComponent, ComponentCreator<TComm>, DescribeComm)

TComm::TComm(TComponent* owner) : TComponent(owner)
{
    // Windows belong to the thread that creates them, so every handler runs on this thread; the
    // lambda routes the window's messages to CommWndProc.
    m_window = AllocateHWnd([this](TMessage& message) { CommWndProc(message); });
}

TComm::~TComm()
{
    // Threads stop first, so nothing more is posted to the window while it is taken down.
    StopComm();
    if (m_window) {
        // Data messages still queued carry blocks that would never be freed once the window is
        // gone.
        DiscardReceivedBlocks();
        DeallocateHWnd(m_window);
    }
}

void TComm::StartComm()
{
    if (Opened())
        throw ECommsError("This serial port already opened");
    // Opens through the device namespace, so "COM3" becomes \\.\COM3; ports beyond COM9 can be
    // opened only this way.
    const std::string path = "\\\\.\\" + m_commName;
    // Share mode 0 opens the port exclusively; the overlapped flag lets the reader and the writer
    // each keep an operation pending on the one handle.
    const HANDLE port = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        TraceSerial(m_commName, "open failed, error " + std::to_string(GetLastError()));
        throw ECommsError("Error opening serial port");
    }
    if (!SetupComm(port, QueueSize, QueueSize)) {
        CloseHandle(port);
        throw ECommsError("Cannot setup comm buffer");
    }
    m_port = port;
    // Drops bytes left in the driver's queues from before this open; no thread runs yet, so
    // nothing of ours is aborted.
    PurgeComm(m_port, PurgeAll);
    // Nothing is queued yet, so the send state starts empty.
    m_sendEmpty = true;
    (void)ApplyCommTimeouts();
    // A line that cannot take its settings (a rate the device cannot run, a combination Win32
    // refuses) would run at whatever it had, without flow control, so the open fails instead.
    if (!ApplyCommState()) {
        const DWORD error = GetLastError();
        CloseHandles();
        throw ECommsError("Cannot apply the line settings (error " + std::to_string(error) + ")");
    }

    // Manual-reset and unsignalled: a single SetEvent stays signalled and so reaches both workers.
    m_closeEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!m_closeEvent) {
        CloseHandles();
        throw ECommsError("Unable to create event");
    }
    StartThreads();
    TraceSerial(m_commName, "open at " + std::to_string(m_baudRate) + " baud");
}

void TComm::StartThreads()
{
    // A new notifier per open, so its hang-up flag starts clear; it refers to the component's
    // in-flight counter, which outlives it.
    m_notifier = std::make_unique<TCommNotifier>(m_window, m_receivedBlocksInFlight);
    try {
        m_readThread.reset(new TReadThread(m_port, m_closeEvent, *m_notifier));
    } catch (const std::exception&) {
        CloseHandles();
        throw ECommsError("Unable to create read thread");
    }
    m_readThread->SetPriority(TThreadPriority::tpHighest);
    try {
        m_writeThread.reset(new TWriteThread(m_port, m_closeEvent, *m_notifier, m_sendEmpty));
    } catch (const std::exception&) {
        // The reader has not been started, so it goes without ever touching the port.
        m_readThread.reset();
        CloseHandles();
        throw ECommsError("Unable to create write thread");
    }
    m_writeThread->SetPriority(TThreadPriority::tpHigher);
    // Started only once both exist, so a failed creation never leaves one thread running alone.
    m_readThread->Start();
    m_writeThread->Start();
    // Requests written straight after the open must find the writer's queue.
    if (!m_writeThread->WaitUntilReady(ThreadStopTimeoutMs)) {
        // Both threads run here, so the full stop path is needed, not just CloseHandles.
        StopComm();
        throw ECommsError("Unable to create write thread");
    }
}

void TComm::StopComm()
{
    // Returns at once when nothing is open, so the destructor can call it after an explicit stop.
    if (!Opened())
        return;
    // The workers use the port, the event and the notifier until they end, so the handles close
    // only after both threads are gone.
    StopReadThread();
    StopWriteThread();
    CloseHandles();
    TraceSerial(m_commName, "close");
}

void TComm::StopReadThread()
{
    if (!m_readThread)
        return;
    // The abort completes a pending overlapped read, so a reader waiting on it can return and find
    // the event set.
    SetEvent(m_closeEvent);
    PurgeComm(m_port, PURGE_RXABORT | PURGE_RXCLEAR);
    // A thread still running after ThreadStopTimeoutMs, ten seconds, is terminated.
    if (WaitForSingleObject(m_readThread->Handle(), ThreadStopTimeoutMs) != WAIT_OBJECT_0)
        m_readThread->Terminate();
    m_readThread.reset();
}

void TComm::StopWriteThread()
{
    if (!m_writeThread)
        return;
    // Set again so the writer also stops when stopped on its own; setting an already signalled
    // manual-reset event changes nothing.
    SetEvent(m_closeEvent);
    PurgeComm(m_port, PURGE_TXABORT | PURGE_TXCLEAR);
    // The clear discards every queued byte, so nothing remains to be sent.
    m_sendEmpty = true;
    if (WaitForSingleObject(m_writeThread->Handle(), ThreadStopTimeoutMs) != WAIT_OBJECT_0)
        m_writeThread->Terminate();
    m_writeThread.reset();
}

void TComm::CloseHandles()
{
    // Each handle is nulled after closing, so a later StopComm or failure path does not close it
    // twice.
    if (m_closeEvent) {
        CloseHandle(m_closeEvent);
        m_closeEvent = nullptr;
    }
    if (m_port) {
        CloseHandle(m_port);
        m_port = nullptr;
    }
    // On the open failures before StartThreads the notifier is still empty, and resetting it does
    // nothing.
    m_notifier.reset();
}

bool TComm::WriteCommData(const void* data, std::size_t length)
{
    // Refused when no writer runs, the length is zero or it exceeds MaxWriteLength; the length is
    // handed to the writer as a WORD.
    if (!m_writeThread || length == 0 || length > MaxWriteLength) {
        TraceSerial(m_commName, "write of " + std::to_string(length) + " bytes refused");
        return false;
    }
    // One byte more than the data; LPTR zero-fills, so the byte after the data is zero.
    TLocalBlock block = TLocalBlock::Allocate(length + 1);
    // An empty block means the local heap refused the allocation.
    if (!block)
        return false;
    std::memcpy(block.Data(), data, length);
    // Cleared before the hand-over: the writer sets it again only after it has found its queue
    // empty, so a finished write can never leave it false.
    m_sendEmpty = false;
    if (!m_writeThread->PostWrite(block, static_cast<WORD>(length))) {
        // The write was not queued, so the send state goes back to empty.
        m_sendEmpty = true;
        return false;
    }
    return true;
}

void TComm::CommWndProc(TMessage& message)
{
    switch (message.Msg) {
    // Each case traces its notice and calls its handler only when one is assigned; every message,
    // known or not, gets a result of 0.
    case WM_COMM_DATA:
        HandOverReceivedBlock(message);
        break;
    case WM_COMM_ERROR:
        TraceSerial(m_commName, "line error " + Hex(static_cast<DWORD>(message.LParam)));
        if (m_onReceiveError)
            m_onReceiveError(this, static_cast<DWORD>(message.LParam));
        break;
    case WM_COMM_HANGUP:
        TraceSerial(m_commName, "a worker failed: the port is no longer served");
        if (m_onRequestHangup)
            m_onRequestHangup(this);
        break;
    case WM_COMM_MODEM:
        TraceSerial(m_commName, "modem lines " + Hex(static_cast<DWORD>(message.LParam)));
        if (m_onModemStateChange)
            m_onModemStateChange(this, static_cast<DWORD>(message.LParam));
        break;
    case WM_COMM_SENT:
        if (m_onSendDataEmpty)
            m_onSendDataEmpty(this);
        break;
    default:
        break;
    }
    message.Result = 0;
}

void TComm::HandOverReceivedBlock(const TMessage& message)
{
    // Adopted at once, so the block is freed when this method returns, with no handler set or when
    // the handler throws.
    const TLocalBlock block = TLocalBlock::Adopt(message.LParam);
    // Still counted while the handler runs: the handler is what makes the bytes visible.
    struct TDelivered {
        std::atomic<unsigned>& inFlight;
        ~TDelivered() { --inFlight; }
    } delivered{m_receivedBlocksInFlight};
    if (m_onReceiveData)
        m_onReceiveData(this, block.Data(), LOWORD(message.WParam));
}

void TComm::DiscardReceivedBlocks()
{
    MSG msg;
    // Takes only this window's WM_COMM_DATA messages; each block is freed and its in-flight count
    // taken back.
    while (PeekMessageA(&msg, m_window, WM_COMM_DATA, WM_COMM_DATA, PM_REMOVE)) {
        (void)TLocalBlock::Adopt(msg.lParam);
        --m_receivedBlocksInFlight;
    }
}

bool TComm::ApplyCommTimeouts()
{
    // All five fields are overwritten; a failed GetCommTimeouts still ends the apply with false.
    COMMTIMEOUTS timeouts{};
    if (!GetCommTimeouts(m_port, &timeouts))
        return false;
    timeouts.ReadIntervalTimeout = m_readIntervalTimeout;
    timeouts.ReadTotalTimeoutMultiplier = m_readTotalTimeoutMultiplier;
    timeouts.ReadTotalTimeoutConstant = m_readTotalTimeoutConstant;
    timeouts.WriteTotalTimeoutMultiplier = m_writeTotalTimeoutMultiplier;
    timeouts.WriteTotalTimeoutConstant = m_writeTotalTimeoutConstant;
    return SetCommTimeouts(m_port, &timeouts) != FALSE;
}

bool TComm::ApplyCommState()
{
    // Starts from the port's current DCB, so fields FillLineSettings does not write keep the
    // driver's values.
    DCB dcb{};
    dcb.DCBlength = sizeof(dcb);
    if (!GetCommState(m_port, &dcb))
        return false;
    FillLineSettings(dcb);
    return SetCommState(m_port, &dcb) != FALSE;
}

void TComm::FillLineSettings(DCB& dcb) const
{
    dcb.BaudRate = m_baudRate;
    // The flags are rebuilt whole: DCB_BINARY always, one bit per true boolean property, and the
    // DTR and RTS modes at their shifts.
    dcb.Flags = DCB_BINARY | (m_parityCheck ? DCB_PARITY : 0) | (m_outxCtsFlow ? DCB_OUTX_CTS_FLOW : 0) |
                (m_outxDsrFlow ? DCB_OUTX_DSR_FLOW : 0) | DtrFlags(m_dtrControl) |
                (m_dsrSensitivity ? DCB_DSR_SENSITIVITY : 0) | (m_txContinueOnXoff ? DCB_TX_CONTINUE_ON_XOFF : 0) |
                (m_outxXonXoffFlow ? DCB_OUTX : 0) | (m_inxXonXoffFlow ? DCB_INX : 0) |
                (m_replaceWhenParityError ? DCB_ERROR_CHAR : 0) | (m_ignoreNullChar ? DCB_NULL : 0) |
                RtsFlags(m_rtsControl);
    dcb.XonLim = m_xonLimit;
    dcb.XoffLim = m_xoffLimit;
    // For example _7, ordinal 2, gives 7 data bits.
    dcb.ByteSize = static_cast<BYTE>(static_cast<int>(m_byteSize) + 5);
    // Parity and stop bits are copied by ordinal, which the type infos above keep in Win32's
    // numbering.
    dcb.Parity = static_cast<BYTE>(m_parity);
    dcb.StopBits = static_cast<BYTE>(m_stopBits);
    dcb.XonChar = m_xonChar;
    dcb.XoffChar = m_xoffChar;
    // The driver puts this character in place of bytes with parity errors when DCB_ERROR_CHAR is
    // set.
    dcb.ErrorChar = m_replacedChar;
}
