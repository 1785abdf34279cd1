#include "platform/winapi/kernel/Console.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int EndSignals[] = {SIGINT, SIGTERM};

// The write end of the pipe that the signal handler rings; -1 until the first handler is added.
std::atomic<int> g_signalPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

// Runs in the signal's context, so it only writes the signal's number into the pipe.
extern "C" void RingSignalPipe(int signal)
{
    const int savedErrno = errno;
    const auto number = static_cast<unsigned char>(signal);
    (void)!write(g_signalPipe.load(std::memory_order_relaxed), &number, 1);
    errno = savedErrno;
}

DWORD CtrlTypeOf(int signal) { return signal == SIGINT ? CTRL_C_EVENT : CTRL_CLOSE_EVENT; }

// The handlers and the thread that calls them with what the pipe brings. Never destroyed: the
// thread waits on the pipe until the process ends.
class ConsoleSignals {
public:
    static ConsoleSignals& Instance()
    {
        static auto* signals = new ConsoleSignals;
        return *signals;
    }

    BOOL Add(PHANDLER_ROUTINE handler)
    {
        std::lock_guard lock(m_mutex);
        if (m_readEnd < 0 && !Start()) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return FALSE;
        }
        m_handlers.push_back(handler);
        return TRUE;
    }

    BOOL Remove(PHANDLER_ROUTINE handler)
    {
        std::lock_guard lock(m_mutex);
        const auto found = std::find(m_handlers.rbegin(), m_handlers.rend(), handler);
        if (found == m_handlers.rend()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        m_handlers.erase(std::next(found).base());
        return TRUE;
    }

private:
    bool Start()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return false;
        // A burst of signals never blocks the handler: one byte waiting already says enough.
        (void)fcntl(ends[1], F_SETFL, O_NONBLOCK);
        m_readEnd = ends[0];
        g_signalPipe = ends[1];
        std::thread([this] { Run(); }).detach();
        struct sigaction action {};
        action.sa_handler = &RingSignalPipe;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : EndSignals)
            (void)sigaction(signal, &action, nullptr);
        return true;
    }

    void Run()
    {
        for (;;) {
            unsigned char signal = 0;
            const ssize_t got = read(m_readEnd, &signal, 1);
            if (got == 1)
                Deliver(signal);
        }
    }

    void Deliver(int signal)
    {
        std::vector<PHANDLER_ROUTINE> handlers;
        {
            std::lock_guard lock(m_mutex);
            handlers = m_handlers;
        }
        for (auto handler = handlers.rbegin(); handler != handlers.rend(); ++handler)
            if ((*handler)(CtrlTypeOf(signal)))
                return;
        // Nobody took it: the signal does what it does to a program that never asked for it.
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        (void)sigaction(signal, &action, nullptr);
        (void)raise(signal);
    }

    std::mutex m_mutex;
    std::vector<PHANDLER_ROUTINE> m_handlers;
    int m_readEnd = -1;
};

} // namespace

BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE HandlerRoutine, BOOL Add)
{
    if (!HandlerRoutine) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ConsoleSignals& signals = ConsoleSignals::Instance();
    return Add ? signals.Add(HandlerRoutine) : signals.Remove(HandlerRoutine);
}
