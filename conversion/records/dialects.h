// SPDX-License-Identifier: MIT
#pragma once

// The dialects the automatic reading knows, one entry each: how its records and cells split,
// and what a look at a list's start must see to read it so. The look tries them in order and
// takes the first whose sign it sees. A new kind of export is a new entry here (and its lists
// in the corpus), nothing else.

#include <cstddef>

#include "records/record_format.h"
#include "vyx/report.h"

namespace vyx {

struct DialectEntry {
    // What the look must see.
    enum class Sign {
        AnkiHeader,   // `#key:value` lines at the start, which then say the rest
        QuotedCells,  // cells in quotes, as a program writes them: only those that need it,
                      // every one, or exactly those holding a blank (Gnumeric)
        AnyRecord,    // the separator in some record (a TAB)
        EveryRecord,  // the separator in every record with text past the first (or in the
                      // only one)
    };
    Dialect kind;
    const char* name;  // for tests and the fuzzer
    Sign sign;
    RecordFormat format;
    // Whether only a look at a single line, or at lines without a TAB, may take it.
    bool oneLineOnly;
    bool withoutTabs;
};

// The entries, in the order the look tries them.
const DialectEntry* dialectEntries(std::size_t& count);

}  // namespace vyx
