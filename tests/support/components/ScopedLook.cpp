/*
 * While it lives, every window takes its look colours from Colors; destroying it clears that
 * source.
 */
#include "tests/support/components/ScopedLook.h"

ScopedLook::ScopedLook()
{
    SetControlLookColorsSource([](HWND) { return std::optional<TControlLookColors>(Colors); });
}

ScopedLook::~ScopedLook() { SetControlLookColorsSource(nullptr); }
