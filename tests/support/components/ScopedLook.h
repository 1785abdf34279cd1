#pragma once

#include "platform/classlib/forms/ControlFaces.h"

// A look worn in every window while it lives, its colours set apart from the system's and from
// each other, so that a test sees which of a control's colours come from the look.
class ScopedLook {
public:
    static constexpr TControlLookColors Colors{.Light = RGB(208, 240, 32),
                                               .Shadow = RGB(16, 64, 160),
                                               .Line = RGB(16, 64, 160),
                                               .Selection = RGB(240, 192, 48),
                                               .SelectionText = RGB(48, 32, 16),
                                               .Face = RGB(224, 232, 200),
                                               .SoftLight = RGB(232, 248, 160),
                                               .DarkShadow = RGB(8, 32, 96),
                                               .Bar = std::nullopt,
                                               .SelectionEdge = std::nullopt};

    ScopedLook();
    ~ScopedLook();
    ScopedLook(const ScopedLook&) = delete;
    ScopedLook& operator=(const ScopedLook&) = delete;
};
