// SPDX-License-Identifier: MIT
#pragma once

// Running a test through every instruction set the fast loops have, the portable one first.

#include "simd/instruction_set.h"

namespace vyxtest {

using vyx::simd::InstructionSet;

// Every set, the portable one first; a set the processor lacks runs as the best it has.
inline constexpr InstructionSet kEveryInstructionSet[] = {
    InstructionSet::Portable, InstructionSet::Sse2, InstructionSet::Ssse3};

// Makes the loops use `set` while it lives.
class InstructionSetScope {
public:
    explicit InstructionSetScope(InstructionSet set) { vyx::simd::useForTesting(set); }
    ~InstructionSetScope() { vyx::simd::useForTesting(InstructionSet::Ssse3); }
    InstructionSetScope(const InstructionSetScope&) = delete;
    InstructionSetScope& operator=(const InstructionSetScope&) = delete;
};

}  // namespace vyxtest
