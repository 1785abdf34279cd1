/*
 * Gives access to a serial descriptor's modem lines and error counters. The default implementation
 * issues ioctls on the descriptor. A factory set through SetLineMonitorFactory replaces it for
 * every later MakeLineMonitor call, and one mutex guards both functions.
 */
#include "platform/winapi/comm/LineMonitor.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

#include <mutex>

namespace {

class IoctlLineMonitor final : public LineMonitor {
public:
    explicit IoctlLineMonitor(int fd) : m_fd(fd) {}

    std::optional<int> ModemBits() override
    {
        int bits = 0;
        // TIOCMGET fills a set of TIOCM_* line bits.
        if (ioctl(m_fd, TIOCMGET, &bits) != 0)
            return std::nullopt;
        return bits;
    }

    std::optional<LineErrorCounts> ErrorCounts() override
    {
        serial_icounter_struct counters{};
        // The counters come from the driver, and nullopt is returned when the driver does not
        // support TIOCGICOUNT.
        if (ioctl(m_fd, TIOCGICOUNT, &counters) != 0)
            return std::nullopt;
        return LineErrorCounts{static_cast<unsigned>(counters.frame), static_cast<unsigned>(counters.overrun),
                               static_cast<unsigned>(counters.parity), static_cast<unsigned>(counters.brk),
                               static_cast<unsigned>(counters.buf_overrun)};
    }

    // TIOCMBIS raises the given bits and TIOCMBIC lowers them, and an ioctl failure is ignored.
    void SetOutputLines(int bits, bool raised) override { (void)ioctl(m_fd, raised ? TIOCMBIS : TIOCMBIC, &bits); }

private:
    int m_fd;
};

std::mutex g_mutex;
LineMonitorFactory g_factory;

} // namespace

void SetLineMonitorFactory(LineMonitorFactory factory)
{
    std::lock_guard lock(g_mutex);
    g_factory = std::move(factory);
}

std::unique_ptr<LineMonitor> MakeLineMonitor(int fd)
{
    std::lock_guard lock(g_mutex);
    // The lock stays held while the installed factory runs.
    return g_factory ? g_factory(fd) : std::make_unique<IoctlLineMonitor>(fd);
}
