/*
 * Builds the call and connection status texts, timing them all through CallDuration.
 */
#include "apps/modem/store/CallTimerText.h"

#include "apps/modem/store/CallLog.h"

std::string CallTimeTitle(int seconds) { return "Time: " + CallDuration(seconds); }

std::string CallProgressTitle(const std::string& current, int seconds, std::string_view start)
{
    // Seconds 4 gives current plus a dot; seconds 6 resets to start.
    return seconds % 3 != 0 ? current + "." : std::string(start);
}

std::string ConnectionTime(unsigned long milliseconds) { return CallDuration(static_cast<int>(milliseconds / 1000)); }
