/*
 * Hooks this thread's message filter; when a dialog box's loop calls the hook with MSGF_DIALOGBOX
 * and an action is pending, it runs the action once with the window titled "Select Window".
 */
#include "tests/support/windows/SelectWindowDialogAction.h"

#include "platform/winapi/kernel/Threads.h"

SelectWindowDialogAction::SelectWindowDialogAction()
{
    s_action = nullptr;
    m_hook = SetWindowsHookExA(WH_MSGFILTER, &Hook, nullptr, GetCurrentThreadId());
}

SelectWindowDialogAction::~SelectWindowDialogAction()
{
    (void)UnhookWindowsHookEx(m_hook);
    s_action = nullptr;
}

LRESULT SelectWindowDialogAction::Hook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == MSGF_DIALOGBOX && s_action) {
        // The action is taken out and cleared before it runs, so messages its own work causes do
        // not run it again and Ran becomes true; the explicit nullptr matters because a moved-from
        // std::function is not guaranteed empty.
        const auto action = std::move(s_action);
        s_action = nullptr;
        action(FindWindowA(nullptr, "Select Window"));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
