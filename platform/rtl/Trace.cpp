/*
 * Keeps a bitmask of enabled trace channels and writes channel-tagged lines to stderr. The mask
 * lives in g_traceChannels. ParseTraceChannels turns a list such as "ras,serial" into bits plus
 * unknown names, and Apply stores the bits and reports those names. The mask is read from
 * MODEM_TRACE once by ReadTraceEnvironment, or replaced on demand by SetTraceChannels and
 * ReloadTraceChannels. TraceLine and the unknown-name report write under one mutex.
 */
#include "platform/rtl/Trace.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace rtl::detail {

// Holds TraceUnread until the first Apply stores a parsed mask.
constinit std::atomic<TraceChannels> g_traceChannels{TraceUnread};

} // namespace rtl::detail

namespace {

// The order must follow TraceChannel, since TraceChannelName and ChannelsNamed index this table by
// the enumerator's value.
constexpr std::array<std::string_view, static_cast<std::size_t>(TraceChannel::Count)> ChannelNames = {
    "ras", "display", "messages", "comm", "serial", "mci"};

// One bit per channel: with six channels, (1 << 6) - 1 = 63.
constexpr TraceChannels AllChannels = (TraceChannels{1} << static_cast<unsigned>(TraceChannel::Count)) - 1;

// Serialises whole lines, so that two threads' lines never interleave.
std::mutex& OutputMutex()
{
    static std::mutex mutex;
    return mutex;
}

bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t'; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the written side is lower-cased. That works because every table name is lower case, so
// "RAS" matches "ras".
bool SameName(std::string_view written, std::string_view name)
{
    if (written.size() != name.size())
        return false;
    for (std::size_t index = 0; index < name.size(); ++index)
        if (LowerAscii(written[index]) != name[index])
            return false;
    return true;
}

TraceChannels ChannelsNamed(std::string_view name)
{
    if (SameName(name, "all"))
        return AllChannels;
    for (std::size_t index = 0; index < ChannelNames.size(); ++index)
        if (SameName(name, ChannelNames[index]))
            return TraceBit(static_cast<TraceChannel>(index));
    // Zero marks an unknown name; ParseTraceChannels relies on that to sort names into bits or
    // unknowns.
    return 0;
}

void ReportUnknown(const std::vector<std::string>& unknown)
{
    if (unknown.empty())
        return;
    // The message is built whole and then written with one fputs while the lock is held.
    std::string text = "MODEM_TRACE names no channel";
    for (const auto& name : unknown)
        text += " \"" + name + "\"";
    text += "; the channels are all";
    for (const auto name : ChannelNames)
        text += ", " + std::string(name);
    text += "\n";
    std::lock_guard lock(OutputMutex());
    std::fputs(("trace: " + text).c_str(), stderr);
}

TraceChannels Apply(std::string_view channelList)
{
    const auto parsed = ParseTraceChannels(channelList);
    rtl::detail::g_traceChannels.store(parsed.channels, std::memory_order_relaxed);
    ReportUnknown(parsed.unknown);
    return parsed.channels;
}

std::string_view EnvironmentChannelList()
{
    const char* value = std::getenv("MODEM_TRACE");
    // An unset variable reads as an empty list, which enables nothing and reports nothing.
    return value ? value : "";
}

} // namespace

namespace rtl::detail {

TraceChannels ReadTraceEnvironment()
{
    // Two threads may both get here first; they read the same variable and store the same value,
    // but only one of them reports a misspelt name.
    static std::once_flag read;
    // Later calls skip Apply and return the current mask, so a mask set after the first read stays
    // in force.
    std::call_once(read, [] { (void)Apply(EnvironmentChannelList()); });
    return g_traceChannels.load(std::memory_order_relaxed);
}

} // namespace rtl::detail

void TraceLine(TraceChannel channel, std::string_view text)
{
    std::string line;
    // Sixteen spare bytes cover the longest name, "messages", plus ": " and the newline.
    line.reserve(text.size() + 16);
    line += TraceChannelName(channel);
    line += ": ";
    line += text;
    line += '\n';
    std::lock_guard lock(OutputMutex());
    std::fwrite(line.data(), 1, line.size(), stderr);
    // Flushing after each write makes each line reach the stream at once, even when stderr is
    // buffered.
    std::fflush(stderr);
}

std::string_view TraceChannelName(TraceChannel channel)
{
    const auto index = static_cast<std::size_t>(channel);
    return index < ChannelNames.size() ? ChannelNames[index] : "trace";
}

ParsedTraceChannels ParseTraceChannels(std::string_view channelList)
{
    ParsedTraceChannels parsed;
    std::size_t position = 0;
    // Separators are skipped one at a time, so empty items between commas vanish. For example,
    // "ras, Serial,,bogus" gives the ras and serial bits, with "bogus" as unknown; repeated names
    // just OR the same bits again.
    while (position < channelList.size()) {
        if (IsSeparator(channelList[position])) {
            ++position;
            continue;
        }
        std::size_t end = position;
        while (end < channelList.size() && !IsSeparator(channelList[end]))
            ++end;
        const auto name = channelList.substr(position, end - position);
        const TraceChannels channels = ChannelsNamed(name);
        if (channels)
            parsed.channels |= channels;
        else
            parsed.unknown.emplace_back(name);
        position = end;
    }
    return parsed;
}

void SetTraceChannels(std::string_view channelList) { (void)Apply(channelList); }

void ReloadTraceChannels() { (void)Apply(EnvironmentChannelList()); }

std::string TraceEscaped(std::string_view bytes)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // The switch is on c, and continue inside it moves on to the next byte, so only bytes it
        // does not handle reach the checks below.
        switch (c) {
        case '\r':
            text += "\\r";
            continue;
        case '\n':
            text += "\\n";
            continue;
        case '\t':
            text += "\\t";
            continue;
        case '\\':
            text += "\\\\";
            continue;
        case '"':
            text += "\\\"";
            continue;
        default:
            break;
        }
        if (byte >= 0x20 && byte < 0x7F) {
            text += c;
            continue;
        }
        // Other bytes become \x followed by two upper-case hex digits, so a UTF-8 é (C3 A9) shows
        // as \xC3\xA9.
        text += "\\x";
        text += Hex[byte >> 4];
        text += Hex[byte & 0x0F];
    }
    return text;
}
