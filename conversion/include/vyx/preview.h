// SPDX-License-Identifier: MIT
#pragma once

// A look at a word list before it is converted: how the reading takes it (each decision, as
// the options set it or as the automatic reading chose) and its first cards. Only the list's
// start is read, so a look at a list of any size takes a few milliseconds; nothing is written.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vyx/options.h"
#include "vyx/report.h"
#include "vyx/status.h"

namespace vyx {

// What decided the encoding.
enum class EncodingSource {
    Mark,     // the byte-order mark
    Chosen,   // the options (--encoding)
    Guessed,  // the letters of a list that is not UTF-8, or UTF-16's or UTF-32's units
    Plain,    // valid UTF-8, or else the ANSI code page, as the plain format reads a list
};

struct PreviewCard {
    std::string word;
    std::string translation;
};

struct ListPreview {
    // Why the list cannot be read (it is missing, empty, no text…); success otherwise. A list
    // that fails only past its start is read as far as the look goes.
    Status status;

    TextEncoding encoding = TextEncoding::Utf8;  // Automatic: the system's multi-byte code page
    std::string codePageName;                    // its name, for that one
    EncodingSource encodingSource = EncodingSource::Plain;
    ListFormat format = ListFormat::Automatic;
    Dialect dialect = Dialect::Plain;
    char separator = '\t';  // between the word and the translation
    bool quoted = false;    // cells in "…", "" standing for "
    bool firstLineIsName = true;
    // The same, whole: the separator between the word and the translation as text (" - "),
    // the one between cards ("\n": a line end), what the first line is, and the columns, from
    // 1, that hold the word and the translation.
    std::string cellSeparator = "\t";
    std::string rowSeparator = "\n";
    FirstLine firstLine = FirstLine::Name;
    std::size_t wordColumn = 1;
    std::size_t translationColumn = 2;
    std::size_t headerLines = 0;              // Anki's #key:value lines, obeyed and passed over
    bool html = false;                        // fields are HTML, made plain text
    std::vector<std::size_t> droppedColumns;  // from 1: columns that are not sides

    // The card list's name as the card file will hold it, and where it comes from.
    std::string name;
    enum class NameSource { FirstLine, Given, File, Deck } nameSource = NameSource::FirstLine;

    // The first cards, word and translation (whatever the side order), at most as many as
    // asked for.
    std::vector<PreviewCard> cards;
    // Whether the look reached the list's end: `cards` are all of them when there were no more
    // than asked for.
    bool wholeList = false;
    // What the reading noticed in the part it read (warnings, blank lines passed over…).
    ConversionReport report;
};

// How many bytes of a list the preview reads at most (then up to the end of the line they end
// in, within as many again).
inline constexpr std::size_t kPreviewBytes = 1 << 20;

// The list at `wordListPath` (UTF-8) as a conversion with `options` would read it, with up to
// `cardCount` of its first cards. Errors carry the path.
ListPreview previewFile(const std::string& wordListPath, const ConversionOptions& options,
                        std::size_t cardCount);
// The same for a list held in memory; `listName` names one without a name line.
ListPreview previewBytes(std::string_view wordList, const ConversionOptions& options,
                         std::size_t cardCount, const std::string& listName = std::string());

}  // namespace vyx
