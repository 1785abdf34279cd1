// pppd's log as the dial reads it from the pipe: split into lines, each classified. A line never
// both explains a failure and reaches a state, and an interface name is a whole "ppp..." word.

#include "platform/winapi/ras/PppdLog.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view log(reinterpret_cast<const char*>(data), size);
    while (!log.empty()) {
        const auto end = log.find('\n');
        const auto line = log.substr(0, end);
        log.remove_prefix(end == std::string_view::npos ? log.size() : end + 1);

        const PppdLogLine classified = ClassifyPppdLine(line);
        if (classified.failure != 0 && classified.reached)
            std::abort();
        if (classified.failure != 0 && classified.failure < 600)
            std::abort();
        const std::string_view name = classified.interfaceName;
        if (!name.empty() && (!name.starts_with("ppp") || name.find(' ') != std::string_view::npos))
            std::abort();
        if (classified.reached)
            (void)RasStateOfStep(*classified.reached);
    }
    return 0;
}
