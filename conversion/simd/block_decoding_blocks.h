// SPDX-License-Identifier: MIT
#pragma once

// The block loops of block_decoding.h, included by the file of each instruction set, which
// passes in its own way of storing a block that mixes one- and two-byte characters. All of it
// has internal linkage, so that code built for SSSE3 is never picked for the SSE2 form.

#include <emmintrin.h>

#include <cstddef>

#include "simd/block_decoding.h"

namespace vyx::simd {

// The SSSE3 forms, in block_decoding_ssse3.cpp (built for SSSE3): called only where the
// processor has it.
std::size_t utf16BlocksSsse3(const unsigned char* raw, std::size_t size, bool littleEndian,
                             char*& out);

namespace {

// Stores eight units as UTF-8 at `out` (room for 16 bytes) and advances it, when every unit
// lies below U+0800 (which `kChecked` says the caller knows); false, storing nothing,
// otherwise. `Mixed::store(out, forms, ascii)` stores a block of both kinds: `forms` holds
// each lane's bytes as they are stored (one ASCII byte and a zero, or a lead and a
// continuation byte), `ascii` is all ones in the ASCII lanes. Where `Mixed::kStoresAny`, it
// stores every block, and no branch is spent on blocks of one kind: in text that mixes them
// such a branch is a poor guess.
template <typename Mixed, bool kChecked = false>
inline bool storeEight(char*& out, __m128i units) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(-0x80)), zero);
    const int asciiLanes = _mm_movemask_epi8(ascii);
    if (!Mixed::kStoresAny && asciiLanes == 0xFFFF) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
        out += 8;
        return true;
    }
    if (!kChecked) {
        const __m128i belowThreeBytes =
            _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(-0x800)), zero);
        if (_mm_movemask_epi8(belowThreeBytes) != 0xFFFF) {
            return false;
        }
    }
    // 110xxxxx 10xxxxxx: the lead byte in each lane's low half, the continuation byte in its
    // high half, as they are stored.
    const __m128i lead = _mm_or_si128(_mm_srli_epi16(units, 6), _mm_set1_epi16(0xC0));
    const __m128i trail = _mm_slli_epi16(
        _mm_or_si128(_mm_and_si128(units, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80)), 8);
    const __m128i twoBytes = _mm_or_si128(lead, trail);
    if (!Mixed::kStoresAny && asciiLanes == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), twoBytes);
        out += 16;
        return true;
    }
    const __m128i forms =
        _mm_or_si128(_mm_and_si128(ascii, units), _mm_andnot_si128(ascii, twoBytes));
    out = Mixed::store(out, forms, ascii);
    return true;
}

template <typename Mixed>
inline std::size_t utf16BlocksWith(const unsigned char* raw, std::size_t size, bool littleEndian,
                                   char*& out) {
    char* cursor = out;
    std::size_t i = 0;
    for (; size - i >= 16; i += 16) {
        __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raw + i));
        if (!littleEndian) {
            units = _mm_or_si128(_mm_slli_epi16(units, 8), _mm_srli_epi16(units, 8));
        }
        if (!storeEight<Mixed>(cursor, units)) {
            break;
        }
    }
    out = cursor;
    return i;
}

}  // namespace
}  // namespace vyx::simd
