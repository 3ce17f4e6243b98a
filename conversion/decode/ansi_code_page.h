// SPDX-License-Identifier: MIT
#pragma once

// The ANSI code page: what reads word lists without a mark that are not UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vyx {

// Decodes a multi-byte code page; see platform::decodeAnsiMultiByte().
using MultiByteDecoder = std::size_t (*)(const unsigned char* bytes, std::size_t size, bool final,
                                         std::string& out);

struct AnsiCodePage {
    const std::uint16_t* highHalf = nullptr;  // bytes 80..FF; null for a multi-byte code page
    MultiByteDecoder decodeMultiByte = nullptr;
    std::string name;
};

// The system's (see os/system.h).
AnsiCodePage systemAnsiCodePage();

// Test seam: makes systemAnsiCodePage() return `codePage` instead, until called with null.
// Lets the multi-byte path be tried where the system's code page is a single-byte one.
void setAnsiCodePageForTesting(const AnsiCodePage* codePage);

}  // namespace vyx
