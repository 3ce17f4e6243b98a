// SPDX-License-Identifier: MIT
#include "FormFit.h"

#include <algorithm>

namespace vyxui {

double fittingScale(double screenScale, int workWidth, int workHeight, int frameWidth,
                    int frameHeight) {
    const double across = static_cast<double>(workWidth - frameWidth) / kFormWidth;
    const double down = static_cast<double>(workHeight - frameHeight) / kFormHeight;
    // Below a quarter nothing could be read; a work area that small is not one to fit.
    return std::max(std::min({screenScale, across, down}), 0.25);
}

}  // namespace vyxui
