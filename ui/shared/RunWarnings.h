// SPDX-License-Identifier: MIT
#pragma once

// What a successful run reports that the user should know of, and how the windows say it:
// one table from the report's notices to one Russian sentence each. A new kind of notice is
// a new WarningKind, a line in warningsOf() and a case in warningText().

#include <cstdint>
#include <string>
#include <vector>

#include "vyx/report.h"

namespace vyxui {

enum class WarningKind {
    // The list looked like UTF-8 until a line that is not, and so was read, all of it, in
    // the ANSI code page. A list in the code page from its start is no surprise and gives no
    // warning (the command line keeps the same rule).
    ReadInCodePage,
    // Card lines without a TAB, whose text ran on into the next card's word.
    LinesWithoutTab,
    // Lines that are not UTF-8 among UTF-8 lines, each read in a code page.
    MixedEncodings,
    // Notes: the list read in an encoding its letters chose, read as another program's
    // list, or without a name line and named after its file.
    EncodingGuessed,
    DialectRead,
    NameFromFile,
};

struct Warning {
    WarningKind kind = WarningKind::ReadInCodePage;
    std::uint64_t line = 0;   // the (first) line concerned, from 1
    std::uint64_t byte = 0;   // within that line, from 1, where it says
    std::uint64_t count = 0;  // how many lines, where it says
    std::string name;         // the code page's, the dialect's or the list's name
};

std::vector<Warning> warningsOf(const vyx::ConversionReport& report);

// The warning's sentence, without a final full stop (see vyx::messageForDisplay()).
std::string warningText(const Warning& warning);

}  // namespace vyxui
