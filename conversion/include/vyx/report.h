// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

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

// What a successful run did, the code page fallback among it.
struct ConversionReport : CodePageFallback {
    std::uint64_t byteCount = 0;  // bytes of the word list, its mark included
    std::uint64_t cardCount = 0;

    // Card lines without a TAB, whose text ran on into the next card's word: how many, and
    // the first one's line number (from 1, the name line being line 1).
    std::uint64_t linesWithoutTab = 0;
    std::uint64_t firstLineWithoutTab = 0;
};

}  // namespace vyx
