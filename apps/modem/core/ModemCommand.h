#pragma once

#include <cstdint>

// Which AT command a queue record is for. The sender that forms a command names it (ATCommands.h);
// the worker chooses the wait and the way of writing by it, and the dispatcher knows what an
// answer answers by it: never by the characters of the command text.
enum class TModemCommand : std::uint8_t {
    None,              // no command: text the modem sent by itself
    EchoOff,           // ATE0, the start of each session
    SignalQuality,     // AT+CSQ
    NewMessageRouting, // AT$QCNMI
    Dial,              // AT+CDV: a number, or one of the network's feature codes
    Answer,            // AT$QCCAV
    HangUp,            // AT$QCCHV
    CallerId,          // AT+CLCC
    Dtmf,              // AT+VTS
    Volume,            // AT+CLVL
    Mute,              // AT+CMUT
    SendSms,           // AT$QCMGS, written in two parts
    Min,               // AT+WMIN
};
