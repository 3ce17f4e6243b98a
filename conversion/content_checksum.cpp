// SPDX-License-Identifier: MIT
#include "content_checksum.h"

#include <algorithm>
#include <cstring>

namespace vyx {

void ContentChecksum::add(const unsigned char* bytes, std::size_t size) {
    length_ += size;
    if (partialLength_ != 0) {
        const std::size_t count = std::min(size, 8 - partialLength_);
        std::memcpy(partial_ + partialLength_, bytes, count);
        partialLength_ += count;
        bytes += count;
        size -= count;
        if (partialLength_ < 8) {
            return;
        }
        std::uint64_t word;
        std::memcpy(&word, partial_, 8);
        addWord(word);
        partialLength_ = 0;
    }
    for (; size >= 8; bytes += 8, size -= 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes, 8);
        addWord(word);
    }
    std::memcpy(partial_, bytes, size);
    partialLength_ = size;
}

std::uint64_t ContentChecksum::value() const {
    ContentChecksum last = *this;
    std::uint64_t word = 0;
    std::memcpy(&word, partial_, partialLength_);
    last.addWord(word);
    last.addWord(length_);
    return last.sum_ ^ (last.sumOfSums_ * 0x9E3779B97F4A7C15ULL);
}

}  // namespace vyx
