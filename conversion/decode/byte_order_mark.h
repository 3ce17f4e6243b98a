// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace vyx {

// The byte-order marks a word list may start with.
enum class ByteOrderMark { None, Utf8, Utf16LittleEndian, Utf16BigEndian };

// The mark `bytes` start with, tested in the order EF BB BF, FF FE, FE FF; sets `length` to
// its length in bytes (0 for none).
ByteOrderMark byteOrderMark(const unsigned char* bytes, std::size_t size, std::size_t& length);

}  // namespace vyx
