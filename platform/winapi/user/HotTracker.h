#pragma once

#include "platform/winapi/user/WinUser.h"

#include <utility>

// Whether the pointer is over a control, for a visual style's hot look: the first WM_MOUSEMOVE
// asks TrackMouseEvent for the WM_MOUSELEAVE that ends it.
class HotTracker {
public:
    // WM_MOUSEMOVE: true when the control has just become hot.
    [[nodiscard]] bool Enter(HWND control)
    {
        if (m_hot)
            return false;
        TRACKMOUSEEVENT leave{sizeof(TRACKMOUSEEVENT), TME_LEAVE, control, HOVER_DEFAULT};
        (void)TrackMouseEvent(&leave);
        m_hot = true;
        return true;
    }
    // WM_MOUSELEAVE: true when the control was hot.
    [[nodiscard]] bool Leave() { return std::exchange(m_hot, false); }
    [[nodiscard]] bool Hot() const { return m_hot; }

private:
    bool m_hot = false;
};
