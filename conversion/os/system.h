// SPDX-License-Identifier: MIT
#pragma once

// What the library asks of the system beyond files: its text for an error code, and its ANSI
// code page.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vyx::platform {

// The system's own text for an error code (errno on POSIX, GetLastError() on Windows).
std::string systemErrorText(int code);

// The characters of bytes 80..FF in the ANSI code page that decodes word lists without a
// byte-order mark: the system's on Windows, windows-1251 elsewhere. Null when the system's
// code page is not a single-byte one (see decodeAnsiMultiByte).
const std::uint16_t* ansiCodePageHighHalf();

// The ANSI code page's name as users know it: "windows-1251", "windows-1252", "cp932",
// "utf-8".
std::string ansiCodePageName();

// For a system code page that is not single-byte (932, 936, 949, 950, 65001; Windows only):
// decodes `bytes` to UTF-8 appended to `out`, whole characters only, and returns how many
// bytes it consumed. A character cut off by the end of `bytes` is left for the next call,
// unless `final` holds, when it becomes U+FFFD like every other invalid sequence. Never
// called where ansiCodePageHighHalf() is not null.
std::size_t decodeAnsiMultiByte(const unsigned char* bytes, std::size_t size, bool final,
                                std::string& out);

}  // namespace vyx::platform
