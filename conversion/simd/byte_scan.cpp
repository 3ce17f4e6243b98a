// SPDX-License-Identifier: MIT
#include "simd/byte_scan.h"

#include <cstdint>

#include "simd/instruction_set.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
// Searches padded text for the first byte of a chosen kind, optionally copying what precedes it,
// and measures a short card line in one look. The entry points find(), copyUntil(), findCardLine()
// and findAny() ask portable() on each call and go on to a scalar or a vector form. The vector
// forms turn 16-byte blocks into bit masks, bit k for byte k, and take the lowest set bit as the
// answer, dropping hits at or past `size`. Built without SSE2, they call the scalar forms. No
// state is kept here between calls.
#define VYX_SCAN_SSE2 1
#endif

namespace vyx::scan {

namespace {

// Asked on each call, so a change made by useForTesting() counts from the next search on. Ssse3
// takes the SSE2 forms here too.
bool portable() {
    return simd::inUse() == simd::InstructionSet::Portable;
}

// The same rule as stopMask() expresses in vector compares. A target changed in one must be
// changed in the other, or the scalar and vector forms give different answers.
bool stopsAt(Target target, unsigned char c) {
    switch (target) {
        case Target::Delimiter:
            return c == '\t' || c == '\r' || c == '\n';
        case Target::LineEnd:
            return c == '\r' || c == '\n';
        case Target::ElementSpecial:
            // 0xEF stops the search at every character that starts with it, U+FF01 (EF BC 81)
            // among them, so a stop here does not by itself mean that the character cannot be
            // copied.
            return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == '&' || c == '<' ||
                   c == '>' || c == 0xEF;
        case Target::AttributeSpecial:
            return c < 0x20 || c == '&' || c == '<' || c == '>' || c == '"' || c == 0xEF;
    }
    return false;
}

#ifdef VYX_SCAN_SSE2

// The index of the lowest set bit of a mask that is not 0.
int firstSetBit(std::uint64_t mask) {
#if defined(__GNUC__) || defined(__clang__)
    // The builtin is undefined for 0, and the loop below would never end on it, so each caller
    // tests its mask first. Bits 3 and 5 set give 3.
    return __builtin_ctzll(mask);
#else
    int bit = 0;
    while ((mask & 1u) == 0) {
        mask >>= 1;
        ++bit;
    }
    return bit;
#endif
}

// A mask of the bytes in `v` that `target` stops at, one bit a byte.
template <Target target>
unsigned stopMask(__m128i v) {
    const __m128i tab = _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'));
    const __m128i cr = _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'));
    const __m128i lf = _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'));
    if constexpr (target == Target::Delimiter) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(tab, _mm_or_si128(cr, lf))));
    } else if constexpr (target == Target::LineEnd) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(cr, lf)));
    } else {
        // Below 0x20, as signed bytes: 0x00..0x1F lie between -1 and 0x20 exclusive.
        const __m128i control = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-1)),
                                              _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)));
        // Stays empty for attributes, where TAB, CR and LF must stop the search; for elements it
        // takes these three out of `control`.
        __m128i allowed = _mm_setzero_si128();
        __m128i special = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('&')),
                                       _mm_cmpeq_epi8(v, _mm_set1_epi8('<')));
        special = _mm_or_si128(special, _mm_cmpeq_epi8(v, _mm_set1_epi8('>')));
        special = _mm_or_si128(special, _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xEF))));
        if constexpr (target == Target::AttributeSpecial) {
            special = _mm_or_si128(special, _mm_cmpeq_epi8(v, _mm_set1_epi8('"')));
        } else {
            allowed = _mm_or_si128(tab, _mm_or_si128(cr, lf));
        }
        // andnot inverts its first operand. A TAB in element text is set in both `allowed` and
        // `control`, so it drops out here; 0x01 is set in `control` alone and stays.
        special = _mm_or_si128(special, _mm_andnot_si128(allowed, control));
        return static_cast<unsigned>(_mm_movemask_epi8(special));
    }
}

// Returns at the first block with a hit, even one in the padding, as only the last block reaches
// past `size`. With size 20 the second block covers bytes 16 to 31; a stop in its lane 5 is byte
// 21, so the answer is 20.
template <Target target>
std::size_t findSse2(const char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const unsigned mask = stopMask<target>(v);
        if (mask != 0) {
            const std::size_t at = i + static_cast<std::size_t>(firstSetBit(mask));
            return at < size ? at : size;  // a stop in the padding is no stop
        }
    }
    return size;
}

template <Target target>
std::size_t copyUntilSse2(char* out, const char* bytes, std::size_t size) {
    if (size <= 32) {
        // Most fields: two blocks, stored whatever they hold, and one test.
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), high);
        // Bits at or past `size` belong to the padding: size 20 gives 0xFFFFF, bits 0 to 19. Size
        // 0 gives 0, so nothing matches and the count is 0. The shift needs 64 bits because size
        // may be 32.
        const std::uint64_t inside = (std::uint64_t{1} << size) - 1;
        const std::uint64_t mask =
            (stopMask<target>(low) | (std::uint64_t{stopMask<target>(high)} << 16)) & inside;
        return mask == 0 ? size : static_cast<std::size_t>(firstSetBit(mask));
    }
    for (std::size_t i = 0; i < size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        // Stored before the test, so that the bytes ahead of a stop in this block are already in
        // `out`; the returned count leaves out the rest.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
        const unsigned mask = stopMask<target>(v);
        if (mask != 0) {
            const std::size_t at = i + static_cast<std::size_t>(firstSetBit(mask));
            return at < size ? at : size;
        }
    }
    return size;
}

// One bit a byte of the card-line window: TAB, CR or LF in `delimiters`, CR or LF in
// `lineEnds`, a byte Target::ElementSpecial stops at in `special`.
void cardLineMasks(const char* bytes, std::uint64_t& delimiters, std::uint64_t& lineEnds,
                   std::uint64_t& special) {
    delimiters = 0;
    lineEnds = 0;
    special = 0;
    for (int block = 0; block < 4; ++block) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * block));
        const __m128i tab = _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'));
        const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                          _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
        const auto endBits = static_cast<std::uint64_t>(_mm_movemask_epi8(ends));
        const auto tabBits = static_cast<std::uint64_t>(_mm_movemask_epi8(tab));
        // Both masks are 64 bits wide before the shift, since blocks 2 and 3 land in bits 32 to
        // 63: byte 3 of block 2 becomes bit 35.
        lineEnds |= endBits << (16 * block);
        delimiters |= (endBits | tabBits) << (16 * block);
        special |= std::uint64_t{stopMask<Target::ElementSpecial>(v)} << (16 * block);
    }
}

#endif

}  // namespace

// For "ab", TAB, "cd", LF the first delimiter is at 2, the line end at 3 + 2 = 5, and the fields
// are plain. `line` is written only when the result is true, so after false it still holds what
// the caller had in it.
bool findCardLineScalar(const char* bytes, std::size_t size, CardLine& line) {
    const std::size_t window = size < kCardLineWindow ? size : kCardLineWindow;
    const std::size_t first = findScalar(Target::Delimiter, bytes, window);
    if (first == window || bytes[first] != '\t') {
        return false;
    }
    const std::size_t end =
        first + 1 + findScalar(Target::LineEnd, bytes + first + 1, window - first - 1);
    // An unsuccessful search returns the length it was given, which adds up to `window` exactly.
    if (end == window) {
        return false;
    }
    line.tab = first;
    line.lineEnd = end;
    // The search runs over both fields and the TAB between them at once; ElementSpecial does not
    // stop at a TAB.
    line.plain = findScalar(Target::ElementSpecial, bytes, end) == end;
    return true;
}

bool findCardLineVector(const char* bytes, std::size_t size, CardLine& line) {
#ifdef VYX_SCAN_SSE2
    // The masks read 64 bytes whatever the size, and the padding covers only 32 of them past the
    // end: a text of 10 bytes guarantees 42. Shorter texts therefore take the scalar form.
    if (size >= kCardLineWindow) {
        std::uint64_t delimiters;
        std::uint64_t lineEnds;
        std::uint64_t special;
        cardLineMasks(bytes, delimiters, lineEnds, special);
        if (delimiters == 0) {
            return false;
        }
        const auto first = static_cast<std::size_t>(firstSetBit(delimiters));
        // Line ends after the first delimiter; none when that delimiter is itself one.
        const std::uint64_t after = lineEnds & ~((std::uint64_t{2} << first) - 1);
        // With `first` at 63, 2 << 63 wraps to 0 and the mask taken away covers all 64 bits.
        // `after` is then 0 and no line is found, as in the scalar form.
        if (((lineEnds >> first) & 1u) != 0 || after == 0) {
            return false;
        }
        line.tab = first;
        line.lineEnd = static_cast<std::size_t>(firstSetBit(after));
        // The line end lies inside the window: below bit 64.
        line.plain = (special & ((std::uint64_t{1} << line.lineEnd) - 1)) == 0;
        return true;
    }
#endif
    return findCardLineScalar(bytes, size, line);
}

bool findCardLine(const char* bytes, std::size_t size, CardLine& line) {
    return portable() ? findCardLineScalar(bytes, size, line)
                      : findCardLineVector(bytes, size, line);
}

std::size_t findScalar(Target target, const char* bytes, std::size_t size) {
    std::size_t i = 0;
    while (i < size && !stopsAt(target, static_cast<unsigned char>(bytes[i]))) {
        ++i;
    }
    return i;
}

// Writes only the bytes it counts, while the vector form also writes past them, so the two outputs
// can be compared only up to the returned count.
std::size_t copyUntilScalar(Target target, char* out, const char* bytes, std::size_t size) {
    std::size_t i = 0;
    for (; i < size && !stopsAt(target, static_cast<unsigned char>(bytes[i])); ++i) {
        out[i] = bytes[i];
    }
    return i;
}

std::size_t copyUntilVector(Target target, char* out, const char* bytes, std::size_t size) {
#ifdef VYX_SCAN_SSE2
    // Turns the run-time target into a template argument, so that the block loop holds only the
    // compares its target needs.
    switch (target) {
        case Target::Delimiter:
            return copyUntilSse2<Target::Delimiter>(out, bytes, size);
        case Target::LineEnd:
            return copyUntilSse2<Target::LineEnd>(out, bytes, size);
        case Target::ElementSpecial:
            return copyUntilSse2<Target::ElementSpecial>(out, bytes, size);
        case Target::AttributeSpecial:
            return copyUntilSse2<Target::AttributeSpecial>(out, bytes, size);
    }
    return 0;
#else
    return copyUntilScalar(target, out, bytes, size);
#endif
}

std::size_t copyUntil(Target target, char* out, const char* bytes, std::size_t size) {
    return portable() ? copyUntilScalar(target, out, bytes, size)
                      : copyUntilVector(target, out, bytes, size);
}

std::size_t findVector(Target target, const char* bytes, std::size_t size) {
#ifdef VYX_SCAN_SSE2
    switch (target) {
        case Target::Delimiter:
            return findSse2<Target::Delimiter>(bytes, size);
        case Target::LineEnd:
            return findSse2<Target::LineEnd>(bytes, size);
        case Target::ElementSpecial:
            return findSse2<Target::ElementSpecial>(bytes, size);
        case Target::AttributeSpecial:
            return findSse2<Target::AttributeSpecial>(bytes, size);
    }
    return size;
#else
    return findScalar(target, bytes, size);
#endif
}

std::size_t find(Target target, const char* bytes, std::size_t size) {
    return portable() ? findScalar(target, bytes, size) : findVector(target, bytes, size);
}

std::size_t findAnyScalar(const StopSet& stops, const char* bytes, std::size_t size) {
    std::size_t i = 0;
    while (i < size && !stops.holds(static_cast<unsigned char>(bytes[i]))) {
        ++i;
    }
    return i;
}

std::size_t findAnyVector(const StopSet& stops, const char* bytes, std::size_t size) {
#ifdef VYX_SCAN_SSE2
    // Unused slots repeat the first byte, so that each block takes the same four compares.
    __m128i wanted[4];
    for (int k = 0; k < 4; ++k) {
        const unsigned char c = stops.bytes[k < stops.count ? k : 0];
        wanted[k] = _mm_set1_epi8(static_cast<char>(c));
    }
    // Without this an empty set would search for the unused first slot, a zero byte unless set
    // otherwise, where findAnyScalar() stops at nothing.
    if (stops.count == 0) {
        return size;
    }
    for (std::size_t i = 0; i < size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, wanted[0]), _mm_cmpeq_epi8(v, wanted[1])),
                         _mm_or_si128(_mm_cmpeq_epi8(v, wanted[2]), _mm_cmpeq_epi8(v, wanted[3])));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (mask != 0) {
            const std::size_t at = i + static_cast<std::size_t>(firstSetBit(mask));
            return at < size ? at : size;
        }
    }
    return size;
#else
    return findAnyScalar(stops, bytes, size);
#endif
}

std::size_t findAny(const StopSet& stops, const char* bytes, std::size_t size) {
    return portable() ? findAnyScalar(stops, bytes, size) : findAnyVector(stops, bytes, size);
}

// Tells what was compiled in, not what is in use: it stays "sse2" while a test has chosen the
// portable set.
const char* vectorForm() {
#ifdef VYX_SCAN_SSE2
    return "sse2";
#else
    return nullptr;
#endif
}

}  // namespace vyx::scan
