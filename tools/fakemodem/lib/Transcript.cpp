/*
 * Keeps a bounded, thread-shared log of modem traffic. Each line gets a stamp in seconds since
 * construction, an arrow showing the direction, and either the bytes made printable or a note
 * verbatim. When capacity is exceeded, the oldest lines are dropped.
 */
#include "tools/fakemodem/lib/Transcript.h"

#include "tools/fakemodem/lib/ModemReplies.h"

#include <cstdio>

Transcript::Transcript(std::size_t capacity) : m_start(std::chrono::steady_clock::now()), m_capacity(capacity) {}

void Transcript::Add(Direction direction, std::string_view bytes)
{
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start);
    char stamp[32];
    // The stamp is right-aligned to eight characters. For example, 1234 ms becomes "   1.234 ".
    std::snprintf(stamp, sizeof(stamp), "%8.3f ", static_cast<double>(elapsed.count()) / 1000.0);
    const char* arrow = direction == Direction::FromHost ? "<- " : direction == Direction::ToHost ? "-> " : "-- ";
    std::string line = stamp;
    line += arrow;
    line += direction == Direction::Note ? std::string(bytes) : ModemReplies::Printable(bytes);
    // The line is formatted before the lock is taken, so only storage and the listener call run
    // under it.
    std::lock_guard guard(m_lock);
    m_lines.push_back(line);
    while (m_lines.size() > m_capacity)
        m_lines.pop_front();
    // The listener runs while the lock is still held. It is called even when a capacity of zero
    // discards the line at once.
    if (m_listener)
        m_listener(line);
}

void Transcript::SetListener(std::function<void(const std::string&)> listener)
{
    std::lock_guard guard(m_lock);
    m_listener = std::move(listener);
}

std::vector<std::string> Transcript::Lines() const
{
    std::lock_guard guard(m_lock);
    return {m_lines.begin(), m_lines.end()};
}

// Lines copies the log under the lock, so the joining here works on a snapshot.
std::string Transcript::Text() const
{
    std::string text;
    for (const auto& line : Lines())
        text += line + '\n';
    return text;
}
