// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vyx/options.h"

namespace vyx {

// Set when a word list without a mark, read with TextEncoding::Automatic, held bytes that are
// not valid UTF-8 and was therefore read in the ANSI code page: where the first invalid
// sequence starts (line from 1, the name line being line 1; byte within that line from 1), and
// the code page's name ("windows-1251").
struct CodePageFallback {
    bool readAsAnsiCodePage = false;
    // Whether characters of more than one byte, valid UTF-8, came before that sequence: the
    // list looked like UTF-8 until it broke (a line pasted from an older file, say), rather
    // than being a list in the ANSI code page from its start.
    bool validUtf8BeforeInvalid = false;
    std::uint64_t invalidUtf8Line = 0;
    std::uint64_t invalidUtf8Byte = 0;
    std::string ansiCodePageName;
};

// How a list's lines were read (see ListFormat).
enum class Dialect {
    Plain,        // a name line (or none), then word TAB translation lines
    Spreadsheet,  // TAB-separated cells, those holding a quote, TAB or line break in "…"
    Anki,         // Anki's "Notes in Plain Text", its #key:value header obeyed
    Comma,        // comma-separated, cells in "…" where they need it
    Semicolon,    // semicolon-separated, likewise
    Custom,       // other separators, found in the list (Quizlet's " - " and ";") or given
};

// What a run noticed that the user should hear of: a warning where the cards may not be
// what the list's author meant, a note where the list was read as something else than the
// plain format. Structured, so that each program says it in its own words.
struct Notice {
    enum class Kind {
        // Warnings.
        NotUtf8,          // not UTF-8 from `line` on though it began as UTF-8: read in `encoding`
        MixedEncodings,   // `count` lines, the first `line`, not UTF-8: each read in `encoding`
        LinesWithoutTab,  // `count` card lines without a TAB, the first `line`, ran on into the
                          // next card's word
        // Notes.
        EncodingGuessed,    // read in `encoding`, chosen by the text's letters
        DialectRead,        // read as `dialect`
        NameFromFile,       // no name line: the list is named `text` (its file's base name)
        BlankLinesSkipped,  // `count` blank lines between cards, the first `line`, skipped
        // Warning: the list holds text but not one card. `line`: its first line with text.
        NoCards,
        // Warning: a quote opening a cell on line `line` is not closed as a spreadsheet
        // closes one; each such quote was read as written, and no quoted cell runs over lines.
        QuoteReadAsText,
        // Notes on how records became cards.
        HeaderSkipped,     // line `line` holds column titles (`text`, as shown) and is no card
        FirstLineIsCard,   // the first line has text on both sides of a separator: a card, not
                           // the name (--first-line=name reads it as the name)
        ColumnsChosen,     // the sides are columns `wordColumn` and `translationColumn`
        ColumnsDropped,    // `count` further columns (`text`: their titles or numbers) dropped
        EmptySidesKept,    // `count` cards, the first at `line`, have an empty side
        ExtraCellsJoined,  // `count` rows, the first `line`, have more cells than the rest:
                           // the extra ones are part of the translation as written
        HtmlRead,          // the cells are HTML, made plain text
        SeparatorsFound,   // cells split at `separator`, cards at `rowSeparator` ("\n": lines)
    };
    Kind kind = Kind::NotUtf8;
    bool warning = false;
    std::uint64_t line = 0;
    std::uint64_t count = 0;
    TextEncoding encoding = TextEncoding::Automatic;
    Dialect dialect = Dialect::Plain;
    std::string text;
    std::size_t wordColumn = 0;  // from 1
    std::size_t translationColumn = 0;
    std::string separator;
    std::string rowSeparator;
};

// What a successful run did, the code page fallback among it.
struct ConversionReport : CodePageFallback {
    std::uint64_t byteCount = 0;  // bytes of the word list, its mark included
    std::uint64_t cardCount = 0;

    // Card lines without a TAB, whose text ran on into the next card's word: how many, and
    // the first one's line number (from 1, the name line being line 1).
    std::uint64_t linesWithoutTab = 0;
    std::uint64_t firstLineWithoutTab = 0;

    // The encoding the text was read in (a mark's, the one chosen, or the one found), and
    // whether its letters chose it (see Notice::Kind::EncodingGuessed).
    TextEncoding encoding = TextEncoding::Utf8;
    bool encodingGuessed = false;
    // A list of UTF-8 lines but for some: how many were read in `encoding`, the first one's
    // line.
    std::uint64_t codePageLines = 0;
    std::uint64_t firstCodePageLine = 0;
    Dialect dialect = Dialect::Plain;
    // Blank lines between cards that were skipped: how many, the first one's line.
    std::uint64_t blankLinesSkipped = 0;
    std::uint64_t firstBlankLineSkipped = 0;
    // Where a list has no name line: the name it was given (the file's base name, say).
    bool nameFromFile = false;
    // A quote that could not be read as a spreadsheet's (see Notice::Kind::QuoteReadAsText):
    // its line, or 0.
    std::uint64_t strayQuoteLine = 0;
    // How the rows of a list read as records became cards: notes with their lines.
    std::vector<Notice> rowNotices;

    // Everything above the user should hear of, warnings first, in the order to tell them.
    std::vector<Notice> notices;
};

}  // namespace vyx
