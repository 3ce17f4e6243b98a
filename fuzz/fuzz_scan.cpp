// SPDX-License-Identifier: MIT
// libFuzzer target: the byte searches' vector form against their scalar form, for every
// search (and the card-line look) and every starting offset within the first block, on any
// bytes. Small and fast, so that millions of inputs go through in minutes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "byte_scan.h"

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
    return 0;
}
