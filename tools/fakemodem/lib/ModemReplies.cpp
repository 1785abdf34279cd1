/*
 * Builds the exact byte strings the simulated modem sends, and renders raw bytes readably for
 * logs. Line frames a result with CR LF before and after it. Compound replies append a framed OK,
 * so for example SignalQuality(7) gives "\r\n7,99\r\n\r\nOK\r\n". The SMS prompt is the one reply
 * left open-ended, because the host writes its text straight after "> ".
 */
#include "tools/fakemodem/lib/ModemReplies.h"

#include <cstdio>
#include <ctime>

namespace ModemReplies {

namespace {

std::string Line(std::string_view text)
{
    std::string line = "\r\n";
    line += text;
    line += "\r\n";
    return line;
}

} // namespace

std::string Ok() { return Line("OK"); }

std::string Connect() { return Line("CONNECT"); }

std::string Error() { return Line("ERROR"); }

std::string NoCarrier() { return Line("NO CARRIER"); }

std::string Ring() { return Line("RING"); }

std::string SignalQuality(int value) { return Line(std::to_string(value) + ",99") + Ok(); }

std::string CallList(CallDirection direction, CallStatus status, std::string_view number)
{
    // The number type is 145 when the number starts with '+' and 129 otherwise, including for an
    // empty number.
    const bool international = !number.empty() && number.front() == '+';
    std::string entry = "+CLCC: 1,";
    entry += direction == CallDirection::Incoming ? "1," : "0,";
    entry += std::to_string(static_cast<int>(status));
    entry += ",0,0,\"";
    entry += number;
    entry += "\",";
    entry += international ? "145" : "129";
    return Line(entry) + Ok();
}

// The prompt has no trailing line end, because the host's text follows it on the same line.
std::string SmsPrompt() { return "\r\n> "; }

std::string SmsConfirmation(int reference) { return Line("$QCMGS: " + std::to_string(reference)) + Ok(); }

std::string CmsError(int code) { return Line("+CMS ERROR: " + std::to_string(code)); }

// The extra CR LF between prompt and error gives "\r\n> \r\n\r\n+CMS ERROR: 512\r\n" for code 512.
std::string SmsPromptThenError(int code) { return SmsPrompt() + "\r\n" + CmsError(code); }

std::string NewSms(std::string_view number, std::string_view text, std::string_view timestamp)
{
    std::string header = "$QCMT: \"REC UNREAD\",\"";
    header += number;
    header += "\",\"";
    header += timestamp;
    header += "\",";
    // The length is the text's byte count. The text itself follows the framed header raw and ends
    // with a single CR LF.
    header += std::to_string(text.size());
    std::string notice = Line(header);
    notice += text;
    notice += "\r\n";
    return notice;
}

std::string SmsTimestampNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    // The result uses a two-digit year and local time, with a fixed "+00" suffix whatever the
    // zone. For example: "24/05/01,12:34:56+00".
    std::strftime(stamp, sizeof(stamp), "%y/%m/%d,%H:%M:%S+00", &local);
    return stamp;
}

std::string Printable(std::string_view bytes)
{
    std::string text;
    for (const char byte : bytes) {
        switch (byte) {
        case '\r':
            text += "\\r";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\x1a':
            text += "^Z";
            break;
        case '\x1b':
            text += "^[";
            break;
        default:
            // Control bytes with no named form, and DEL, become \xNN. The unsigned cast keeps
            // bytes 0x80 and above out of this branch, so they are copied as they are.
            if (static_cast<unsigned char>(byte) < 0x20 || byte == '\x7f') {
                char escaped[8];
                std::snprintf(escaped, sizeof(escaped), "\\x%02x", static_cast<unsigned char>(byte));
                text += escaped;
            } else {
                text += byte;
            }
        }
    }
    return text;
}

} // namespace ModemReplies
