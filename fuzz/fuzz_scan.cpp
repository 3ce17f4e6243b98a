// SPDX-License-Identifier: MIT
// libFuzzer target: the fast loops in every form the instruction sets give them, on any bytes.
// The byte searches (and the card-line look) in their vector form against their scalar form,
// from every starting offset within the first block; UTF-8 validation in both forms against a
// reading of the definition of well-formed UTF-8; UTF-16 block decoding in each set's form
// against a plain conversion unit by unit; and what each set makes the dispatching functions
// choose. Small and fast, so that millions of inputs go through in minutes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "decode/utf8.h"
#include "simd/block_decoding.h"
#include "simd/byte_scan.h"
#include "simd/instruction_set.h"

namespace {

using vyx::simd::InstructionSet;
constexpr InstructionSet kEveryInstructionSet[] = {InstructionSet::Portable, InstructionSet::Sse2,
                                                   InstructionSet::Ssse3};

// Where a piece of UTF-8 stops being valid, read again from the definition of a well-formed
// sequence (Unicode, table 3-7) rather than from the library's loops: the length of the
// longest prefix of whole characters, whether the byte there starts a sequence that is
// invalid (rather than one cut off by the end), and the prefix's length in UTF-16 units.
std::size_t validPrefixReference(const unsigned char* bytes, std::size_t size, bool& invalid,
                                 std::uint64_t& units) {
    invalid = false;
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            ++units;
            continue;
        }
        // The range each following byte may take, after this lead byte.
        unsigned char ranges[3][2] = {{0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}};
        std::size_t following = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            following = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            following = 2;
            if (lead == 0xE0) {
                ranges[0][0] = 0xA0;  // no overlong forms
            } else if (lead == 0xED) {
                ranges[0][1] = 0x9F;  // no surrogates
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            following = 3;
            if (lead == 0xF0) {
                ranges[0][0] = 0x90;
            } else if (lead == 0xF4) {
                ranges[0][1] = 0x8F;  // nothing past U+10FFFF
            }
        } else {
            invalid = true;
            return i;
        }
        for (std::size_t k = 0; k < following; ++k) {
            if (i + 1 + k == size) {
                return i;  // cut off
            }
            const unsigned char next = bytes[i + 1 + k];
            if (next < ranges[k][0] || next > ranges[k][1]) {
                invalid = true;
                return i;
            }
        }
        i += 1 + following;
        units += following == 3 ? 2 : 1;
    }
    return i;
}

// UTF-8 validation and measuring: both forms, and the one validUtf8Prefix() takes under each
// instruction set, against the reference, from every offset in the first block.
void compareUtf8Forms(const unsigned char* bytes, std::size_t size) {
    for (std::size_t start = 0; start < 16 && start <= size; ++start) {
        bool invalid[5] = {};
        std::uint64_t units[5] = {};
        std::size_t valid[5] = {
            validPrefixReference(bytes + start, size - start, invalid[0], units[0]),
            vyx::validUtf8PrefixScalar(bytes + start, size - start, invalid[1], units[1]),
            vyx::validUtf8PrefixVector(bytes + start, size - start, invalid[2], units[2])};
        for (std::size_t k = 0; k < 2; ++k) {
            vyx::simd::useForTesting(kEveryInstructionSet[k]);
            valid[3 + k] =
                vyx::validUtf8Prefix(bytes + start, size - start, invalid[3 + k], units[3 + k]);
        }
        vyx::simd::useForTesting(vyx::simd::fastest());
        for (std::size_t k = 1; k < 5; ++k) {
            if (valid[k] != valid[0] || invalid[k] != invalid[0] || units[k] != units[0]) {
                static const char* const kForms[] = {"reference", "scalar", "vector",
                                                     "under portable", "under sse2"};
                std::fprintf(stderr, "UTF-8 from %zu: reference %zu %d %llu, %s %zu %d %llu\n",
                             start, valid[0], invalid[0], static_cast<unsigned long long>(units[0]),
                             kForms[k], valid[k], invalid[k],
                             static_cast<unsigned long long>(units[k]));
                std::abort();
            }
        }
    }
}

// The searches in both forms, and in the form each instruction set makes the dispatching
// functions take, from every offset in the first block. `bytes` is followed by exactly
// scan::kPadding readable bytes.
void compareSearches(const char* bytes, std::size_t size) {
    using vyx::scan::CardLine;
    using vyx::scan::Target;
    std::vector<char> out(size + vyx::scan::kPadding);
    auto sameLine = [](bool foundA, const CardLine& a, bool foundB, const CardLine& b) {
        return foundA == foundB &&
               (!foundA || (a.tab == b.tab && a.lineEnd == b.lineEnd && a.plain == b.plain));
    };
    for (std::size_t start = 0; start < 16 && start <= size; ++start) {
        const char* text = bytes + start;
        const std::size_t length = size - start;
        for (const Target target : {Target::Delimiter, Target::LineEnd, Target::ElementSpecial,
                                    Target::AttributeSpecial}) {
            const std::size_t scalar = vyx::scan::findScalar(target, text, length);
            const std::size_t vector = vyx::scan::findVector(target, text, length);
            bool right = scalar == vector;
            for (const bool vectorCopy : {false, true}) {
                const std::size_t copied =
                    vectorCopy ? vyx::scan::copyUntilVector(target, out.data(), text, length)
                               : vyx::scan::copyUntilScalar(target, out.data(), text, length);
                right = right && copied == scalar && std::memcmp(out.data(), text, copied) == 0;
            }
            for (const InstructionSet set : {InstructionSet::Portable, InstructionSet::Sse2}) {
                vyx::simd::useForTesting(set);
                const std::size_t copied = vyx::scan::copyUntil(target, out.data(), text, length);
                right = right && vyx::scan::find(target, text, length) == scalar &&
                        copied == scalar && std::memcmp(out.data(), text, copied) == 0;
            }
            vyx::simd::useForTesting(vyx::simd::fastest());
            if (!right) {
                std::fprintf(stderr, "search %d from %zu: scalar %zu, vector %zu\n",
                             static_cast<int>(target), start, scalar, vector);
                std::abort();
            }
        }
        CardLine lines[4];
        bool found[4] = {vyx::scan::findCardLineScalar(text, length, lines[0]),
                         vyx::scan::findCardLineVector(text, length, lines[1])};
        for (std::size_t k = 0; k < 2; ++k) {
            vyx::simd::useForTesting(kEveryInstructionSet[k]);
            found[2 + k] = vyx::scan::findCardLine(text, length, lines[2 + k]);
        }
        vyx::simd::useForTesting(vyx::simd::fastest());
        // The look's own definition: the first TAB, CR or LF of the window is a TAB, and a CR
        // or LF follows it there; plain when nothing before that line end needs escaping.
        const std::size_t window = std::min(length, vyx::scan::kCardLineWindow);
        const std::size_t tab = vyx::scan::findScalar(Target::Delimiter, text, window);
        const bool isCardLine =
            tab < window && text[tab] == '\t' &&
            tab + 1 + vyx::scan::findScalar(Target::LineEnd, text + tab + 1, window - tab - 1) <
                window;
        bool right = found[0] == isCardLine;
        if (isCardLine) {
            const std::size_t end = lines[0].lineEnd;
            right =
                right && lines[0].tab == tab && end > tab && end < window &&
                (text[end] == '\r' || text[end] == '\n') &&
                vyx::scan::findScalar(Target::LineEnd, text + tab + 1, end - tab - 1) ==
                    end - tab - 1 &&
                lines[0].plain == (vyx::scan::findScalar(Target::ElementSpecial, text, end) == end);
        }
        for (std::size_t k = 1; k < 4; ++k) {
            right = right && sameLine(found[0], lines[0], found[k], lines[k]);
        }
        if (!right) {
            std::fprintf(stderr, "card line from %zu: scalar %d (%zu, %zu, %d), vector %d\n", start,
                         found[0], lines[0].tab, lines[0].lineEnd, lines[0].plain, found[1]);
            std::abort();
        }
    }
}

// Appends a character below U+0800 as UTF-8.
void appendBelow800(std::vector<char>& out, unsigned c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// What block decoding must do, block by block: convert each block of eight units while all of
// them lie below U+0800, and stop before the first block that holds one that does not (or
// where less than a block is left).
std::size_t utf16BlocksReference(const std::uint8_t* raw, std::size_t size, bool littleEndian,
                                 std::vector<char>& out) {
    std::size_t done = 0;
    for (; size - done >= 16; done += 16) {
        unsigned block[8];
        bool fast = true;
        for (std::size_t k = 0; k < 8; ++k) {
            const unsigned a = raw[done + 2 * k];
            const unsigned b = raw[done + 2 * k + 1];
            block[k] = littleEndian ? (a | (b << 8)) : ((a << 8) | b);
            fast = fast && block[k] < 0x800;
        }
        if (!fast) {
            break;
        }
        for (const unsigned unit : block) {
            appendBelow800(out, unit);
        }
    }
    return done;
}

// Each instruction set's block decoding against the reference, on the input as UTF-16 of both
// byte orders, as it is and with most units moved below U+0800. The portable set converts
// nothing here: its caller's loop does it all.
void compareBlockForms(const std::uint8_t* data, std::size_t size) {
    // As it is, and with each unit's high byte made 0..7 (so that most blocks are fast) but
    // where it is FF.
    std::vector<std::uint8_t> units(data, data + size);
    for (std::size_t i = 1; i < size; i += 2) {
        units[i] = units[i] == 0xFF ? 0xFF : static_cast<std::uint8_t>(units[i] & 0x07);
    }
    for (const std::uint8_t* raw : {data, static_cast<const std::uint8_t*>(units.data())}) {
        for (const bool littleEndian : {true, false}) {
            std::vector<char> expected;
            const std::size_t expectedSize =
                utf16BlocksReference(raw, size, littleEndian, expected);
            for (const InstructionSet set : kEveryInstructionSet) {
                if (set > vyx::simd::fastest()) {
                    continue;  // the processor lacks it
                }
                std::vector<char> out(2 * size + 16);
                char* cursor = out.data();
                const std::size_t converted =
                    vyx::simd::utf16Blocks(set, raw, size, littleEndian, cursor);
                const std::size_t written = static_cast<std::size_t>(cursor - out.data());
                const bool portable = set == InstructionSet::Portable;
                const bool right = portable ? converted == 0 && written == 0
                                            : converted == expectedSize &&
                                                  std::vector<char>(out.data(), cursor) == expected;
                if (!right) {
                    std::fprintf(stderr, "UTF-16 %s, %s: converted %zu of %zu, wrote %zu of %zu\n",
                                 littleEndian ? "LE" : "BE", vyx::simd::name(set), converted,
                                 portable ? 0 : expectedSize, written,
                                 portable ? 0 : expected.size());
                    std::abort();
                }
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The searches read whole blocks into the padding after the text: a copy of the input with
    // exactly that much after it, so that the address sanitizer catches any further read.
    std::vector<char> padded(data, data + size);
    for (std::size_t i = 0; i < vyx::scan::kPadding; ++i) {
        padded.push_back(i % 2 == 0 ? '\r' : '&');  // bytes every search stops at
    }
    compareSearches(padded.data(), size);

    // As they are, and with bytes 80..BF made two-byte characters (D0 80..D0 BF), so that long
    // runs of valid text, Cyrillic among ASCII, reach the vector form's blocks, broken only
    // where a byte C0..FF stands.
    compareUtf8Forms(data, size);
    std::vector<unsigned char> text;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] >= 0x80 && data[i] < 0xC0) {
            text.push_back(0xD0);
        }
        text.push_back(data[i]);
    }
    // In a block of exactly its size, so that the address sanitizer sees any read past it.
    if (!text.empty()) {
        const std::unique_ptr<unsigned char[]> exact(new unsigned char[text.size()]);
        std::memcpy(exact.get(), text.data(), text.size());
        compareUtf8Forms(exact.get(), text.size());
    }
    compareBlockForms(data, size);
    return 0;
}
