// SPDX-License-Identifier: MIT
#include "file_name_order.h"

#include <cstdint>

namespace vyxconv {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The run of digits at `text[index]`, moving `index` past it.
std::string_view digitsAt(std::string_view text, std::size_t& index) {
    const std::size_t start = index;
    while (index < text.size() && isDigit(text[index])) {
        ++index;
    }
    return text.substr(start, index - start);
}

std::string_view withoutLeadingZeros(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

// The character at `text[index]`, moving `index` past it. A byte that does not start a
// whole sequence stands for itself, as U+DC80 to U+DCFF, so that any name has a place.
char32_t characterAt(std::string_view text, std::size_t& index) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(index);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC2 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    bool whole = length != 0 && index + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
        whole = (byte(index + k) & 0xC0) == 0x80;
    }
    if (!whole) {
        ++index;
        return 0xDC00 + lead;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        c = (c << 6) | (byte(index + k) & 0x3F);
    }
    index += length;
    return c;
}

// The lower-case form of a letter of the Latin, Greek, Cyrillic or Armenian script (those a
// word list's name is likely to hold); any other character as it is.
char32_t lowerCase(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        return c + 32;
    }
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {  // Latin-1, but for the multiplication sign
        return c + 32;
    }
    if (c >= 0x100 && c <= 0x17F) {  // Latin Extended-A: pairs, upper case first
        if (c == 0x130) {
            return U'i';  // İ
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

// A character's place: its lower-case form's code point, times four so that a letter can be
// put after the one it follows in the alphabets that have it.
std::uint64_t placeOf(char32_t c) {
    c = lowerCase(c);
    switch (c) {
        case U'ё':  // Russian, Belarusian
            return std::uint64_t{U'е'} * 4 + 1;
        case U'є':  // Ukrainian
            return std::uint64_t{U'е'} * 4 + 2;
        case U'ґ':  // Ukrainian
            return std::uint64_t{U'г'} * 4 + 1;
        case U'і':  // Ukrainian, Belarusian
            return std::uint64_t{U'и'} * 4 + 1;
        case U'ї':  // Ukrainian
            return std::uint64_t{U'и'} * 4 + 2;
        case U'ў':  // Belarusian
            return std::uint64_t{U'у'} * 4 + 1;
        default:
            return std::uint64_t{c} * 4;
    }
}

}  // namespace

bool fileNameLess(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const std::string_view x = withoutLeadingZeros(digitsAt(a, i));
            const std::string_view y = withoutLeadingZeros(digitsAt(b, j));
            if (x.size() != y.size()) {
                return x.size() < y.size();
            }
            if (x != y) {
                return x < y;
            }
            continue;
        }
        // A number against anything else: all digits lie between "/" and ":", so any one of
        // them places the number.
        const std::uint64_t x = placeOf(characterAt(a, i));
        const std::uint64_t y = placeOf(characterAt(b, j));
        if (x != y) {
            return x < y;
        }
    }
    const bool aLeft = i < a.size();
    const bool bLeft = j < b.size();
    if (aLeft != bLeft) {
        return bLeft;  // the one that ended first
    }
    return a < b;
}

}  // namespace vyxconv
