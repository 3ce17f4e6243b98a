// SPDX-License-Identifier: MIT
#include "records/dialects.h"

#include <iterator>

namespace vyx {

namespace {

RecordFormat format(const char* cells, const char* records, Quoting quoting, bool trimBlanks) {
    RecordFormat format;
    format.cellSeparator = cells;
    format.recordSeparator = records;
    format.quoting = quoting;
    format.trimBlanks = trimBlanks;
    return format;
}

using Sign = DialectEntry::Sign;

const DialectEntry kEntries[] = {
    // Anki's "Notes in Plain Text": its header names the separator and the HTML.
    {Dialect::Anki, "anki", Sign::AnkiHeader, format("\t", "", Quoting::Doubled, false), false,
     false},
    // A spreadsheet's text (LibreOffice, Excel, Gnumeric): TAB, quoted cells.
    {Dialect::Spreadsheet, "spreadsheet", Sign::QuotedCells,
     format("\t", "", Quoting::Doubled, false), false, false},
    // The card programs' own lists.
    {Dialect::Plain, "plain", Sign::AnyRecord, format("\t", "", Quoting::None, false), false,
     false},
    // Quizlet and others on one line: records at ";", cells at " - ", a TAB or a comma.
    {Dialect::Custom, "dash-semicolon-line", Sign::EveryRecord,
     format(" - ", ";", Quoting::None, true), true, false},
    {Dialect::Custom, "tab-semicolon-line", Sign::EveryRecord,
     format("\t", ";", Quoting::None, true), true, false},
    {Dialect::Custom, "comma-semicolon-line", Sign::EveryRecord,
     format(",", ";", Quoting::None, true), true, true},
    {Dialect::Custom, "equals-semicolon-line", Sign::EveryRecord,
     format(" = ", ";", Quoting::None, true), true, false},
    {Dialect::Custom, "colon-pipe-line", Sign::EveryRecord,
     format(": ", " | ", Quoting::None, true), true, false},
    {Dialect::Custom, "dash-pipe-line", Sign::EveryRecord,
     format(" - ", " | ", Quoting::None, true), true, false},
    // CSV as spreadsheets and sites write it.
    {Dialect::Semicolon, "semicolon", Sign::EveryRecord, format(";", "", Quoting::Doubled, true),
     false, true},
    {Dialect::Comma, "comma", Sign::EveryRecord, format(",", "", Quoting::Doubled, true), false,
     true},
    // Quizlet's custom text between term and definition, one card a line.
    {Dialect::Custom, "dash", Sign::EveryRecord, format(" - ", "", Quoting::None, true), false,
     true},
    {Dialect::Custom, "en-dash", Sign::EveryRecord, format(" – ", "", Quoting::None, true), false,
     true},
    {Dialect::Custom, "em-dash", Sign::EveryRecord, format(" — ", "", Quoting::None, true), false,
     true},
    {Dialect::Custom, "equals", Sign::EveryRecord, format(" = ", "", Quoting::None, true), false,
     true},
    {Dialect::Custom, "pipe", Sign::EveryRecord, format("|", "", Quoting::None, true), false, true},
    {Dialect::Custom, "colon", Sign::EveryRecord, format(": ", "", Quoting::None, true), false,
     true},
};

}  // namespace

const DialectEntry* dialectEntries(std::size_t& count) {
    count = std::size(kEntries);
    return kEntries;
}

}  // namespace vyx
