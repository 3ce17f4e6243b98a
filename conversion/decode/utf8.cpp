// SPDX-License-Identifier: MIT
#include "decode/utf8.h"

#include <cstring>

#include "simd/instruction_set.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VYX_UTF8_SSE2 1
#endif

namespace vyx {

namespace {

constexpr std::uint64_t kTopBits = 0x8080808080808080ULL;
constexpr std::uint64_t kByteOnes = 0x0101010101010101ULL;

// Checks text made of ASCII and two-byte characters (Latin and Cyrillic), eight bytes at a
// time and without branches on the bytes themselves. Starts at a character boundary at
// bytes[i]; stops before the first eight bytes that hold anything else or anything invalid,
// again at a boundary, having added the UTF-16 units passed to `counted`.
std::size_t skipAsciiAndTwoByte(const unsigned char* bytes, std::size_t size, std::size_t i,
                                std::uint64_t& counted) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::uint64_t leadBefore = 0;  // top bit of byte 0 set: the byte before was a lead
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        const std::uint64_t high = word & kTopBits;
        const std::uint64_t bit6 = (word << 1) & kTopBits;
        const std::uint64_t bit5 = (word << 2) & kTopBits;
        const std::uint64_t continuation = high & ~bit6;
        const std::uint64_t lead = high & bit6 & ~bit5;
        const std::uint64_t longer = high & bit6 & bit5;
        // C0 and C1 would be overlong: a lead needs one of its bits 1..4 set.
        const std::uint64_t leadBitsSet =
            ((word & (kByteOnes * 0x1E)) + kByteOnes * 0x7F) & kTopBits;
        if (longer != 0 || (lead & ~leadBitsSet) != 0 ||
            continuation != ((lead << 8) | leadBefore)) {
            break;
        }
        counted += 8 - (((continuation >> 7) * kByteOnes) >> 56);
        leadBefore = (lead >> 63) << 7;
    }
    if (leadBefore != 0) {
        // The last lead's continuation lies beyond: back to the boundary before it.
        --i;
        --counted;
    }
#else
    (void)bytes;
    (void)size;
    (void)counted;
#endif
    return i;
}

#ifdef VYX_UTF8_SSE2

// skipAsciiAndTwoByte, 16 bytes at a time: the same test with one bit a byte, taken from the
// bytes' top bits (after shifting each 16-bit lane left by one and two, bits 6 and 5).
std::size_t skipAsciiAndTwoByteVector(const unsigned char* bytes, std::size_t size, std::size_t i,
                                      std::uint64_t& counted) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i leadValueBits = _mm_set1_epi8(0x1E);
    const __m128i topTwoBits = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i continuationBits = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i one = _mm_set1_epi8(1);
    __m128i continuations = zero;  // continuation bytes passed, in two 64-bit sums
    const std::size_t start = i;
    unsigned leadBefore = 0;  // bit 0 set: the byte before was a lead
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(block));
        const unsigned bit6 = static_cast<unsigned>(_mm_movemask_epi8(_mm_slli_epi16(block, 1)));
        const unsigned bit5 = static_cast<unsigned>(_mm_movemask_epi8(_mm_slli_epi16(block, 2)));
        const unsigned continuation = high & ~bit6;
        const unsigned lead = high & bit6 & ~bit5;
        const unsigned longer = high & bit6 & bit5;
        // C0 and C1 would be overlong: a lead needs one of its bits 1..4 set.
        const unsigned leadBitsClear = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(block, leadValueBits), zero)));
        if ((longer | (lead & leadBitsClear) |
             (continuation ^ (((lead << 1) | leadBefore) & 0xFFFFu))) != 0) {
            break;
        }
        const __m128i isContinuation =
            _mm_cmpeq_epi8(_mm_and_si128(block, topTwoBits), continuationBits);
        continuations =
            _mm_add_epi64(continuations, _mm_sad_epu8(_mm_and_si128(isContinuation, one), zero));
        leadBefore = lead >> 15;
    }
    alignas(16) std::uint64_t sums[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(sums), continuations);
    counted += (i - start) - sums[0] - sums[1];
    if (leadBefore != 0) {
        // The last lead's continuation lies beyond: back to the boundary before it.
        --i;
        --counted;
    }
    return i;
}

#endif

template <bool vector>
std::size_t validPrefix(const unsigned char* bytes, std::size_t size, bool& invalid,
                        std::uint64_t& units) {
    invalid = false;
    std::uint64_t counted = 0;
    std::size_t i = 0;
    while (i < size) {
#ifdef VYX_UTF8_SSE2
        if (vector) {
            i = skipAsciiAndTwoByteVector(bytes, size, i, counted);
        }
#endif
        i = skipAsciiAndTwoByte(bytes, size, i, counted);
        if (i >= size) {
            break;
        }
        if (bytes[i] < 0x80) {
            ++i;
            ++counted;
            continue;
        }
        // The well-formed sequences: the lead byte fixes the length and the range of the
        // second byte, which rules out overlong forms, surrogates and values past U+10FFFF.
        const unsigned char first = bytes[i];
        std::size_t length;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (first >= 0xC2 && first <= 0xDF) {
            length = 2;
        } else if (first == 0xE0) {
            length = 3;
            low = 0xA0;
        } else if ((first >= 0xE1 && first <= 0xEC) || first == 0xEE || first == 0xEF) {
            length = 3;
        } else if (first == 0xED) {
            length = 3;
            high = 0x9F;
        } else if (first == 0xF0) {
            length = 4;
            low = 0x90;
        } else if (first >= 0xF1 && first <= 0xF3) {
            length = 4;
        } else if (first == 0xF4) {
            length = 4;
            high = 0x8F;
        } else {
            invalid = true;
            break;
        }
        if (i + 1 >= size) {
            break;
        }
        if (bytes[i + 1] < low || bytes[i + 1] > high) {
            invalid = true;
            break;
        }
        std::size_t k = 2;
        for (; k < length && i + k < size; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                invalid = true;
                break;
            }
        }
        if (invalid || k < length) {
            break;
        }
        i += length;
        counted += length == 4 ? 2 : 1;
    }
    units += counted;
    return i;
}

}  // namespace

std::size_t validUtf8PrefixScalar(const unsigned char* bytes, std::size_t size, bool& invalid,
                                  std::uint64_t& units) {
    return validPrefix<false>(bytes, size, invalid, units);
}

std::size_t validUtf8PrefixVector(const unsigned char* bytes, std::size_t size, bool& invalid,
                                  std::uint64_t& units) {
    return validPrefix<true>(bytes, size, invalid, units);
}

std::size_t validUtf8Prefix(const unsigned char* bytes, std::size_t size, bool& invalid,
                            std::uint64_t& units) {
    return simd::inUse() == simd::InstructionSet::Portable
               ? validPrefix<false>(bytes, size, invalid, units)
               : validPrefix<true>(bytes, size, invalid, units);
}

std::uint64_t utf16Length(const char* utf8, std::size_t size) {
    // Every byte that is not a continuation byte starts a character of one unit; a four-byte
    // lead adds the second unit of a surrogate pair.
    std::uint64_t units = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
    for (std::size_t i = 0; i < size; ++i) {
        units += static_cast<unsigned>((bytes[i] & 0xC0) != 0x80) +
                 static_cast<unsigned>(bytes[i] >= 0xF0);
    }
    return units;
}

}  // namespace vyx
