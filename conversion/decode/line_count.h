// SPDX-License-Identifier: MIT
#pragma once

// Counting lines for messages, the one way every message counts them: CR LF, a lone CR and a
// lone LF each end a line, and the first line is line 1. The same rule holds for UTF-8 and
// for single-byte text, decoded or not, where CR and LF are the same bytes.

#include <cstddef>
#include <cstdint>

namespace vyx {

class LineCounter {
public:
    // Takes the next `size` bytes of the text.
    void add(const char* bytes, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            const char c = bytes[i];
            if (c == '\r' || (c == '\n' && !afterCarriageReturn_)) {
                ++line_;
            }
            if (c == '\r' || c == '\n') {
                lineStart_ = taken_ + i + 1;
            }
            afterCarriageReturn_ = c == '\r';
        }
        taken_ += size;
    }
    // The line the next byte stands on.
    std::uint64_t line() const { return line_; }
    // The offset of that line's first byte, counted from the first byte taken.
    std::uint64_t lineStart() const { return lineStart_; }
    std::uint64_t taken() const { return taken_; }

private:
    std::uint64_t line_ = 1;
    std::uint64_t lineStart_ = 0;
    std::uint64_t taken_ = 0;
    bool afterCarriageReturn_ = false;
};

}  // namespace vyx
