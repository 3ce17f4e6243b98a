// SPDX-License-Identifier: MIT
#include "content_checksum.h"

#include <algorithm>
#include <cstring>

namespace vyx {

// The sum of sums makes block order count: from zero, lane values 1 then 2 give 3 and 4, while 2
// then 1 give 3 and 5. Both wrap modulo 2^64.
void ContentChecksum::addBlock(const unsigned char* block) {
    std::uint64_t words[2];
    std::memcpy(words, block, 16);
    for (int lane = 0; lane < 2; ++lane) {
        sum_[lane] += words[lane];
        sumOfSums_[lane] += sum_[lane];
    }
}

void ContentChecksum::add(const unsigned char* bytes, std::size_t size) {
    length_ += size;
    // Completes a block left over from the previous call first, so the result does not depend on
    // how the bytes were split between calls.
    if (partialLength_ != 0) {
        const std::size_t count = std::min(size, sizeof partial_ - partialLength_);
        std::memcpy(partial_ + partialLength_, bytes, count);
        partialLength_ += count;
        bytes += count;
        size -= count;
        if (partialLength_ < sizeof partial_) {
            return;
        }
        addBlock(partial_);
        partialLength_ = 0;
    }
    for (; size >= 16; bytes += 16, size -= 16) {
        addBlock(bytes);
    }
    std::memcpy(partial_, bytes, size);
    partialLength_ = size;
}

std::uint64_t ContentChecksum::value() const {
    // Works on a copy, so more bytes can be added afterwards.
    ContentChecksum last = *this;
    unsigned char block[16] = {};
    std::memcpy(block, partial_, partialLength_);
    last.addBlock(block);
    // The length tells apart inputs that zero padding makes equal, such as three bytes and the
    // same three followed by a zero.
    std::memcpy(block, &length_, sizeof length_);
    last.addBlock(block);
    const std::uint64_t sums = last.sum_[0] ^ (last.sum_[1] * 0xC2B2AE3D27D4EB4FULL);
    const std::uint64_t sumsOfSums =
        last.sumOfSums_[0] * 0x9E3779B97F4A7C15ULL + last.sumOfSums_[1] * 0x165667B19E3779F9ULL;
    return sums ^ sumsOfSums;
}

}  // namespace vyx
