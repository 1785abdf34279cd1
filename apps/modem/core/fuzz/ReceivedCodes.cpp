// The modem's bytes, as one received block: split into codes, dropped headers and a message still
// to be completed (which must put the block back together exactly), and each code dispatched as unsolicited text
// and as the answer to every command, with a call and an SMS in progress so that every
// recogniser looks.

#include "apps/modem/core/MainTimer.h"
#include "apps/modem/core/ReceivePath.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view block(reinterpret_cast<const char*>(data), size);
    TReceivedSplit split = SplitReceived(block);
    std::string joined;
    auto dropped = split.dropped.begin();
    for (std::size_t index = 0; index <= split.codes.size(); ++index) {
        for (; dropped != split.dropped.end() && dropped->first == index; ++dropped)
            joined += dropped->second;
        if (index < split.codes.size())
            joined += split.codes[index];
    }
    if (joined + split.incomplete != block)
        std::abort();
    if (!split.incomplete.empty())
        split.codes.push_back(split.incomplete);
    (void)IsCompleteAnswer(block);

    TApplicationState state;
    TModemLink link;
    TModemView view;
    TModemRecords records;
    TMainTimer timer(state, link, view, records);
    for (const std::string& code : split.codes) {
        for (int each = 0; each <= static_cast<int>(TModemCommand::Min); ++each) {
            const auto command = static_cast<TModemCommand>(each);
            // A call already ringing, so that a RING does not pause to ask for the caller.
            state.CallIncoming = true;
            state.SmsQueue = {"1*a*b"};
            state.SmsSending = true;
            (void)IsUnsolicitedCode(code, command);
            if (!link.ResponseQueue.Push({command == TModemCommand::None ? "" : "AT", code, ckAnswered, command}))
                std::abort();
            timer.DispatchResponse();
            link.CommandQueue.Clear();
        }
    }
    return 0;
}
