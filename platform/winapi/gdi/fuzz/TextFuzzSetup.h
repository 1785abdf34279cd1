#pragma once

// Included by the one source file of each fuzz target that draws text, to ready the font engine
// before the first input: libFuzzer counts each input's allocations to decide when to check for
// leaks, and the engine's first use would fall inside an input. The configuration fontconfig holds
// for the whole run, which LeakSanitizer cannot follow, is excused where it is loaded
// (FontConfig.h says why), so a leak check at any input finds nothing of the font engine's.

#include "platform/winapi/gdi/FontWarmUp.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    WarmUpFontEngine();
    return 0;
}
