// SPDX-License-Identifier: MIT
#pragma once

// Finding the bytes that matter in decoded text: the delimiters of the walk and the bytes the
// card document cannot copy as they stand. Each search has a portable scalar form and, on
// x86-64, an SSE2 form that looks at 16 bytes at a time; both give the same answer for every
// input, and the fast one is used unless simd::inUse() is the portable set.
//
// The texts searched are padded: at least kPadding readable bytes follow the `size` bytes
// given (the walk's buffer and the fields it hands on are allocated so). The vector forms read
// whole 16-byte blocks, the last one reaching into the padding, and ignore what lies past
// `size`: a short field costs one block, with no byte-by-byte tail. They never read further.

#include <cstddef>

namespace vyx::scan {

// Where a search looks, and the first byte it stops at.
enum class Target {
    Delimiter,        // TAB, CR or LF
    LineEnd,          // CR or LF
    ElementSpecial,   // a byte an element's text cannot copy: below 0x20 but TAB, CR and LF;
                      // & < > and EF (which starts U+FFFE and U+FFFF)
    AttributeSpecial  // as ElementSpecial, and also TAB, CR, LF and "
};

// Readable bytes that must follow every text searched.
inline constexpr std::size_t kPadding = 32;

// The index of the first byte of `bytes` that `target` stops at, or `size`.
std::size_t find(Target target, const char* bytes, std::size_t size);

// Copies the bytes of `bytes` before the first one `target` stops at to `out` and returns
// their count (as find() does). `out` must have room for that count plus kPadding bytes: the
// vector form stores whole blocks, so the bytes after the count are overwritten with junk.
std::size_t copyUntil(Target target, char* out, const char* bytes, std::size_t size);

// How far findCardLine() looks.
inline constexpr std::size_t kCardLineWindow = 64;

// A short card line: its TAB and line end, and whether its fields are plain, holding no byte
// Target::ElementSpecial stops at (so that they can be copied into the card file as they are).
struct CardLine {
    std::size_t tab = 0;
    std::size_t lineEnd = 0;
    bool plain = false;
};

// A card line within the first kCardLineWindow bytes (and `size`): true when the first TAB,
// CR or LF there is a TAB and a CR or LF follows it there; `line` then tells where and whether
// it is plain. One look at a short line instead of a search for each of its ends and one for
// each field's special bytes.
bool findCardLine(const char* bytes, std::size_t size, CardLine& line);

// The two forms of each, for tests that hold them to each other. The vector forms are the
// scalar ones where the processor has no vector form.
std::size_t findScalar(Target target, const char* bytes, std::size_t size);
std::size_t findVector(Target target, const char* bytes, std::size_t size);
std::size_t copyUntilScalar(Target target, char* out, const char* bytes, std::size_t size);
std::size_t copyUntilVector(Target target, char* out, const char* bytes, std::size_t size);
bool findCardLineScalar(const char* bytes, std::size_t size, CardLine& line);
bool findCardLineVector(const char* bytes, std::size_t size, CardLine& line);

// Up to four bytes a search stops at, for the separators and quotes of a list's records.
struct StopSet {
    unsigned char bytes[4] = {};
    int count = 0;
    void add(char c) {
        for (int i = 0; i < count; ++i) {
            if (bytes[i] == static_cast<unsigned char>(c)) {
                return;
            }
        }
        if (count < 4) {
            bytes[count++] = static_cast<unsigned char>(c);
        }
    }
    bool holds(unsigned char c) const {
        for (int i = 0; i < count; ++i) {
            if (bytes[i] == c) {
                return true;
            }
        }
        return false;
    }
};

// The index of the first byte of `bytes` in `stops`, or `size`; the text is padded as above.
std::size_t findAny(const StopSet& stops, const char* bytes, std::size_t size);
std::size_t findAnyScalar(const StopSet& stops, const char* bytes, std::size_t size);
std::size_t findAnyVector(const StopSet& stops, const char* bytes, std::size_t size);

// Whether findVector is a vector form here ("sse2"), or the scalar one (nullptr).
const char* vectorForm();

}  // namespace vyx::scan
