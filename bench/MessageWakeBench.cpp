// How long a message from another thread takes to wake a thread that sleeps in GetMessage: the
// serial component's reader posts each block the modem sends to the GUI thread this way. One
// iteration is a round trip, a post there and a post back, each ending a GetMessage; run it beside
// a loaded machine to see what the hand-over costs there.

#include "platform/winapi/display/headless/HeadlessDisplay.h"
#include "platform/winapi/kernel/Threads.h"
#include "platform/winapi/user/WinUser.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

constexpr UINT Ping = WM_USER + 1;

void PostRoundTrip(benchmark::State& state)
{
    (void)SelectHeadlessDisplay();
    const DWORD self = GetCurrentThreadId();
    MSG msg{};
    // Made before the echo starts, so that its first post finds this thread's queue.
    (void)PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    std::atomic<DWORD> echoThread{0};
    std::thread echo([&] {
        MSG received{};
        (void)PeekMessageA(&received, nullptr, 0, 0, PM_NOREMOVE);
        echoThread = GetCurrentThreadId();
        (void)PostThreadMessageA(self, Ping, 0, 0);
        while (GetMessageA(&received, nullptr, 0, 0) > 0)
            (void)PostThreadMessageA(self, Ping, 0, 0);
    });
    (void)GetMessageA(&msg, nullptr, 0, 0);
    for (auto _ : state) {
        (void)PostThreadMessageA(echoThread, Ping, 0, 0);
        (void)GetMessageA(&msg, nullptr, 0, 0);
    }
    (void)PostThreadMessageA(echoThread, WM_QUIT, 0, 0);
    echo.join();
}
BENCHMARK(PostRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
