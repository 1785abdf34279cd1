#pragma once

#include "apps/modem/core/ApplicationState.h"
#include "apps/modem/core/ModemLink.h"
#include "apps/modem/core/ModemView.h"
#include "apps/modem/records/ModemRecords.h"

#include <functional>
#include <string>
#include <string_view>

// What the status bar's panel 0 shows once the modem has answered its first command.
inline constexpr std::string_view ModemReadyText = "USB Modem ready.";

// What the status bar shows while no usable signal has been seen.
inline constexpr std::string_view RegisteringText = "Modem is registering to network...";

// What the status bar shows of the modem's answer to a new MIN.
inline constexpr std::string_view MinSetText = "New MIN set.";
inline constexpr std::string_view MinRefusedText = "New MIN refused by the modem.";

// The signal bar image (0-5) for a signal value; -1 for a value that is no reading (99, or out
// of range), shown as image 0 with RegisteringText.
[[nodiscard]] int SignalImage(int value);

// The handler of the 250 ms main timer, the heart of the manager, on the GUI thread. Each tick,
// in order: the signal poll, the call buttons and the ring tone, the SMS pump, and the dispatch
// of at most one record of the response queue (an answer, a time-out, or a code the modem sent
// by itself). The answer to the echo-off command that starts each session shows ModemReadyText:
// only a modem that answers is ready. What an answer answers is known by the record's command
// (TModemCommand); what the modem said, by characters at fixed positions of the received text,
// every look bounds-checked.
//
// A tick never runs inside another. The view and the records may handle window messages while
// they work (a database refresh waits that way), and the timer's next message may come then: that
// tick runs as soon as the tick in hand has ended, so that no record is dispatched in the middle
// of another and no tick is lost.
//
// A timed-out record is handed to OnTimedOut (the engine closes the port and starts again).
class TMainTimer {
public:
    TMainTimer(TApplicationState& state, TModemLink& link, TModemView& view, TModemRecords& records);

    void SetOnTimedOut(std::function<void(const TCommand&)> handler) { m_onTimedOut = std::move(handler); }

    // One tick; a tick asked for while one runs is run after it.
    void Tick();

    // Steps of a tick, also used on their own by the engine.
    void PollSignal();
    void UpdateCallButtons();
    void PumpSms();
    void DispatchResponse();
    // The call ended without a regular answer (the line dropped, the modem went away): as NO
    // CARRIER, the call is logged and the call display reset.
    void EndCallByNoCarrier();

private:
    void RunTick();

    // Answers to commands.
    void DispatchAnswer(const TCommand& record);
    void CallerNumber(const std::string& response);
    void SignalQuality(const std::string& response);
    void RouteNewMessages();
    void DialResult(const std::string& response);
    void SmsSendResult(const std::string& response);
    // Codes the modem sent by itself.
    void DispatchUnsolicited(const std::string& response);
    void Ring();
    void NewMessage(const std::string& response);

    // The call.
    void StartCall();
    void HangUpConfirmed();
    void CountDownRing();
    void EndIncoming(const std::string& title, TCallList list, const std::string& number, int seconds);
    void EndOutgoing(const std::string& title, const std::string& number, int seconds, bool logged);
    [[nodiscard]] std::string DialledNumber(const std::string& display) const;

    // The SMS pump.
    [[nodiscard]] bool SmsAwaitingResult() const;
    void SendNextSms();
    void FinishSmsItem(TSmsBox box);
    void FailSmsItem();
    void GiveUpSmsBatch();

    TApplicationState& m_state;
    TModemLink& m_link;
    TModemView& m_view;
    TModemRecords& m_records;
    std::function<void(const TCommand&)> m_onTimedOut;
    bool m_ticking = false;
    bool m_tickDue = false;
};
