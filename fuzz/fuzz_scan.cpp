// SPDX-License-Identifier: MIT
// libFuzzer target: the byte searches' vector form against their scalar form, for every
// search (and the card-line look) and every starting offset within the first block, on any
// bytes; the same for UTF-8 validation; and the block decoders (UTF-16 and single-byte code
// pages) in each form against a plain conversion unit by unit. Small and fast, so that millions
// of inputs go through in minutes.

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

namespace {

// UTF-8 validation and measuring, vector form against portable form, from every offset in the
// first block.
void compareUtf8Forms(const unsigned char* bytes, std::size_t size) {
    for (std::size_t start = 0; start < 16 && start <= size; ++start) {
        bool invalid[2] = {false, false};
        std::uint64_t units[2] = {0, 0};
        const std::size_t valid[2] = {
            vyx::validUtf8PrefixScalar(bytes + start, size - start, invalid[0], units[0]),
            vyx::validUtf8PrefixVector(bytes + start, size - start, invalid[1], units[1])};
        if (valid[0] != valid[1] || invalid[0] != invalid[1] || units[0] != units[1]) {
            std::fprintf(stderr, "UTF-8 from %zu: scalar %zu %d %llu, vector %zu %d %llu\n", start,
                         valid[0], invalid[0], static_cast<unsigned long long>(units[0]), valid[1],
                         invalid[1], static_cast<unsigned long long>(units[1]));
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

// What the block decoders must do, block by block: convert each block while all of its units
// (or bytes) have a two-byte form at most, and stop before the first that has not. `unitAt(i)`
// is the character of the i-th unit, or 0x800 and above for one they leave alone.
template <typename UnitAt>
std::size_t blocksReference(std::size_t units, std::size_t unitsPerBlock, UnitAt unitAt,
                            std::vector<char>& out) {
    std::size_t done = 0;
    for (; units - done >= unitsPerBlock; done += unitsPerBlock) {
        bool fast = true;
        for (std::size_t i = done; i < done + unitsPerBlock; ++i) {
            fast = fast && unitAt(i) < 0x800;
        }
        if (!fast) {
            break;
        }
        for (std::size_t i = done; i < done + unitsPerBlock; ++i) {
            appendBelow800(out, unitAt(i));
        }
    }
    return done;
}

// Each block decoder's forms against the reference, on the input as UTF-16 of both byte
// orders and as a single-byte code page whose ordered run the first two bytes choose.
void compareBlockForms(const std::uint8_t* data, std::size_t size) {
    using vyx::vector_decoding::Form;
    std::vector<Form> forms = {Form::Sse2};
    if (vyx::vector_decoding::fastestForm() == Form::Ssse3) {
        forms.push_back(Form::Ssse3);
    }
    if (vyx::vector_decoding::fastestForm() == Form::None) {
        return;
    }
    auto check = [&](const char* what, std::size_t expectedSize, const std::vector<char>& expected,
                     auto convert) {
        for (const Form form : forms) {
            std::vector<char> out(2 * size + 16);
            char* cursor = out.data();
            const std::size_t converted = convert(form, cursor);
            const std::size_t written = static_cast<std::size_t>(cursor - out.data());
            if (converted != expectedSize || std::vector<char>(out.data(), cursor) != expected) {
                std::fprintf(stderr, "%s, %s: converted %zu of %zu, wrote %zu of %zu\n", what,
                             vyx::vector_decoding::formName(form), converted, expectedSize, written,
                             expected.size());
                std::abort();
            }
        }
    };
    // UTF-16 of both byte orders, as it is and with each unit's high byte made 0..7 (so that
    // most blocks are fast) but where it is FF.
    std::vector<std::uint8_t> units(data, data + size);
    for (std::size_t i = 1; i < size; i += 2) {
        units[i] = units[i] == 0xFF ? 0xFF : static_cast<std::uint8_t>(units[i] & 0x07);
    }
    for (const std::uint8_t* raw : {data, static_cast<const std::uint8_t*>(units.data())}) {
        for (const bool littleEndian : {true, false}) {
            std::vector<char> expected;
            const std::size_t converted = blocksReference(
                size / 2, 8,
                [&](std::size_t i) -> unsigned {
                    const unsigned a = raw[2 * i];
                    const unsigned b = raw[2 * i + 1];
                    return littleEndian ? (a | (b << 8)) : ((a << 8) | b);
                },
                expected);
            check("UTF-16", 2 * converted, expected, [&](Form form, char*& cursor) {
                return vyx::vector_decoding::utf16Blocks(form, raw, size, littleEndian, cursor);
            });
        }
    }
    // A single-byte code page whose ordered run the first two bytes choose, as it is and with
    // the bytes 80..FE moved into the run.
    if (size < 2) {
        return;
    }
    vyx::vector_decoding::OrderedRun run;
    run.first = static_cast<unsigned char>(0x80 | data[0]);
    run.count = static_cast<unsigned char>(1 + data[1] % (0x100 - run.first));
    run.character =
        static_cast<std::uint16_t>(0x80 + (data[0] * 7 + data[1]) % (0x780 - run.count + 1));
    std::vector<std::uint8_t> inRun(data + 2, data + size);
    for (std::uint8_t& byte : inRun) {
        if (byte >= 0x80 && byte != 0xFF) {
            byte = static_cast<std::uint8_t>(run.first + byte % run.count);
        }
    }
    const std::size_t length = size - 2;
    for (const std::uint8_t* bytes : {data + 2, static_cast<const std::uint8_t*>(inRun.data())}) {
        std::vector<char> expected;
        const std::size_t converted = blocksReference(
            length, 16,
            [&](std::size_t i) -> unsigned {
                const unsigned byte = bytes[i];
                if (byte < 0x80) {
                    return byte;
                }
                const unsigned offset = byte - run.first;
                return byte >= run.first && offset < run.count ? run.character + offset : 0x800;
            },
            expected);
        check("single byte", converted, expected, [&](Form form, char*& cursor) {
            return vyx::vector_decoding::singleByteBlocks(form, bytes, length, run, cursor);
        });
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
    std::vector<char> out(size + vyx::scan::kPadding);
    const char* bytes = padded.data();
    using vyx::scan::Target;
    for (const Target target :
         {Target::Delimiter, Target::LineEnd, Target::ElementSpecial, Target::AttributeSpecial}) {
        for (std::size_t start = 0; start < 16 && start <= size; ++start) {
            const std::size_t length = size - start;
            const std::size_t scalar = vyx::scan::findScalar(target, bytes + start, length);
            const std::size_t vector = vyx::scan::findVector(target, bytes + start, length);
            const std::size_t copied =
                vyx::scan::copyUntilVector(target, out.data(), bytes + start, length);
            vyx::scan::CardLine lines[2];
            const bool found[2] = {vyx::scan::findCardLineScalar(bytes + start, length, lines[0]),
                                   vyx::scan::findCardLineVector(bytes + start, length, lines[1])};
            if (scalar != vector || copied != scalar ||
                std::memcmp(out.data(), bytes + start, copied) != 0 || found[0] != found[1] ||
                (found[0] &&
                 (lines[0].tab != lines[1].tab || lines[0].lineEnd != lines[1].lineEnd ||
                  lines[0].plain != lines[1].plain))) {
                std::fprintf(stderr, "search %d from %zu: scalar %zu, vector %zu, copy %zu\n",
                             static_cast<int>(target), start, scalar, vector, copied);
                std::abort();
            }
        }
    }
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
