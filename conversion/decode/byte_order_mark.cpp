// SPDX-License-Identifier: MIT
#include "decode/byte_order_mark.h"

namespace vyx {

ByteOrderMark byteOrderMark(const unsigned char* bytes, std::size_t size, std::size_t& length) {
    // Set first, so it is 0 when nothing matches. Each test checks the size before it reads, so
    // empty input is allowed.
    length = 0;
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        length = 3;
        return ByteOrderMark::Utf8;
    }
    // FF FE 00 00 is taken here with length 4; FF FE 41 00, or FF FE alone, falls through to
    // UTF-16 with length 2.
    if (size >= 4 && bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0 && bytes[3] == 0) {
        length = 4;
        return ByteOrderMark::Utf32LittleEndian;
    }
    if (size >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF) {
        length = 4;
        return ByteOrderMark::Utf32BigEndian;
    }
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        length = 2;
        return ByteOrderMark::Utf16LittleEndian;
    }
    if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        length = 2;
        return ByteOrderMark::Utf16BigEndian;
    }
    return ByteOrderMark::None;
}

}  // namespace vyx
