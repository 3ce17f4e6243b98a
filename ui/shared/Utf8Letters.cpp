// SPDX-License-Identifier: MIT
#include "Utf8Letters.h"

namespace vyxui {

namespace {

// Decodes and encodes UTF-8 one character at a time and maps letter case by fixed offsets between
// code point ranges. toLower() and toUpper() first ask isUpper() and isLower() whether a character
// has a partner, then add or subtract the offset of its block; everything else, stray bytes
// included, passes unchanged.
bool isUpper(std::uint32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
           (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x400 && c <= 0x42F);
}

// The multiplication and division signs (0xD7, 0xF7) sit inside the Latin-1 ranges and are left
// out, as is final sigma (0x3C2), since 0x20 below it lies no letter.
bool isLower(std::uint32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) ||
           (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) || (c >= 0x430 && c <= 0x45F);
}

}  // namespace

// Needs `i` below text.size(), since the lead byte is read unchecked.
std::uint32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (i + length > text.size()) {
        length = 1;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            length = 1;
        }
    }
    // A failed sequence gives up only its lead byte; the bytes after it are decoded afresh on the
    // next call.
    if (length == 1) {
        ++i;
        return kStrayByte | lead;
    }
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // D0 96 gives 0x10, then 0x10 << 6 | 0x16 = 0x416, "Ж".
    std::uint32_t codePoint = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    return codePoint;
}

// Expects a code point; a value carrying kStrayByte is not one and has to be written as its byte
// by the caller.
void appendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::uint32_t toLower(std::uint32_t c) {
    if (!isUpper(c)) {
        return c;
    }
    if (c >= 0x400 && c <= 0x40F) {
        return c + 0x50;  // Ѐ..Џ
    }
    return c + 0x20;  // Latin, Latin-1, Greek and the basic Cyrillic letters lie 0x20 apart
}

std::uint32_t toUpper(std::uint32_t c) {
    if (!isLower(c)) {
        return c;
    }
    // 0x451 (ё) goes back 0x50 to 0x401 (Ё), while 0x44F (я) goes back 0x20 to 0x42F (Я).
    if (c >= 0x450 && c <= 0x45F) {
        return c - 0x50;
    }
    return c - 0x20;
}

}  // namespace vyxui
