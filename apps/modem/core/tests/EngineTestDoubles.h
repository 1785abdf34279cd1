#pragma once

#include "apps/modem/core/ModemEngine.h"
#include "apps/modem/core/ModemView.h"
#include "apps/modem/records/ModemRecords.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The record a command's sender queues (ATCommands.h).
[[nodiscard]] TCommand Sent(const std::function<void(TBuffer&)>& send);

// The window as a test sees it: what the engine last set.
class RecordingView : public TModemView {
public:
    [[nodiscard]] std::string StatusText(int panel) const override { return status[panel & 1]; }
    void SetStatusText(int panel, const std::string& text) override { status[panel & 1] = text; }
    [[nodiscard]] std::string RestingNetworkText() const override { return resting; }
    void SetMainTimerEnabled(bool enabled) override { mainTimer = enabled; }
    void SetCallTimerEnabled(bool enabled) override { callTimer = enabled; }
    [[nodiscard]] std::string CallCaption() const override { return caption; }
    void SetCallCaption(const std::string& text) override { caption = text; }
    [[nodiscard]] bool ButtonEnabled(TCallButton button) const override
    {
        const auto found = buttons.find(button);
        return found != buttons.end() && found->second;
    }
    void SetButtonEnabled(TCallButton button, bool enabled) override { buttons[button] = enabled; }
    void SetCallTitle(const std::string& text) override { titles.push_back(text); }
    [[nodiscard]] std::string DialDisplay() const override { return display; }
    [[nodiscard]] bool CallButtonsInView() const override { return buttonsInView; }
    void ShowIncomingCaller(const std::string& number, const std::string& name) override
    {
        display = number.empty() ? "Anonymous" : number;
        callerName = name;
    }
    void EndServiceWait(TServiceEnd how) override
    {
        serviceEnds.push_back(how);
        if (onServiceEnd)
            onServiceEnd();
    }
    void ShowSignal(int image) override { signalImages.push_back(image); }
    void ShowNewMessage() override { ++newMessageMarks; }
    void PlayTone(TTone tone, bool looping) override
    {
        tones.push_back(tone);
        looping_ = looping;
    }
    void StopTone() override { looping_ = false; }
    [[nodiscard]] bool ToneLooping() const override { return looping_; }

    [[nodiscard]] std::string Title() const { return titles.empty() ? std::string() : titles.back(); }

    std::string status[2];
    std::string resting;
    bool mainTimer = true;
    bool callTimer = false;
    std::string caption = "Call";
    std::map<TCallButton, bool> buttons;
    std::vector<std::string> titles;
    std::string display;
    std::string callerName;
    bool buttonsInView = true;
    std::vector<TServiceEnd> serviceEnds;
    std::function<void()> onServiceEnd;
    std::vector<int> signalImages;
    int newMessageMarks = 0;
    std::vector<TTone> tones;
    bool looping_ = false;
};

struct LoggedCall {
    TCallList list;
    std::string number;
    int seconds;
    bool operator==(const LoggedCall&) const = default;
};

struct StoredSms {
    TSmsBox box;
    TSmsItem item;
    bool operator==(const StoredSms&) const = default;
};

// The database as a test sees it: every row the engine wrote.
class RecordingRecords : public TModemRecords {
public:
    [[nodiscard]] std::string LookupName(const std::string& number) override
    {
        const auto found = phonebook.find(number);
        return found == phonebook.end() ? std::string() : found->second;
    }
    void LogCall(TCallList list, const std::string& number, int seconds) override
    {
        Writing([&] { calls.push_back({list, number, seconds}); });
    }
    void StoreNewMessage(const std::string& received) override
    {
        Writing([&] { newMessages.push_back(received); });
    }
    void StoreSmsResult(TSmsBox box, const TSmsItem& item) override
    {
        Writing([&] { smsResults.push_back({box, item}); });
    }
    [[nodiscard]] bool CanStoreMessages() const override { return canStore; }

    // Run after each row is written, inside the write, as the database's refresh handles window
    // messages there.
    std::function<void()> whileRefreshing;
    // How many writes were in progress at once, at most.
    int deepestWrite = 0;

    bool canStore = true;
    std::map<std::string, std::string> phonebook;
    std::vector<LoggedCall> calls;
    std::vector<std::string> newMessages;
    std::vector<StoredSms> smsResults;

private:
    void Writing(const std::function<void()>& write);

    int m_writing = 0;
};

// One request the worker handed to the port, with the kernel-clock time it went.
struct WriteRequest {
    std::string bytes;
    std::uint64_t atMs;
};

// A port that keeps what the worker wrote, request by request.
class RecordingPort : public TModemPort {
public:
    [[nodiscard]] bool WriteCommData(const void* data, std::size_t length) override;
    void StopComm() override;

    [[nodiscard]] std::string Written() const;
    // Blocks until what was written ends with `tail`; false after a minute (a hung worker).
    [[nodiscard]] bool AwaitWritten(const std::string& tail) const;
    [[nodiscard]] std::vector<WriteRequest> Requests() const;
    [[nodiscard]] bool Open() const;
    void SetOpen(bool open);
    // Plays a main thread that has not yet handed read bytes over.
    [[nodiscard]] bool ReceivedDataWaiting() const override;
    void SetReceivedDataWaiting(bool waiting);
    // Blocks until the worker has asked whether read bytes wait; false after a minute.
    [[nodiscard]] bool AwaitAskedForWaitingData() const;

private:
    bool m_receivedDataWaiting = false;
    mutable bool m_askedForWaitingData = false;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::string m_written;
    std::vector<WriteRequest> m_requests;
    bool m_open = true;
};
