// SPDX-License-Identifier: MIT
#pragma once

// The encodings a word list without a byte-order mark can be read in, by name, and the
// tables of the single-byte code pages among them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conversion.h"

namespace vyx {

// The encoding a user's name stands for: the canonical names ("utf-8", "utf-16le",
// "utf-16be", "windows-1251", "windows-1252", "koi8-r", "koi8-u", "cp866", "iso-8859-5",
// "mac-cyrillic") and their usual aliases, in any letter case. False for an unknown name.
bool encodingFromName(std::string_view name, TextEncoding& encoding);

// The canonical name of an encoding; "auto" for TextEncoding::Automatic.
const char* encodingName(TextEncoding encoding);

// The canonical names of every encoding that can be chosen, in a stable order.
std::vector<std::string> encodingNames();

// The characters (UTF-16 code units) of bytes 80..FF of a single-byte code page, 128 entries;
// null for the encodings that are not single-byte code pages.
const std::uint16_t* codePageHighHalf(TextEncoding encoding);

}  // namespace vyx
