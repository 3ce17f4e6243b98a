// SPDX-License-Identifier: MIT
#pragma once

namespace vyx {

// Which field goes on a card's first side.
enum class SideOrder {
    Normal,   // first side = word, second side = translation
    Reverse,  // first side = translation, second side = word
};

// The encoding of a word list without a byte-order mark; a mark always decides. Automatic
// reads such a list as UTF-8 when all of it is valid UTF-8, otherwise in the ANSI code page.
enum class TextEncoding {
    Automatic,
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian,
    Windows1251,
    Windows1252,
    Koi8R,
    Koi8U,
    Cp866,
    Iso8859_5,
};

// What a run is asked to do besides converting.
struct ConversionOptions {
    SideOrder order = SideOrder::Normal;
    TextEncoding encoding = TextEncoding::Automatic;
};

}  // namespace vyx
