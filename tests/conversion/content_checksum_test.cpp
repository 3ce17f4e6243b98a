// SPDX-License-Identifier: MIT
// The checksum that holds a second read of the word list to the first: the same bytes give the
// same value however they are split into reads, and the changes a rewritten file shows give
// another.

#include <gtest/gtest.h>

#include <string>

#include "content_checksum.h"

namespace vyxtest {
namespace {

std::string sample() {
    std::string bytes;
    for (int i = 0; i < 100; ++i) {
        bytes += static_cast<char>((i * 37 + 11) & 0xFF);
    }
    return bytes;
}

std::uint64_t checksumOf(const std::string& bytes, std::size_t firstSplit = 0,
                         std::size_t secondSplit = 0) {
    vyx::ContentChecksum checksum;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    checksum.add(data, firstSplit);
    checksum.add(data + firstSplit, secondSplit - firstSplit);
    checksum.add(data + secondSplit, bytes.size() - secondSplit);
    return checksum.value();
}

TEST(ContentChecksum, AnySplitGivesTheSameValue) {
    const std::string bytes = sample();
    const std::uint64_t whole = checksumOf(bytes);
    for (const std::size_t first : {0, 1, 7, 8, 15, 16, 17, 31, 33, 99}) {
        for (const std::size_t second : {1, 8, 16, 24, 47, 48, 63, 64, 65, 100}) {
            if (second >= first) {
                EXPECT_EQ(checksumOf(bytes, first, second), whole)
                    << "split at " << first << " and " << second;
            }
        }
    }
}

struct Change {
    const char* label;
    std::string (*apply)(std::string bytes);
};

void PrintTo(const Change& c, std::ostream* out) {
    *out << c.label;
}

class ContentChecksumChange : public ::testing::TestWithParam<Change> {};

TEST_P(ContentChecksumChange, GivesAnotherValue) {
    const std::string bytes = sample();
    const std::string changed = GetParam().apply(bytes);
    ASSERT_NE(changed, bytes);
    EXPECT_NE(checksumOf(changed), checksumOf(bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ContentChecksumChange,
    ::testing::Values(
        Change{"FirstByte", [](std::string b) { return b.replace(0, 1, "\x01"); }},
        Change{"ByteBeforeSecondWord", [](std::string b) { return b.replace(7, 1, "\x02"); }},
        Change{"ByteOfSecondLane", [](std::string b) { return b.replace(8, 1, "\x03"); }},
        Change{"ByteOfSecondBlock", [](std::string b) { return b.replace(16, 1, "\x04"); }},
        Change{"LastByte", [](std::string b) { return b.replace(99, 1, "\x05"); }},
        // The same bytes in other places: the two words of a block, and two blocks.
        Change{"WordsOfABlockSwapped",
               [](std::string b) { return b.substr(8, 8) + b.substr(0, 8) + b.substr(16); }},
        Change{"BlocksSwapped",
               [](std::string b) { return b.substr(16, 16) + b.substr(0, 16) + b.substr(32); }},
        // A difference that cancels out in a plain sum of words.
        Change{"OneWordUpOneDown",
               [](std::string b) {
                   b[16] = static_cast<char>(b[16] + 1);
                   b[32] = static_cast<char>(b[32] - 1);
                   return b;
               }},
        Change{"ZeroByteAppended", [](std::string b) { return b + std::string(1, '\0'); }},
        Change{"ZeroBlockAppended", [](std::string b) { return b + std::string(16, '\0'); }},
        Change{"LastByteDropped", [](std::string b) { return b.substr(0, 99); }}));

}  // namespace
}  // namespace vyxtest
