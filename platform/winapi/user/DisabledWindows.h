#pragma once

#include "platform/winapi/user/WinUser.h"

#include <vector>

// The windows a modal window disables while it runs (a message box's owner, or every window of
// the thread behind a task-modal box or a modal form), enabled again when this goes, even when
// the modal loop ends early. Windows that were disabled already stay so.
class DisabledWindows {
public:
    DisabledWindows() = default;
    ~DisabledWindows() { Restore(); }
    DisabledWindows(const DisabledWindows&) = delete;
    DisabledWindows& operator=(const DisabledWindows&) = delete;

    void Disable(HWND hwnd);
    // Every visible top-level window of the calling thread.
    void DisableThreadWindows();
    void Restore();

private:
    std::vector<HWND> m_windows;
};
