// SPDX-License-Identifier: MIT
#pragma once

// The one choice of instruction set that every fast loop follows: the byte scans, UTF-8
// validation and the UTF-16 block decoder. Each has a portable form beside its vector ones,
// and all forms give the same answer for every input; tests and the fuzzer run each in turn.

namespace vyx::simd {

enum class InstructionSet {
    Portable,  // plain C++, one byte (or word) at a time
    Sse2,      // every x86-64 processor
    Ssse3,     // chosen at run time where the processor has it
};

// The best this processor has (and this build knows).
InstructionSet fastest();

namespace detail {
extern InstructionSet active;
}

// The one the loops use: fastest(), or less where a test asked for it. Asked for every field,
// so it is one load.
inline InstructionSet inUse() {
    return detail::active;
}

// "portable", "sse2", "ssse3".
const char* name(InstructionSet set);

// Test seam: makes inUse() return `set`, or fastest() where `set` is beyond it, until called
// again. Not thread-safe to change while converting.
void useForTesting(InstructionSet set);

}  // namespace vyx::simd
