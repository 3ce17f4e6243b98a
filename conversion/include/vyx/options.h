// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

namespace vyx {

// Which field goes on a card's first side.
enum class SideOrder {
    Normal,   // first side = word, second side = translation
    Reverse,  // first side = translation, second side = word
};

// The encoding of a word list without a byte-order mark; a mark always decides. Automatic
// reads such a list as UTF-8 when all of it is valid UTF-8, otherwise in the encoding its
// letters point to (the ANSI code page where they point nowhere clearly).
enum class TextEncoding {
    Automatic,
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian,
    Utf32LittleEndian,
    Utf32BigEndian,
    Windows1251,
    Windows1252,
    Koi8R,
    Koi8U,
    Cp866,
    Iso8859_5,
    MacCyrillic,
};

// How the lines of a word list are read.
enum class ListFormat {
    // A name line, then word TAB translation lines, as the card programs' own lists are
    // written, read exactly so; a list that is plainly something else (a spreadsheet's text,
    // Anki's notes, a comma-separated list, a list without a name line) is read as what it
    // is, and the report says so.
    Automatic,
    // A name line, then word TAB translation lines, whatever the list holds.
    Plain,
};

// What the first line of a list is, where it is not left to the reading to find.
enum class FirstLine {
    Automatic,
    Name,    // the card list's name
    Header,  // column titles: passed over, and the list named as one without a name line
    Card,    // the first card: the list is named as one without a name line
};

// Whether a list's cells are HTML (Anki's fields) to be made plain text.
enum class HtmlCells { Automatic, Html, Text };

// Each choice the automatic reading makes about a list's records and cells, given instead.
// An empty text or a zero column leaves that choice to the reading.
struct ReadingChoices {
    // Between a word and its translation: "\t", ",", ";" or any text (Quizlet's " - ").
    std::string separator;
    // Between cards: "\n" for a line end (CR LF, CR or LF), or any text (";").
    std::string rowSeparator;
    FirstLine firstLine = FirstLine::Automatic;
    // The columns, from 1, that hold the word and the translation.
    std::size_t wordColumn = 0;
    std::size_t translationColumn = 0;
    HtmlCells html = HtmlCells::Automatic;

    bool any() const {
        return !separator.empty() || !rowSeparator.empty() || firstLine != FirstLine::Automatic ||
               wordColumn != 0 || translationColumn != 0 || html != HtmlCells::Automatic;
    }
};

// What a run is asked to do besides converting.
struct ConversionOptions {
    SideOrder order = SideOrder::Normal;
    TextEncoding encoding = TextEncoding::Automatic;
    ListFormat format = ListFormat::Automatic;
    // The card list's name, for any list, instead of its name line (which is then read as
    // the name still, and dropped) or the name taken where a list has none.
    bool nameGiven = false;
    std::string name;
    // Only with ListFormat::Automatic: the plain format has no choices to make.
    ReadingChoices choices;
};

}  // namespace vyx
