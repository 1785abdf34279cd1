#pragma once

#include <string>
#include <string_view>

// The call history's lists.
enum class TCallList { Incoming, Outgoing, Missed }; // CI, CO, CM

// The SMS boxes.
enum class TSmsBox { Inbox, Outbox, SentBox }; // IB, OB, SB

// An SMS of the send queue, as split from its "number*name*text" item.
struct TSmsItem {
    std::string number;
    std::string name;
    std::string text;
    bool operator==(const TSmsItem&) const = default;
};

// Splits an SMS queue item "number*name*text" at its first two '*' (the text may hold more).
[[nodiscard]] TSmsItem SplitSmsItem(std::string_view item);

// The database as the engine's dispatcher sees it: the rows it writes and the one lookup it needs.
// The manager's store side implements it; every method does nothing by default.
class TModemRecords {
public:
    virtual ~TModemRecords() = default;

    // The phonebook name for a number, empty when none matches.
    [[nodiscard]] virtual std::string LookupName(const std::string& /*number*/) { return {}; }
    // A call ended: one row with the number, the call's length and its start (now - seconds).
    virtual void LogCall(TCallList /*list*/, const std::string& /*number*/, int /*seconds*/) {}
    // A new message, exactly as the modem sent it (line breaks intact), for the inbox.
    virtual void StoreNewMessage(const std::string& /*received*/) {}
    // An SMS of the send queue that failed (Outbox) or went (SentBox).
    virtual void StoreSmsResult(TSmsBox /*box*/, const TSmsItem& /*item*/) {}
    // Whether a new message would be kept: the modem hands new messages over only then; otherwise
    // they stay on it.
    [[nodiscard]] virtual bool CanStoreMessages() const { return true; }
};
