// SPDX-License-Identifier: MIT
#pragma once

// The encodings a word list without a byte-order mark can be read in, by name.

#include <string>
#include <string_view>
#include <vector>

#include "vyx/options.h"

namespace vyx {

// The encoding a user's name stands for: the canonical names ("utf-8", "utf-16le",
// "utf-16be", "utf-32le", "utf-32be", "windows-1251", "windows-1252", "koi8-r", "koi8-u", "cp866",
// "iso-8859-5", "mac-cyrillic") and their usual aliases, in any letter case. False for an unknown
// name.
bool encodingFromName(std::string_view name, TextEncoding& encoding);

// The canonical name of an encoding; "auto" for TextEncoding::Automatic.
const char* encodingName(TextEncoding encoding);

// The canonical names of every encoding that can be chosen, in a stable order.
std::vector<std::string> encodingNames();

}  // namespace vyx
