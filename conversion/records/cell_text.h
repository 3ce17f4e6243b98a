// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace vyx {

// Whether a cell shows anything: not only blanks, control characters and no-break spaces (a
// line of them, NUL padding and a final Ctrl-Z are no text).
inline bool showsText(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c <= 0x20 || c == 0x7F) {
            continue;
        }
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0) {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

}  // namespace vyx
