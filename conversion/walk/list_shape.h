// SPDX-License-Identifier: MIT
#pragma once

// What kind of list a word list is, from a look at its first lines: the dialect (the design of
// its records and cells: see records/dialects.h), and how its rows become cards: whether its
// first line names it, holds column titles or is already a card, which columns are the sides,
// what is dropped. Only what is unmistakable moves a list off the plain reading.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interfaces/byte_source.h"
#include "records/record_format.h"
#include "vyx/options.h"
#include "vyx/report.h"

namespace vyx {

struct ListShape {
    Dialect dialect = Dialect::Plain;
    RecordFormat format;
    // Read as records of cells (records/, rows/); the plain walker reads the rest, exactly as
    // the card programs' own lists have always been read.
    bool records = false;
    char separator = '\t';  // format.cellSeparator's first byte
    bool quoted = false;    // format.quoting is Quoting::Doubled
    bool nameLine = true;   // the first line names the list (else it is a card or titles)
    // The first record after the name line (or the first one) holds column titles: no card.
    bool headerRow = false;
    std::string headerText;  // its cells, " | " between them
    // Anki's header: its lines, obeyed and passed over; fields that are HTML; the columns
    // (from 0) that are neither side; the deck's name.
    std::size_t headerLines = 0;
    bool html = false;
    std::vector<std::size_t> droppedColumns;
    std::string deck;
    // The sides' columns, from 0.
    std::size_t wordColumn = 0;
    std::size_t translationColumn = 1;
    // Cells past the sides: dropped (a notes column every row has), or else part of the
    // translation as written (a comma in a translation that nobody quoted).
    bool dropExtraColumns = false;
    // Further columns holding text that are dropped: how many and their titles (or numbers).
    std::size_t droppedCount = 0;
    std::string droppedTitles;
    // What the reading found rather than was told, for the notes.
    bool separatorsFound = false;  // separators other than TAB, comma and semicolon
    bool firstLineIsCard = false;  // a first line of two cells read as a card
    bool columnsFound = false;     // sides other than the first two columns
    bool htmlFound = false;        // HTML found in cells without a header saying so
    // A quote in the look that no program wrote: its line. Quoted cells are then kept to
    // their lines (RecordFormat::multilineQuotes).
    std::uint64_t strayQuoteLine = 0;
};

// How many bytes of the decoded text the look takes at most; it looks at whole lines only,
// unless the text is shorter.
inline constexpr std::size_t kShapeLook = 64 * 1024;

// The shape of a list whose decoded text starts with `head` (`whole`: the head is all of it),
// with each choice `choices` gives made so.
ListShape listShape(std::string_view head, bool whole,
                    const ReadingChoices& choices = ReadingChoices());

// The shape of the list `source` holds, from its first lines (kShapeLook bytes at most, kept
// in `head`) decoded as a run decodes them automatically; `source` is rewound, and `rewound`
// says whether that worked. A list that cannot be decoded is left to the run to report, as a
// plain one.
ListShape lookAtShape(ByteSource& source, TextEncoding encoding, std::string& head,
                      const ReadingChoices& choices, bool& rewound);

// Whether a list without a TAB in `head` looks comma-separated (most of its lines past the
// first hold a comma), for the message that stops it.
bool looksCommaSeparated(std::string_view head);

}  // namespace vyx
