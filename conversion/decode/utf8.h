// SPDX-License-Identifier: MIT
#pragma once

// UTF-8 helpers: checking and measuring UTF-8, and writing a code point as UTF-8. Lengths are
// counted in UTF-16 code units, the unit in which the word list's length and reading position
// are expressed.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vyx {

// The UTF-16 length of a piece of valid UTF-8.
std::uint64_t utf16Length(const char* utf8, std::size_t size);

// Where a piece of UTF-8 stops being valid. Returns the length of its longest prefix of whole
// valid characters; `invalid` tells whether the byte there starts an invalid sequence (true)
// or a sequence cut off by the end of the piece (false). Adds the prefix's UTF-16 length to
// `units`. Uses the vector form where the processor has one (see below).
std::size_t validUtf8Prefix(const unsigned char* bytes, std::size_t size, bool& invalid,
                            std::uint64_t& units);

// The two forms of validUtf8Prefix, for tests that hold them to each other: the portable one
// (eight bytes at a time in a 64-bit word while the text is ASCII and two-byte characters,
// then one character at a time) and, on x86-64, one that takes 16 bytes at a time with SSE2
// before falling back on the portable one. Where there is no vector form, the vector one is
// the portable one. simd::useForTesting(Portable) makes validUtf8Prefix use the portable form.
std::size_t validUtf8PrefixScalar(const unsigned char* bytes, std::size_t size, bool& invalid,
                                  std::uint64_t& units);
std::size_t validUtf8PrefixVector(const unsigned char* bytes, std::size_t size, bool& invalid,
                                  std::uint64_t& units);

// The code point at `at` in text that is valid UTF-8 (as decoded text is), moving `at` past it;
// a byte that starts no well-formed character is taken alone, as U+FFFD.
inline std::uint32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC0 ? 2
                                        : 0;
    if (length == 0 || at + length > text.size()) {
        ++at;
        return 0xFFFD;
    }
    std::uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    at += length;
    return c;
}

// Appends the UTF-8 form of a code point.
inline char* appendUtf8(char* out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        *out++ = static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

}  // namespace vyx
