// SPDX-License-Identifier: MIT
#pragma once

// Decoding UTF-16 into UTF-8 eight units at a time, for the characters most word lists are
// made of (ASCII and an alphabet of two-byte characters, such as Cyrillic). It converts whole
// blocks from the start of its input and stops before the first block it has no fast form for,
// or where less than a block is left; the caller decodes that block its own way and calls
// again. The forms: SSE2, and SSSE3, which stores a block mixing one- and two-byte characters
// with one shuffle instead of lane by lane. With the portable set nothing is converted here
// and the caller's loop does it all.

#include <cstddef>

#include "simd/instruction_set.h"

namespace vyx::simd {

// Converts whole blocks of UTF-16 (16 bytes, 8 units) from `raw` (`size` bytes) while every
// unit of a block lies below U+0800; writes their UTF-8 at `out`, which needs room for two
// bytes per unit, and advances it. Returns the bytes of `raw` converted.
std::size_t utf16Blocks(InstructionSet set, const unsigned char* raw, std::size_t size,
                        bool littleEndian, char*& out);

}  // namespace vyx::simd
