// SPDX-License-Identifier: MIT
#include "NameOrder.h"

#include <cstdint>

#include "Utf8Letters.h"

namespace vyxui {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The lower-case form of a letter of the Latin, Greek, Cyrillic or Armenian script (those a
// word list's name is likely to hold); any other character as it is.
std::uint32_t lowerCase(std::uint32_t c) {
    if (c >= 'A' && c <= 'Z') {
        return c + 32;
    }
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {  // Latin-1, but for the multiplication sign
        return c + 32;
    }
    if (c >= 0x100 && c <= 0x17F) {  // Latin Extended-A: pairs, upper case first
        if (c == 0x130) {
            return 'i';  // İ
        }
        if (c == 0x178) {
            return 0xFF;  // Ÿ
        }
        if (c == 0x138) {
            return c;  // ĸ, which has no upper case
        }
        const bool upperOdd = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        return c % 2 == (upperOdd ? 1 : 0) ? c + 1 : c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) {  // Greek
        return c + 32;
    }
    switch (c) {
        case 0x386:
            return 0x3AC;
        case 0x388:
        case 0x389:
        case 0x38A:
            return c + 37;
        case 0x38C:
            return 0x3CC;
        case 0x38E:
        case 0x38F:
            return c + 63;
        case 0x3C2:
            return 0x3C3;  // final sigma
        case 0x4C0:
            return 0x4CF;  // palochka
        default:
            break;
    }
    if (c >= 0x400 && c <= 0x40F) {  // Cyrillic: Ѐ to Џ
        return c + 80;
    }
    if (c >= 0x410 && c <= 0x42F) {  // А to Я
        return c + 32;
    }
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F)) {
        return c % 2 == 0 ? c + 1 : c;
    }
    if (c >= 0x4C1 && c <= 0x4CE) {
        return c % 2 == 1 ? c + 1 : c;
    }
    if (c >= 0x531 && c <= 0x556) {  // Armenian
        return c + 48;
    }
    return c;
}

// The place of the character at `i` as the order sees it, advancing `i`: its lower-case form's
// code point, times four so that a letter can follow the one it comes after in the alphabets
// that have it. Ё goes with Е, as file managers take it.
std::uint64_t orderedCharacter(std::string_view text, std::size_t& i) {
    const std::uint32_t c = lowerCase(nextCodePoint(text, i));
    switch (c) {
        case 0x451:  // ё (Russian, Belarusian)
            return std::uint64_t{0x435} * 4;
        case 0x454:  // є (Ukrainian), after е
            return std::uint64_t{0x435} * 4 + 1;
        case 0x491:  // ґ (Ukrainian), after г
            return std::uint64_t{0x433} * 4 + 1;
        case 0x456:  // і (Ukrainian, Belarusian), after и
            return std::uint64_t{0x438} * 4 + 1;
        case 0x457:  // ї (Ukrainian), after і
            return std::uint64_t{0x438} * 4 + 2;
        case 0x45E:  // ў (Belarusian), after у
            return std::uint64_t{0x443} * 4 + 1;
        default:
            return std::uint64_t{c} * 4;
    }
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
        const std::uint64_t x = orderedCharacter(a, i);
        const std::uint64_t y = orderedCharacter(b, j);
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
