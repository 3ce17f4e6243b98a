// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace vyx {

// What tells whether a file's content may have changed since an earlier look: its size and,
// for a file that has a name, when it was last written and changed and which file it is.
struct FileState {
    std::uint64_t size = 0;
    std::uint64_t stamps[6] = {};

    friend bool operator==(const FileState& a, const FileState& b) {
        if (a.size != b.size) {
            return false;
        }
        for (int i = 0; i < 6; ++i) {
            if (a.stamps[i] != b.stamps[i]) {
                return false;
            }
        }
        return true;
    }
    friend bool operator!=(const FileState& a, const FileState& b) { return !(a == b); }
};

}  // namespace vyx
