#pragma once

#include "platform/winapi/user/ControlInstance.h"

#include <optional>

// How a control draws what is chosen in it: the band behind it and the colour of its characters.
struct SelectionInk {
    HBRUSH band = nullptr;
    COLORREF text = 0;
};

// The colours `control`'s parent answers WM_CTLCOLORSELECTION with (the text colour set on `dc`,
// the band returned), the system's highlight where it gives none; the DC's text colour is left as
// it was. Nothing when the parent destroyed the control as it was asked.
[[nodiscard]] std::optional<SelectionInk> AskSelectionInk(const ControlInstance& control, HDC dc);
