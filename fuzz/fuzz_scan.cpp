// SPDX-License-Identifier: MIT
// libFuzzer target: the byte searches' vector form against their scalar form, for every
// search and every starting offset within the first block, on any bytes. Small and fast, so
// that millions of inputs go through in minutes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "byte_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* bytes = reinterpret_cast<const char*>(data);
    using vyx::scan::Target;
    for (const Target target :
         {Target::Delimiter, Target::LineEnd, Target::ElementSpecial, Target::AttributeSpecial}) {
        for (std::size_t start = 0; start < 16 && start <= size; ++start) {
            const std::size_t scalar = vyx::scan::findScalar(target, bytes + start, size - start);
            const std::size_t vector = vyx::scan::findVector(target, bytes + start, size - start);
            if (scalar != vector) {
                std::fprintf(stderr, "search %d from %zu: scalar %zu, vector %zu\n",
                             static_cast<int>(target), start, scalar, vector);
                std::abort();
            }
        }
    }
    return 0;
}
