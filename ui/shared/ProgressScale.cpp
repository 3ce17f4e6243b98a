// SPDX-License-Identifier: MIT
#include "ProgressScale.h"

#include <algorithm>
#include <climits>

namespace vyxui {

namespace {

// Finds the smallest right shift that brings a maximum within INT_MAX: 2^32 shifts by 2, to 2^30.
// barMaximum() and barValue() both derive it from the maximum, so they share one scale.
int shiftFor(std::uint64_t maximum) {
    int shift = 0;
    while ((maximum >> shift) > static_cast<std::uint64_t>(INT_MAX)) {
        ++shift;
    }
    return shift;
}

}  // namespace

int barMaximum(std::uint64_t maximum) {
    if (maximum == 0) {
        return 1;
    }
    return static_cast<int>(maximum >> shiftFor(maximum));
}

int barValue(std::uint64_t position, std::uint64_t maximum) {
    if (maximum == 0) {
        return position > 0 ? 1 : 0;
    }
    // Capping before the shift keeps the value from exceeding barMaximum() and lets it fit the
    // int.
    return static_cast<int>(std::min(position, maximum) >> shiftFor(maximum));
}

}  // namespace vyxui
