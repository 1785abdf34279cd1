/*
 * Builds the modem's AT command strings and pushes each onto the TBuffer command queue as a record
 * tagged with its TModemCommand. Every sender that takes user text checks it first (dial string,
 * DTMF key, volume level, digits), and returns false without pushing when the check fails or the
 * queue refuses the record. Queue stores the command text again as the record's data, while
 * QueueWithoutData leaves the data empty. Feature codes come from a table indexed by the enum, and
 * InitialModem is the only sender that also changes TApplicationState.
 */
#include "apps/modem/core/ATCommands.h"

#include "apps/modem/core/ApplicationState.h"
#include "apps/modem/core/SmsText.h"

#include <algorithm>
#include <array>

namespace {

// The record holds the command, the command again as data, ckAnswered and the tag; the result is
// Push's, false when the queue refuses it.
bool Queue(TBuffer& commandQueue, const std::string& cmd, TModemCommand command)
{
    return commandQueue.Push({cmd, cmd, ckAnswered, command});
}

// A command whose record carries no data.
bool QueueWithoutData(TBuffer& commandQueue, const std::string& cmd, TModemCommand command)
{
    return commandQueue.Push({cmd, "", ckAnswered, command});
}

// True for an empty view too, since all_of over no characters holds, so callers must check
// emptiness themselves.
bool IsDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// For number "5551234" and text "Hi" this gives AT$QCMGS="5551234", a carriage return, the cleaned
// "Hi" and Ctrl-Z, which ends the message body.
std::string SmsCommand(std::string_view number, std::string_view text)
{
    return "AT$QCMGS=\"" + std::string(number) + "\"\r" + CleanSmsText(text) + CtrlZ;
}

// The text of one feature code, and whether a number is appended after it.
struct TFeatureCodeText {
    std::string_view code;
    bool takesNumber;
};

// Indexed by the enum's value, so the table order must match TFeatureCode's enumerators; at()
// throws std::out_of_range for any value past 10.
TFeatureCodeText FeatureCodeText(TFeatureCode code)
{
    // clang-format off
    static constexpr std::array<TFeatureCodeText, 11> Texts = {{
        {"*74", false}, {"*740", false}, {"*72", true}, {"*90", true}, {"*92", true}, {"*68", true},
        {"*720", false}, {"*900", false}, {"*920", false}, {"*680", false}, {"*730", false},
    }};
    // clang-format on
    return Texts.at(static_cast<std::size_t>(code));
}

} // namespace

// The size is checked before the characters: "+15551234" passes, while "555 1234" fails on the
// space.
bool IsDialString(std::string_view number)
{
    return number.size() <= MaxDialLength && std::all_of(number.begin(), number.end(), [](char c) {
               return (c >= '0' && c <= '9') || c == '*' || c == '#' || c == '+';
           });
}

void InitialModem(TBuffer& commandQueue, TApplicationState& state)
{
    // The state is set before the push, so it changes even when the queue refuses the record.
    state.ModemState = TModemState::Initialised;
    (void)QueueWithoutData(commandQueue, "ATE0\r\n", TModemCommand::EchoOff);
}

void SendATE0(TBuffer& commandQueue) { (void)Queue(commandQueue, "ATE0\r\n", TModemCommand::EchoOff); }

void SendCSQ(TBuffer& commandQueue) { (void)Queue(commandQueue, "AT+CSQ\r\n", TModemCommand::SignalQuality); }

void SendNewMessageRouting(TBuffer& commandQueue)
{
    (void)QueueWithoutData(commandQueue, "AT$QCNMI=1,2,0\r\n", TModemCommand::NewMessageRouting);
}

bool SendATD(TBuffer& commandQueue, std::string_view number)
{
    // An invalid number short-circuits and nothing is pushed; "5551234" becomes "AT+CDV5551234\r".
    return IsDialString(number) && Queue(commandQueue, "AT+CDV" + std::string(number) + "\r", TModemCommand::Dial);
}

void SendATA(TBuffer& commandQueue) { (void)Queue(commandQueue, "AT$QCCAV\r\n", TModemCommand::Answer); }

void SendATH(TBuffer& commandQueue) { (void)Queue(commandQueue, "AT$QCCHV\r", TModemCommand::HangUp); }

void SendCallerID(TBuffer& commandQueue) { (void)Queue(commandQueue, "AT+CLCC\r", TModemCommand::CallerId); }

bool SendDTMF(TBuffer& commandQueue, char key)
{
    const bool isKey = (key >= '0' && key <= '9') || key == '*' || key == '#';
    return isKey && Queue(commandQueue, std::string("AT+VTS=") + key + "\r", TModemCommand::Dtmf);
}

bool SendVolume(TBuffer& commandQueue, std::string_view level)
{
    // Matched as exact strings: "6" is accepted, but "06" and " 6" are not.
    static constexpr std::array<std::string_view, 5> Levels = {"0", "6", "12", "18", "24"};
    const bool known = std::find(Levels.begin(), Levels.end(), level) != Levels.end();
    return known && Queue(commandQueue, "AT+CLVL=" + std::string(level) + "\r", TModemCommand::Volume);
}

void SendMute(TBuffer& commandQueue, bool muted)
{
    (void)Queue(commandQueue, muted ? "AT+CMUT=1\r" : "AT+CMUT=0\r", TModemCommand::Mute);
}

bool CanSendSms(std::string_view number, std::string_view text)
{
    // The whole command is built just to measure it against the record limit, so cleaning can
    // change the length that counts.
    return IsDialString(number) && SmsCommand(number, text).size() <= TBuffer::MaxCmdLength;
}

bool SendSMS(TBuffer& commandQueue, std::string_view number, std::string_view text)
{
    return CanSendSms(number, text) && Queue(commandQueue, SmsCommand(number, text), TModemCommand::SendSms);
}

bool SendFeatureCode(TBuffer& commandQueue, TFeatureCode code, std::string_view number)
{
    const TFeatureCodeText text = FeatureCodeText(code);
    // Codes without a number ignore `number`, even an invalid one: CallWaitingOff gives
    // "AT+CDV*740\r", and ForwardAll with "5551234" gives "AT+CDV*725551234\r".
    if (!text.takesNumber)
        return Queue(commandQueue, "AT+CDV" + std::string(text.code) + "\r", TModemCommand::Dial);
    return IsDialString(number) &&
           Queue(commandQueue, "AT+CDV" + std::string(text.code) + std::string(number) + "\r", TModemCommand::Dial);
}

bool SendMin(TBuffer& commandQueue, std::string_view value)
{
    // Empty values, values of 11 or more characters such as "12345678901", and values with any
    // non-digit are refused before anything is queued.
    if (value.empty() || value.size() > 10 || !IsDigits(value))
        return false;
    return QueueWithoutData(commandQueue, "AT+WMIN=" + std::string(value) + "\r\n", TModemCommand::Min);
}
