/*
 * Plays tone files from the program folder on a media player and repeats them while the player's
 * Notify switch is on. MediaPlay opens and starts a file. MediaPlayerNotify rewinds and replays it
 * when the player reports a stop with Notify still set. MediaStop clears Notify before stopping.
 * Device errors are caught, and each distinct message is reported only once.
 */
#include "apps/modem/store/RingTones.h"

#include "platform/classlib/forms/MPlayer.h"

#include <cstdio>

TRingTones::TRingTones(TMediaPlayer& player, std::string programFolder, TReportFunction report)
    : m_player(player), m_programFolder(std::move(programFolder)), m_report(std::move(report))
{
}

void TRingTones::MediaPlay(const std::string& file)
{
    const std::string path = m_programFolder + file;
    try {
        m_player.SetFileName(path);
        m_player.Open();
        m_player.Play();
    } catch (const EMCIDeviceError& error) {
        Report("Cannot play " + path + ": " + error.Message());
    }
}

void TRingTones::MediaStop()
{
    // Notify is cleared first so that this stop does not cause MediaPlayerNotify to restart the
    // tone.
    m_player.SetNotify(false);
    // Nothing to stop when the tone never opened.
    if (m_player.Mode() == mpNotReady)
        return;
    try {
        m_player.Stop();
    } catch (const EMCIDeviceError& error) {
        Report(error.Message());
    }
}

void TRingTones::MediaPlayerNotify(TObject*)
{
    // Replays only a looping tone that has reached the stopped mode. Other notifications are
    // ignored.
    if (!m_player.Notify() || m_player.Mode() != mpStopped)
        return;
    try {
        m_player.Rewind();
        m_player.Play();
    } catch (const EMCIDeviceError& error) {
        Report(error.Message());
    }
}

void TRingTones::Report(const std::string& message)
{
    // Once: the call tone is asked for again at every tick while the phone rings.
    if (!m_reported.insert(message).second)
        return;
    if (m_report)
        m_report(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}
