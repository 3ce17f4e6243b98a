// SPDX-License-Identifier: MIT
// libFuzzer target: the byte searches' vector form against their scalar form, for every
// search (and the card-line look) and every starting offset within the first block, on any
// bytes; and the same for UTF-8 validation. Small and fast, so that millions of inputs go through
// in minutes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "byte_scan.h"
#include "utf8.h"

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
            std::size_t tab[2] = {0, 0};
            std::size_t lineEnd[2] = {0, 0};
            const bool line[2] = {
                vyx::scan::findCardLineScalar(bytes + start, length, tab[0], lineEnd[0]),
                vyx::scan::findCardLineVector(bytes + start, length, tab[1], lineEnd[1])};
            if (scalar != vector || copied != scalar ||
                std::memcmp(out.data(), bytes + start, copied) != 0 || line[0] != line[1] ||
                tab[0] != tab[1] || lineEnd[0] != lineEnd[1]) {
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
    return 0;
}
