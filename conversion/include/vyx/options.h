// SPDX-License-Identifier: MIT
#pragma once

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

// What a run is asked to do besides converting.
struct ConversionOptions {
    SideOrder order = SideOrder::Normal;
    TextEncoding encoding = TextEncoding::Automatic;
    ListFormat format = ListFormat::Automatic;
    // The card list's name, for any list, instead of its name line (which is then read as
    // the name still, and dropped) or the name taken where a list has none.
    bool nameGiven = false;
    std::string name;
};

}  // namespace vyx
