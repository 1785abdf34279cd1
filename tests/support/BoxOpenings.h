#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>

// How often the programs' end-to-end tests open each message box on each desktop: often enough
// that a box which now and then fails to open, paint or close shows it, seldom enough that the
// suite stays within a two-core CI run.
inline constexpr int BoxOpenings = 20;

// Calls `open(step, when)` `openings` times, cycling through `steps` (the ways to open and to
// answer a box), so that every way is taken several times; `when` names the opening for failure
// messages. Stops at the test's first failure: the steps after it would only fail the same way.
template <typename Step, typename Open>
void OpenEveryWay(std::span<const Step> steps, Open open, int openings = BoxOpenings)
{
    for (int opening = 0; opening < openings && !testing::Test::HasFailure(); ++opening)
        open(steps[static_cast<std::size_t>(opening) % steps.size()], " (opening " + std::to_string(opening + 1) + ")");
}
