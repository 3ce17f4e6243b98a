// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace vyx {

// A running checksum of the word list's bytes, by which a pass that reads bytes again knows
// that they are the ones an earlier pass saw. Any split of the same bytes into pieces gives
// the same value.
class ContentChecksum {
public:
    void add(const unsigned char* bytes, std::size_t size);
    std::uint64_t value() const;

private:
    void addWord(std::uint64_t word) {
        sum_ += word;
        sumOfSums_ += sum_;
    }

    std::uint64_t sum_ = 0;
    std::uint64_t sumOfSums_ = 0;
    std::uint64_t length_ = 0;
    unsigned char partial_[8] = {};
    std::size_t partialLength_ = 0;
};

}  // namespace vyx
