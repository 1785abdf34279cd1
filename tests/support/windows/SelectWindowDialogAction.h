#pragma once

#include "platform/winapi/user/WinUser.h"

#include <functional>

// Runs an action once inside the MDI "Select Window" dialog, at the first message the dialog's own
// loop reads, through this thread's message-filter hook: the test looks at the dialog while it is
// up and ends it. One at a time.
class SelectWindowDialogAction {
public:
    SelectWindowDialogAction();
    ~SelectWindowDialogAction();
    SelectWindowDialogAction(const SelectWindowDialogAction&) = delete;
    SelectWindowDialogAction& operator=(const SelectWindowDialogAction&) = delete;

    // What runs the next time the dialog's loop reads a message.
    void Next(std::function<void(HWND dialog)> action) { s_action = std::move(action); }
    [[nodiscard]] bool Ran() const { return !s_action; }

private:
    static LRESULT Hook(int code, WPARAM wParam, LPARAM lParam);

    static inline std::function<void(HWND dialog)> s_action;
    HHOOK m_hook = nullptr;
};
