/*
 * Each new limit resets the shared static counters, then a CBT hook on this thread counts every
 * activation and returns 1 to refuse it once the count passes the limit.
 */
#include "tests/support/windows/ActivationLimit.h"

#include "platform/winapi/kernel/Threads.h"

ActivationLimit::ActivationLimit(int limit)
{
    s_limit = limit;
    s_activations = 0;
    m_hook = SetWindowsHookExA(WH_CBT, &Hook, nullptr, GetCurrentThreadId());
}

ActivationLimit::~ActivationLimit() { (void)UnhookWindowsHookEx(m_hook); }

LRESULT ActivationLimit::Hook(int code, WPARAM wParam, LPARAM lParam)
{
    // With limit 2 the third and later activations are refused; the count keeps growing past the
    // limit.
    if (code == HCBT_ACTIVATE && ++s_activations > s_limit)
        return 1;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
