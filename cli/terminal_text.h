// SPDX-License-Identifier: MIT
#pragma once

// What vyxconv prints on standard error: its messages, warnings and file names, made safe
// for a terminal.

#include <cstdint>
#include <string>

#include "vyx/conversion.h"

namespace vyxconv {

// `text` with every byte a terminal could act on written as an escape, as `ls -b` does:
// \a \b \t \n \v \f \r for those controls, \ooo (three octal digits) for the other control
// characters (C0, DEL, and C1 in their UTF-8 form), for the bidirectional controls that would
// make a name display as another (U+202E…), and for bytes that are not valid UTF-8.
// Printable UTF-8 is kept as it is.
std::string escapeControls(const std::string& text);

// How many columns `text` (escaped, see escapeControls()) takes on a terminal: one a
// character, two for the wide ones of East Asian scripts and emoji, none for combining marks.
std::size_t displayWidth(const std::string& text);

// `text` (escaped) cut to `columns` at most, "…" standing for what was cut.
std::string fitToWidth(const std::string& text, std::size_t columns);

// A list's dialect as the messages say it: "a plain list", "Anki's notes"…
std::string dialectText(vyx::Dialect dialect);

// The line (without "vyxconv: " and the line end) for a failure in converting `file`: the
// error's text made ready for display, with the file's name in front when the text does not
// name a file itself ("missing.txt: The specified file was not found.").
std::string failureLine(const std::string& file, const vyx::Status& status);

// The line (without "vyxconv: " and the line end) for something a successful run on the word
// list `name` (as the user named it) noticed: "warning: …" where the cards may not be what the
// list's author meant, "note: …" where the list was read otherwise than as the plain format.
std::string noticeLine(const std::string& name, const vyx::Notice& notice);

// The line (without "vyxconv: " and the line end) that --verbose prints for a word list
// converted: where its card file went (`destination`, as the user would name it, or "standard
// output" for `toStandardOutput`), how many cards it holds, and how the list was read.
std::string convertedLine(const std::string& name, const std::string& destination,
                          bool toStandardOutput, const vyx::ConversionReport& report);

}  // namespace vyxconv
