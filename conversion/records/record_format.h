// SPDX-License-Identifier: MIT
#pragma once

// How a list's text splits into records of cells: the values a dialect is made of, as Python's
// csv module describes one. The tokenizer reads any list by them; nothing else about a dialect
// reaches it.

#include <string>

namespace vyx {

enum class Quoting {
    None,     // a quote is a character like any other
    Doubled,  // a cell starting with " runs to the next lone ", "" standing for one "
};

struct RecordFormat {
    // Between cells: one character or any text (" - ").
    std::string cellSeparator = "\t";
    // Between records: empty for a line end (CR LF, CR or LF), or any text (";"). Line ends are
    // then text like any other, and those at a record's ends no part of it.
    std::string recordSeparator;
    Quoting quoting = Quoting::None;
    // Whether a quoted cell may run over line ends. Off, a quote that is not closed on its
    // own line is read as written, so that one stray quote cannot swallow the rest of a list.
    bool multilineQuotes = true;
    // Blanks after a separator are no part of a cell ("dog, собака"), nor those at its end.
    bool trimBlanks = false;

    bool lineRecords() const { return recordSeparator.empty(); }
};

}  // namespace vyx
