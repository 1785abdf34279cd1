/*
 * Drives a media control interface device through mciSendCommandA. Open closes any open device,
 * opens FileName and keeps the device ID, and Play, Stop, Rewind and Close send their commands to
 * that ID. Each command's result goes through Check, which stores it in Error and throws
 * EMCIDeviceError with the device's text when it is not zero. When Notify is set, each command
 * names the hidden window made in the constructor as its callback, and WndProc turns MM_MCINOTIFY
 * for the current device into NotifyValue and an OnNotify call. A device ID of zero means nothing
 * is open.
 */
#include "platform/classlib/forms/MPlayer.h"

#include "platform/classlib/core/AllocateHWnd.h"
#include "platform/classlib/core/TypInfo.h"
#include "platform/winapi/mci/MMSystem.h"

#include <utility>

namespace {

// Publishes FileName and OnNotify to form data; Notify is not published.
void DescribeMediaPlayer(TClassBuilder& c)
{
    c.String("FileName", &TMediaPlayer::FileName, &TMediaPlayer::SetFileName);
    c.Event("OnNotify", &TMediaPlayer::OnNotify, &TMediaPlayer::SetOnNotify);
}

// Maps the notification's wParam to TMPNotifyValues; any flag other than the three named ones
// becomes nvFailure.
TMPNotifyValues NotifyValueOf(WPARAM flag)
{
    switch (flag) {
    case MCI_NOTIFY_SUCCESSFUL:
        return nvSuccessful;
    case MCI_NOTIFY_SUPERSEDED:
        return nvSuperseded;
    case MCI_NOTIFY_ABORTED:
        return nvAborted;
    default:
        return nvFailure;
    }
}

} // namespace

CLASSLIB_IMPLEMENT_CLASS(TMediaPlayer, TComponent, ComponentCreator<TMediaPlayer>, DescribeMediaPlayer)

TMediaPlayer::TMediaPlayer(TComponent* owner)
    : TComponent(owner), m_window(AllocateHWnd([this](TMessage& message) { WndProc(message); }))
{
}

// Closes an open device without Check, so a device that refuses cannot make the destructor throw;
// the window is freed after the device is closed.
TMediaPlayer::~TMediaPlayer()
{
    if (m_deviceId)
        (void)mciSendCommandA(m_deviceId, MCI_CLOSE, 0, 0);
    if (m_window)
        DeallocateHWnd(m_window);
}

// Asks the device for its mode on each call. No device, a failed query or an unlisted mode all
// give mpNotReady. The query bypasses Check, so it never throws and leaves Error unchanged.
TMPModes TMediaPlayer::Mode() const
{
    MCI_STATUS_PARMS status{};
    status.dwItem = MCI_STATUS_MODE;
    if (!m_deviceId || mciSendCommandA(m_deviceId, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status)))
        return mpNotReady;
    switch (status.dwReturn) {
    case MCI_MODE_STOP:
        return mpStopped;
    case MCI_MODE_PLAY:
        return mpPlaying;
    case MCI_MODE_RECORD:
        return mpRecording;
    case MCI_MODE_SEEK:
        return mpSeeking;
    case MCI_MODE_PAUSE:
        return mpPaused;
    case MCI_MODE_OPEN:
        return mpOpen;
    default:
        return mpNotReady;
    }
}

void TMediaPlayer::Open()
{
    // Close runs first, so its error throws before the new file is tried, and m_deviceId is
    // already zero if the open then fails.
    Close();
    MCI_OPEN_PARMSA open{};
    // The callback window only takes effect when MCI_NOTIFY is among the flags.
    open.dwCallback = reinterpret_cast<DWORD_PTR>(m_window);
    open.lpstrElementName = m_fileName.c_str();
    const DWORD flags = MCI_OPEN_ELEMENT | (m_notify ? MCI_NOTIFY : 0);
    Check(mciSendCommandA(0, MCI_OPEN, flags, reinterpret_cast<DWORD_PTR>(&open)));
    m_deviceId = open.wDeviceID;
}

void TMediaPlayer::Close()
{
    // With nothing open, Close does nothing and leaves Error unchanged.
    if (m_deviceId == 0)
        return;
    // The device is gone whatever the answer: its notifications no longer count.
    const MCIDEVICEID device = std::exchange(m_deviceId, 0);
    // MCI_GENERIC_PARMS holds only the callback window, which is set by aggregate initialisation.
    MCI_GENERIC_PARMS close{reinterpret_cast<DWORD_PTR>(m_window)};
    Check(mciSendCommandA(device, MCI_CLOSE, m_notify ? MCI_NOTIFY : 0, reinterpret_cast<DWORD_PTR>(&close)));
}

void TMediaPlayer::Play() { Command(MCI_PLAY); }

void TMediaPlayer::Stop() { Command(MCI_STOP); }

// Rewind only seeks to the start; it does not start playing.
void TMediaPlayer::Rewind() { Command(MCI_SEEK, MCI_SEEK_TO_START); }

// Notify is added to the caller's flags on every command. For example, Rewind with Notify set
// sends MCI_SEEK with MCI_SEEK_TO_START | MCI_NOTIFY.
void TMediaPlayer::Command(unsigned command, unsigned long flags)
{
    // The parameter blocks of these commands all begin with the callback window.
    MCI_PLAY_PARMS parms{};
    parms.dwCallback = reinterpret_cast<DWORD_PTR>(m_window);
    Check(
        mciSendCommandA(m_deviceId, command, flags | (m_notify ? MCI_NOTIFY : 0), reinterpret_cast<DWORD_PTR>(&parms)));
}

// Error is also set on success, so after a command that succeeds it reads zero. When the device
// has no text for the code, the message carries the number instead.
void TMediaPlayer::Check(unsigned long error)
{
    m_error = error;
    if (error == 0)
        return;
    char text[256] = {};
    if (!mciGetErrorStringA(static_cast<MCIERROR>(error), text, sizeof text))
        throw EMCIDeviceError("The media device failed (error " + std::to_string(error) + ").");
    throw EMCIDeviceError(text);
}

void TMediaPlayer::WndProc(TMessage& message)
{
    // Only MM_MCINOTIFY is acted on: its lParam names the device that sent it and its wParam the
    // outcome.
    if (message.Msg != MM_MCINOTIFY)
        return;
    // A notification of a device closed since is stale.
    if (m_deviceId == 0 || static_cast<unsigned>(message.LParam) != m_deviceId)
        return;
    // NotifyValue is stored before OnNotify runs, so the handler can read how the command ended.
    m_notifyValue = NotifyValueOf(message.WParam);
    m_onNotify(this);
}

void RegisterMediaPlayerClasses() { RegisterClasses({TMediaPlayer::StaticClass()}); }
