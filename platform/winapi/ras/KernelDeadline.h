#pragma once

#include "platform/winapi/kernel/Clock.h"

#include <algorithm>
#include <cstdint>

// The time-out, in milliseconds, of a wait that is to end at `deadlineMs` on the kernel clock: 0
// once the deadline has passed, and never INFINITE. A deadline rather than a span keeps a chain
// of waits (silence, then a grace period) from stretching by however late each wait began.
[[nodiscard]] inline DWORD TimeoutUntil(std::uint64_t deadlineMs)
{
    const std::uint64_t now = GetTickCount64();
    return static_cast<DWORD>(std::min<std::uint64_t>(deadlineMs - std::min(deadlineMs, now), INFINITE - 1));
}
