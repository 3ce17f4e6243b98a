// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace vyx {

// A running checksum of the word list's bytes, by which a pass that reads bytes again knows
// that they are the ones an earlier pass saw. Any split of the same bytes into pieces gives
// the same value. Each 16-byte block is taken as two 64-bit words, one to each of two lanes
// that keep a sum and a sum of sums (so that bytes moved to another place count too): two
// chains of additions that do not wait for each other.
class ContentChecksum {
public:
    void add(const unsigned char* bytes, std::size_t size);
    std::uint64_t value() const;

private:
    void addBlock(const unsigned char* block);

    std::uint64_t sum_[2] = {};
    std::uint64_t sumOfSums_[2] = {};
    std::uint64_t length_ = 0;
    unsigned char partial_[16] = {};
    std::size_t partialLength_ = 0;
};

}  // namespace vyx
