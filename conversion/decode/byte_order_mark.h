// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace vyx {

// The byte-order marks a word list may start with.
enum class ByteOrderMark {
    None,
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian,
    Utf32LittleEndian,
    Utf32BigEndian
};

// The mark `bytes` start with, tested in the order EF BB BF, FF FE 00 00, 00 00 FE FF, FF FE,
// FE FF (UTF-32's little-endian mark begins with UTF-16's, and no text starts with a NUL);
// sets `length` to its length in bytes (0 for none).
ByteOrderMark byteOrderMark(const unsigned char* bytes, std::size_t size, std::size_t& length);

}  // namespace vyx
