// SPDX-License-Identifier: MIT
// Built with SSSE3 enabled (see CMakeLists.txt); its functions run only where the processor
// has SSSE3.
#include <tmmintrin.h>

#include "simd/block_decoding_blocks.h"

namespace vyx::simd {

namespace {

// For each set of ASCII lanes (bit k for lane k): the order of the bytes to keep of a
// block's 16, each lane's two bytes or an ASCII lane's first, and how many they are.
struct Compaction {
    alignas(16) unsigned char order[256][16];
    unsigned char length[256];
};

constexpr Compaction makeCompaction() {
    Compaction table{};
    for (unsigned lanes = 0; lanes < 256; ++lanes) {
        unsigned kept = 0;
        for (unsigned lane = 0; lane < 8; ++lane) {
            table.order[lanes][kept++] = static_cast<unsigned char>(2 * lane);
            if (((lanes >> lane) & 1u) == 0) {
                table.order[lanes][kept++] = static_cast<unsigned char>(2 * lane + 1);
            }
        }
        table.length[lanes] = static_cast<unsigned char>(kept);
        while (kept < 16) {
            table.order[lanes][kept++] = 0x80;  // a zero byte, past the end
        }
    }
    return table;
}

constexpr Compaction kCompaction = makeCompaction();

// Any block with one shuffle: the bytes kept moved together, in order.
struct Shuffled {
    static constexpr bool kStoresAny = true;
    static char* store(char* out, __m128i forms, __m128i ascii) {
        const unsigned lanes =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(ascii, ascii))) & 0xFFu;
        const __m128i order =
            _mm_load_si128(reinterpret_cast<const __m128i*>(kCompaction.order[lanes]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(forms, order));
        return out + kCompaction.length[lanes];
    }
};

}  // namespace

std::size_t utf16BlocksSsse3(const unsigned char* raw, std::size_t size, bool littleEndian,
                             char*& out) {
    return utf16BlocksWith<Shuffled>(raw, size, littleEndian, out);
}

}  // namespace vyx::simd
