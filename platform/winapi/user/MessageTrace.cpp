/*
 * Writes one trace line for each message sent, received or dispatched, when the Messages channel
 * is on. Each line is indented by how deeply traced messages are nested on the current thread.
 * MessageTraceScope is an RAII guard: its constructor writes the line and raises the depth, and
 * its destructor lowers the depth again.
 */
#include "platform/winapi/user/MessageTrace.h"

#include "platform/rtl/Trace.h"
#include "platform/winapi/user/MessageNames.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The nesting of traced messages on this thread. Counted only for traced messages, so that a
// channel switched on in the middle of a message still balances.
thread_local int t_depth = 0;

// Yields "?" for a value outside the three named routes.
const char* RouteName(winapi_user::detail::MessageRoute route)
{
    switch (route) {
    case winapi_user::detail::MessageRoute::Send:
        return "send";
    case winapi_user::detail::MessageRoute::Receive:
        return "receive";
    case winapi_user::detail::MessageRoute::Dispatch:
        return "dispatch";
    }
    return "?";
}

std::string Hex(unsigned long long value)
{
    // Twenty-four bytes fit "0x", sixteen hex digits of a 64-bit value, and the terminator.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%llX", value);
    return buffer;
}

std::string DescribeMessage(winapi_user::detail::MessageRoute route, const winapi_user::detail::Window& window,
                            UINT message, WPARAM wParam, LPARAM lParam)
{
    // Two spaces per level of nesting. At depth 1 a line reads like `  send WM_SIZE to 0x1A2B
    // "Edit" wParam=0x0 lParam=0x1E0028`.
    std::string line(static_cast<std::size_t>(t_depth) * 2, ' ');
    line += RouteName(route);
    line += ' ';
    line += MessageName(message);
    line += " to " + Hex(reinterpret_cast<std::uintptr_t>(window.handle));
    // A window with no class shows an empty pair of quotes.
    line += " \"" + (window.windowClass ? window.windowClass->name : std::string()) + "\"";
    line += " wParam=" + Hex(static_cast<unsigned long long>(wParam));
    line += " lParam=" + Hex(static_cast<unsigned long long>(lParam));
    return line;
}

} // namespace

namespace winapi_user::detail {

MessageTraceScope::MessageTraceScope(MessageRoute route, const Window& window, UINT message, WPARAM wParam,
                                     LPARAM lParam)
{
    // When the channel is off, nothing is written and m_traced stays false, so the destructor
    // leaves the depth unchanged.
    if (!TraceEnabled(TraceChannel::Messages))
        return;
    TraceLine(TraceChannel::Messages, DescribeMessage(route, window, message, wParam, lParam));
    m_traced = true;
    ++t_depth;
}

MessageTraceScope::~MessageTraceScope()
{
    if (m_traced)
        --t_depth;
}

} // namespace winapi_user::detail
