// SPDX-License-Identifier: MIT
#pragma once

// What kind of list a word list is, from a look at its first lines: the design's own (a name
// line, then word TAB translation lines), a spreadsheet's text with its quoted cells, Anki's
// notes with their header, a comma- or semicolon-separated list, and whether its first line
// names it or is already a card. Only what is unmistakable moves a list off the plain reading.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "interfaces/byte_source.h"
#include "vyx/report.h"

namespace vyx {

struct ListShape {
    Dialect dialect = Dialect::Plain;
    char separator = '\t';
    bool quoted = false;   // cells in "…", "" standing for ", as spreadsheets write them
    bool nameLine = true;  // the first line names the list (else it is a card)
    // Anki's header: its lines, obeyed and passed over; fields that are HTML; the columns
    // (from 0) that are not sides; the deck's name.
    std::size_t headerLines = 0;
    bool html = false;
    std::vector<std::size_t> droppedColumns;
    std::string deck;
};

// How many bytes of the decoded text the look takes at most; it looks at whole lines only,
// unless the text is shorter.
inline constexpr std::size_t kShapeLook = 64 * 1024;

// The shape of a list whose decoded text starts with `head` (`whole`: the head is all of it).
ListShape listShape(std::string_view head, bool whole);

// The shape of the list `source` holds, from its first lines (kShapeLook bytes at most, kept
// in `head`) decoded as a run decodes them automatically; `source` is rewound. A list that
// cannot be decoded is left to the run to report, as a plain one.
ListShape lookAtShape(ByteSource& source, TextEncoding encoding, std::string& head);

// Whether a list without a TAB in `head` looks comma-separated (most of its lines past the
// first hold a comma), for the message that stops it.
bool looksCommaSeparated(std::string_view head);

}  // namespace vyx
