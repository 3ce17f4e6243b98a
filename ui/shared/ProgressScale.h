// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace vyxui {

// A run counts its progress in 64-bit numbers; a progress bar holds an int. Both the maximum
// and the position are shifted right by the same number of bits, the fewest that bring the
// maximum within an int, so the bar's proportions stay those of the run.

// The bar's maximum for a run's maximum. A run's maximum of 0 gives 1, so that the bar shows
// an empty or full bar rather than its busy animation.
int barMaximum(std::uint64_t maximum);

// The bar's value for a run's position; a position above the maximum gives a full bar.
int barValue(std::uint64_t position, std::uint64_t maximum);

}  // namespace vyxui
