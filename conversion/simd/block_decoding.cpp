// SPDX-License-Identifier: MIT
#include "simd/block_decoding.h"

#if defined(__SSE2__) || defined(_M_X64)
#define VYX_VECTOR_DECODING 1
#include <cstdint>
#include <cstring>

#include "simd/block_decoding_blocks.h"
#endif

namespace vyx::simd {

#ifdef VYX_VECTOR_DECODING
namespace {

// SSE2 has no shuffle of bytes: each lane's one or two bytes in turn, a block of one kind
// stored whole.
struct LaneByLane {
    static constexpr bool kStoresAny = false;
    static char* store(char* out, __m128i forms, __m128i ascii) {
        alignas(16) std::uint16_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), forms);
        const int asciiLanes = _mm_movemask_epi8(ascii);
        for (int lane = 0; lane < 8; ++lane) {
            std::memcpy(out, &lanes[lane], 2);
            out += 2 - ((asciiLanes >> (2 * lane)) & 1);
        }
        return out;
    }
};

}  // namespace
#endif

std::size_t utf16Blocks(InstructionSet set, const unsigned char* raw, std::size_t size,
                        bool littleEndian, char*& out) {
#ifdef VYX_VECTOR_DECODING
#ifndef VYX_NO_SSSE3
    if (set == InstructionSet::Ssse3) {
        return utf16BlocksSsse3(raw, size, littleEndian, out);
    }
#endif
    if (set != InstructionSet::Portable) {
        return utf16BlocksWith<LaneByLane>(raw, size, littleEndian, out);
    }
#else
    (void)set, (void)raw, (void)size, (void)littleEndian, (void)out;
#endif
    return 0;
}

}  // namespace vyx::simd
