#pragma once

#include "platform/winapi/user/WinUser.h"

// Counts the activations of this thread's windows and refuses them past a limit, so that a loop
// that keeps activating windows ends and a test can tell it happened instead of hanging. One at a
// time.
class ActivationLimit {
public:
    explicit ActivationLimit(int limit);
    ~ActivationLimit();
    ActivationLimit(const ActivationLimit&) = delete;
    ActivationLimit& operator=(const ActivationLimit&) = delete;

    [[nodiscard]] int Activations() const { return s_activations; }
    [[nodiscard]] bool Exceeded() const { return s_activations > s_limit; }

private:
    static LRESULT Hook(int code, WPARAM wParam, LPARAM lParam);

    static inline int s_limit = 0;
    static inline int s_activations = 0;
    HHOOK m_hook = nullptr;
};
