// SPDX-License-Identifier: MIT
#pragma once

// The tables of the single-byte code pages a word list can be read in.

#include <cstdint>

#include "vyx/options.h"

namespace vyx {

// The characters (UTF-16 code units) of bytes 80..FF of a single-byte code page, 128 entries;
// null for the encodings that are not single-byte code pages.
const std::uint16_t* codePageHighHalf(TextEncoding encoding);

}  // namespace vyx
