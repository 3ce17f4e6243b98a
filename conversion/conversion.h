// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "status.h"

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
    MacCyrillic,
};

// What a run is asked to do besides converting.
struct ConversionOptions {
    SideOrder order = SideOrder::Normal;
    TextEncoding encoding = TextEncoding::Automatic;
};

// Told how far a run has got. Positions and the maximum count UTF-16 code units of the
// decoded word list; they are 64-bit because a word list may be larger than 2^31 units.
// All calls come from the thread that runs the conversion.
class ProgressObserver {
public:
    virtual ~ProgressObserver() = default;
    // Once, before the first card: the text's length in UTF-16 code units.
    virtual void maximumChanged(std::uint64_t maximum) { (void)maximum; }
    // After each card: the 1-based index of the next code unit to read. After a successful
    // run: 0.
    virtual void positionChanged(std::uint64_t position) { (void)position; }
    // Asked after each card; true stops the run as cancelled, and nothing is written.
    virtual bool cancelRequested() const { return false; }
};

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
    std::uint64_t textLength = 0;  // UTF-16 code units of the decoded word list
    std::uint64_t cardCount = 0;

    // Card lines without a TAB, whose text ran on into the next card's word: how many, and
    // the first one's line number (from 1, the name line being line 1).
    std::uint64_t linesWithoutTab = 0;
    std::uint64_t firstLineWithoutTab = 0;
};

struct ConversionResult {
    Status status;
    ConversionReport report;
};

// The card file path for a word list: the path without its last four characters (".txt"),
// plus ".vyx".
std::string cardFilePath(const std::string& wordListPath);

// Converts the word list at `wordListPath` (UTF-8 path) into its card file beside it. The
// card file appears whole or not at all; on failure the previous card file is unchanged.
ConversionResult convertFile(const std::string& wordListPath, SideOrder order,
                             ProgressObserver* progress = nullptr);
ConversionResult convertFile(const std::string& wordListPath, const ConversionOptions& options,
                             ProgressObserver* progress = nullptr);

// Converts a word list held in memory into the card document's bytes (appended to
// `document` only on success). `displayName` stands for the word list in messages.
ConversionResult convertBytes(std::string_view wordList, SideOrder order, std::string& document,
                              ProgressObserver* progress = nullptr,
                              const std::string& displayName = "<memory>");
ConversionResult convertBytes(std::string_view wordList, const ConversionOptions& options,
                              std::string& document, ProgressObserver* progress = nullptr,
                              const std::string& displayName = "<memory>");

// Converts the word list on standard input and writes its card document to standard output,
// only when the conversion succeeded. Both go through temporary files that have no name (the
// system removes them when they are closed), so a word list of any size takes little memory.
ConversionResult convertStandardInput(const ConversionOptions& options,
                                      ProgressObserver* progress = nullptr,
                                      const std::string& displayName = "(standard input)");

}  // namespace vyx
