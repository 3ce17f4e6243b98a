// SPDX-License-Identifier: MIT
#include "simd/instruction_set.h"

#include <algorithm>

namespace vyx::simd {

namespace {

// Detects the best instruction set once, during static initialisation, and keeps it as the upper
// limit for the set that inUse() reports.
InstructionSet detect() {
#if defined(__SSE2__) || defined(_M_X64)
#if !defined(VYX_NO_SSSE3) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();  // may run before the library's own constructors
    return __builtin_cpu_supports("ssse3") ? InstructionSet::Ssse3 : InstructionSet::Sse2;
#else
    return InstructionSet::Sse2;
#endif
#else
    return InstructionSet::Portable;
#endif
}

const InstructionSet best = detect();

}  // namespace

namespace detail {
// Must stay below `best`, since variables in one source file are initialised in order.
InstructionSet active = best;
}

InstructionSet fastest() {
    return best;
}

const char* name(InstructionSet set) {
    switch (set) {
        case InstructionSet::Ssse3:
            return "ssse3";
        case InstructionSet::Sse2:
            return "sse2";
        case InstructionSet::Portable:
            break;
    }
    return "portable";
}

void useForTesting(InstructionSet set) {
    // Relies on the enumerators rising from Portable to Ssse3: asking for Ssse3 where `best` is
    // Sse2 gives Sse2.
    detail::active = std::min(set, best);
}

}  // namespace vyx::simd
