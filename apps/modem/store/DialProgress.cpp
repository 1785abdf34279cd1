/*
 * Turns a dial-up notification code into the step the connection page takes, and builds the log
 * line for errors without text of their own.
 */
#include "apps/modem/store/DialProgress.h"

namespace {

constexpr std::uint32_t OpenPort = 0;
constexpr std::uint32_t PortOpened = 1;
constexpr std::uint32_t Authenticate = 5;
constexpr std::uint32_t Authenticated = 14;
constexpr std::uint32_t Connected = 0x2000;
constexpr std::uint32_t Disconnected = 0x2001;
constexpr std::uint32_t FirstError = 600;
constexpr std::uint32_t NoAnswer = 678;
constexpr std::uint32_t AuthenticationFailed = 691;

} // namespace

TDialProgress DialProgressOf(std::uint32_t code)
{
    switch (code) {
    case OpenPort:
        return {TDialStep::Log, "==Openning Port=="};
    case PortOpened:
        return {TDialStep::Log, "==Port Opened=="};
    case Authenticate:
        return {TDialStep::Log, "==Starting Authentication=="};
    case Authenticated:
        return {TDialStep::Log, "==Authenticated=="};
    case Connected:
        return {TDialStep::Connected, {}};
    case Disconnected:
        return {TDialStep::Disconnected, {}};
    // These two are matched before the range test below, which would otherwise make them a plain
    // Error.
    case NoAnswer:
    case AuthenticationFailed:
        return {TDialStep::ErrorWithText, {}};
    default:
        break;
    }
    // For unlisted codes, 650 gives Error, while 2 falls through to the default: Ignored, with no
    // text.
    if (code >= FirstError)
        return {TDialStep::Error, {}};
    return {};
}

std::string ConnectionErrorLogText(std::string_view reason)
{
    // An empty reason leaves off the colon.
    if (reason.empty())
        return "==Connection Error==";
    return "==Connection Error: " + std::string(reason) + "==";
}
