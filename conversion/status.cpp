// SPDX-License-Identifier: MIT
#include "vyx/status.h"

namespace vyx {

std::string messageForDisplay(const std::string& message) {
    std::string shown = message;
    // Comparing the last byte is enough for UTF-8: a multi-byte character always ends in a
    // byte above 0x7F, and its code is above that of "." too.
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.') {
        shown += '.';
    }
    return shown;
}

}  // namespace vyx
