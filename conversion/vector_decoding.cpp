// SPDX-License-Identifier: MIT
#include "vector_decoding.h"

#include "byte_scan.h"

#if defined(__SSE2__) || defined(_M_X64)
// Defined only where the compiler targets SSE2; without it fastestForm() reports Form::None and
// both block functions return 0 with `out` unmoved.
#define VYX_VECTOR_DECODING 1
#include <cstring>

#include "vector_decoding_blocks.h"
#endif

namespace vyx::vector_decoding {

#ifdef VYX_VECTOR_DECODING
namespace {

// SSE2 has no shuffle of bytes: each lane's one or two bytes in turn, a block of one kind
// stored whole.
struct LaneByLane {
    static constexpr bool kStoresAny = false;
    // Every lane writes two bytes but `out` advances by one for an ASCII lane, so the next lane
    // overwrites the spare byte. After a final ASCII lane that byte lies just past the returned
    // end, so the caller must leave room for 16 bytes whatever the text.
    static char* store(char* out, __m128i forms, __m128i ascii) {
        alignas(16) std::uint16_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), forms);
        const int asciiLanes = _mm_movemask_epi8(ascii);
        for (int lane = 0; lane < 8; ++lane) {
            std::memcpy(out, &lanes[lane], 2);
            // The mask has one bit per byte, hence two per lane: lane 3 is tested at bit 6.
            out += 2 - ((asciiLanes >> (2 * lane)) & 1);
        }
        return out;
    }
};

}  // namespace
#endif

Form fastestForm() {
#ifdef VYX_VECTOR_DECODING
#if !defined(VYX_NO_SSSE3) && (defined(__GNUC__) || defined(__clang__))
    // The processor is asked once, on the first call; later calls reuse the answer.
    static const Form form = __builtin_cpu_supports("ssse3") ? Form::Ssse3 : Form::Sse2;
    return form;
#else
    return Form::Sse2;
#endif
#else
    return Form::None;
#endif
}

Form formInUse() {
    switch (scan::formsForTesting()) {
        case scan::FormsForTesting::Scalar:
            return Form::None;
        case scan::FormsForTesting::Sse2Only:
            // A build without vector code has no SSE2 form to force, so None stays None.
            return fastestForm() == Form::None ? Form::None : Form::Sse2;
        case scan::FormsForTesting::Fastest:
            break;
    }
    return fastestForm();
}

const char* formName(Form form) {
    switch (form) {
        case Form::Ssse3:
            return "ssse3";
        case Form::Sse2:
            return "sse2";
        case Form::None:
            break;
    }
    return nullptr;
}

OrderedRun longestOrderedRun(const std::uint16_t* upperHalf) {
    OrderedRun best;
    for (unsigned start = 0; start < 128;) {
        unsigned end = start;
        while (end < 128 && upperHalf[end] >= 0x80 && upperHalf[end] < 0x800 &&
               upperHalf[end] == upperHalf[start] + (end - start)) {
            ++end;
        }
        if (end - start > best.count) {
            best.first = static_cast<unsigned char>(0x80 + start);
            best.count = static_cast<unsigned char>(end - start);
            best.character = upperHalf[start];
        }
        // The entry that ended a run may begin the next; one that cannot begin any is stepped
        // over, or the loop would never advance.
        start = end > start ? end : start + 1;
    }
    // A short run seldom fills a block: the blocks would mostly be tried in vain.
    if (best.count < 16) {
        best = OrderedRun{};
    }
    return best;
}

std::size_t utf16Blocks(Form form, const unsigned char* raw, std::size_t size, bool littleEndian,
                        char*& out) {
#ifdef VYX_VECTOR_DECODING
#ifndef VYX_NO_SSSE3
    if (form == Form::Ssse3) {
        return utf16BlocksSsse3(raw, size, littleEndian, out);
    }
#endif
    // Form::Ssse3 also lands here when VYX_NO_SSSE3 leaves its own branch out.
    if (form != Form::None) {
        return utf16BlocksWith<LaneByLane>(raw, size, littleEndian, out);
    }
#else
    (void)form, (void)raw, (void)size, (void)littleEndian, (void)out;
#endif
    return 0;
}

std::size_t singleByteBlocks(Form form, const unsigned char* raw, std::size_t size,
                             const OrderedRun& run, char*& out) {
#ifdef VYX_VECTOR_DECODING
#ifndef VYX_NO_SSSE3
    if (form == Form::Ssse3) {
        return singleByteBlocksSsse3(raw, size, run, out);
    }
#endif
    if (form != Form::None) {
        return singleByteBlocksWith<LaneByLane>(raw, size, run, out);
    }
#else
    (void)form, (void)raw, (void)size, (void)run, (void)out;
#endif
    // Nothing was decoded and `out` has not moved.
    return 0;
}

}  // namespace vyx::vector_decoding
