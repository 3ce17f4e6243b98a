// SPDX-License-Identifier: MIT
#include "NameOrder.h"

#include <cstdint>

#include "Utf8Letters.h"

namespace vyxui {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The character at `i` as the order sees it, advancing `i`.
std::uint32_t orderedCharacter(std::string_view text, std::size_t& i) {
    const std::uint32_t c = toLower(nextCodePoint(text, i));
    return c == 0x451 ? 0x435 : c;  // ё as е
}

// Compares the runs of digits that start at `i` and `j` by value, advancing both past them.
// `zeros` is set, when it is still 0, to which run had more leading zeros.
int compareNumbers(std::string_view a, std::size_t& i, std::string_view b, std::size_t& j,
                   int& zeros) {
    std::size_t aZeros = 0;
    while (i < a.size() && a[i] == '0') {
        ++i;
        ++aZeros;
    }
    std::size_t bZeros = 0;
    while (j < b.size() && b[j] == '0') {
        ++j;
        ++bZeros;
    }
    const std::size_t aStart = i;
    const std::size_t bStart = j;
    while (i < a.size() && isDigit(a[i])) {
        ++i;
    }
    while (j < b.size() && isDigit(b[j])) {
        ++j;
    }
    // Without leading zeros the longer number is the larger; of equal length, the first digit
    // that differs decides.
    const std::size_t aLength = i - aStart;
    const std::size_t bLength = j - bStart;
    if (aLength != bLength) {
        return aLength < bLength ? -1 : 1;
    }
    for (std::size_t k = 0; k < aLength; ++k) {
        if (a[aStart + k] != b[bStart + k]) {
            return a[aStart + k] < b[bStart + k] ? -1 : 1;
        }
    }
    if (zeros == 0 && aZeros != bZeros) {
        zeros = aZeros < bZeros ? -1 : 1;
    }
    return 0;
}

}  // namespace

int compareNames(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    int zeros = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            if (const int order = compareNumbers(a, i, b, j, zeros); order != 0) {
                return order;
            }
            continue;
        }
        const std::uint32_t x = orderedCharacter(a, i);
        const std::uint32_t y = orderedCharacter(b, j);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    if (i < a.size() || j < b.size()) {
        return i < a.size() ? 1 : -1;  // a name that ends first sorts first
    }
    if (zeros != 0) {
        return zeros;
    }
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

}  // namespace vyxui
