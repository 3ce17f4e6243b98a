// SPDX-License-Identifier: MIT
#pragma once

// Decoding into UTF-8 a block of text at a time: UTF-16 eight units at a time, single-byte
// code pages sixteen bytes at a time, for the characters most word lists are made of (ASCII
// and one alphabet of two-byte characters, such as Cyrillic). Each function converts whole
// blocks from the start of its input and stops before the first block it has no fast form
// for, or where less than a block is left; the caller decodes that block its own way and
// calls again. The forms: SSE2 (every x86-64 processor) and SSSE3 (chosen at run time),
// which stores a block mixing one- and two-byte characters with one shuffle instead of lane
// by lane. Elsewhere nothing is converted here and the callers' portable loops do it all.

#include <cstddef>
#include <cstdint>

namespace vyx::vector_decoding {

enum class Form {
    None,  // no vector form: convert nothing
    Sse2,
    Ssse3
};

// The fastest form this processor has.
Form fastestForm();
// The form the decoders use: fastestForm(), unless scan::useFormsForTesting() asks for less.
Form formInUse();
// A form's name: "ssse3", "sse2", or nullptr for None.
const char* formName(Form form);

// A run of a code page's upper half that maps in order onto one range of characters below
// U+0800, as windows-1251's 0xC0..0xFF map onto U+0410..U+044F.
struct OrderedRun {
    unsigned char first = 0;      // its first byte (0x80 or above)
    unsigned char count = 0;      // its length; 0 when the code page has no run worth using
    std::uint16_t character = 0;  // the character `first` maps to
};

// The longest such run of a code page, given its upper half (128 characters for 0x80..0xFF).
OrderedRun longestOrderedRun(const std::uint16_t* upperHalf);

// Converts whole blocks of UTF-16 (16 bytes, 8 units) from `raw` (`size` bytes) while every
// unit of a block lies below U+0800; writes their UTF-8 at `out`, which needs room for two
// bytes per unit, and advances it. Returns the bytes of `raw` converted.
std::size_t utf16Blocks(Form form, const unsigned char* raw, std::size_t size, bool littleEndian,
                        char*& out);

// Converts whole blocks of 16 bytes of a single-byte code page from `raw` while every byte of
// a block is ASCII or lies in `run`; writes their UTF-8 at `out`, which needs room for two
// bytes per byte, and advances it. Returns the bytes of `raw` converted.
std::size_t singleByteBlocks(Form form, const unsigned char* raw, std::size_t size,
                             const OrderedRun& run, char*& out);

}  // namespace vyx::vector_decoding
