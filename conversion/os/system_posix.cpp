// SPDX-License-Identifier: MIT
#include <cstring>

#include "os/system.h"
#include "os/windows1251.h"

namespace vyx::platform {

std::string systemErrorText(int code) {
    char buffer[256];
    // The GNU strerror_r returns its text, which may not be in the buffer; the POSIX one
    // fills the buffer.
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
    return ::strerror_r(code, buffer, sizeof buffer);
#else
    if (::strerror_r(code, buffer, sizeof buffer) != 0) {
        return "Error " + std::to_string(code);
    }
    return buffer;
#endif
}

const std::uint16_t* ansiCodePageHighHalf() {
    return kWindows1251HighHalf.data();
}

std::string ansiCodePageName() {
    return "windows-1251";
}

std::size_t decodeAnsiMultiByte(const unsigned char* bytes, std::size_t size, bool final,
                                std::string& out) {
    // Only single-byte code pages here, so a caller never gets this far; were it to, each
    // byte would stand for an unknown character.
    (void)bytes;
    (void) final;
    for (std::size_t i = 0; i < size; ++i) {
        out += "\xEF\xBF\xBD";
    }
    return size;
}

}  // namespace vyx::platform
