// SPDX-License-Identifier: MIT
#pragma once

// How likely each letter is to follow another within a word, in the languages the encoding
// guess reads a word list's letters in: Russian and Ukrainian, over one Cyrillic alphabet, and
// English, German and French together. Letters are compared in lower case. Each entry is
// the cost of a step, -ln P(next | this), in eighths of a nat; symbol 0 is the word's edge, so
// row 0 holds the costs of a word's first letter and column 0 those of its end.

#include <cstdint>

namespace vyx::letter_statistics {

inline constexpr int kUnitsPerNat = 8;

inline constexpr int kCyrillicSymbols = 38;  // the edge and 37 letters
inline constexpr int kWesternSymbols = 53;   // the edge, 51 letters and "any other letter"

// The letters of symbols 1, 2, ... in order, as UTF-16.
extern const char16_t kCyrillicAlphabet[];
extern const char16_t kWesternAlphabet[];

extern const std::uint8_t kRussianCosts[kCyrillicSymbols][kCyrillicSymbols];
extern const std::uint8_t kUkrainianCosts[kCyrillicSymbols][kCyrillicSymbols];
extern const std::uint8_t kWesternCosts[kWesternSymbols][kWesternSymbols];

}  // namespace vyx::letter_statistics
