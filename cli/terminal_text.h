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
// characters (C0, DEL, and C1 in their UTF-8 form) and for bytes that are not valid UTF-8.
// Printable UTF-8 is kept as it is.
std::string escapeControls(const std::string& text);

// The line (without "vyxconv: " and the line end) for a failure in converting `file`: the
// error's text made ready for display, with the file's name in front when the text does not
// name a file itself ("missing.txt: The specified file was not found.").
std::string failureLine(const std::string& file, const vyx::Status& status);

// The warnings a successful run's report calls for, one line each (without "vyxconv: " and
// the line end): a word list read in the ANSI code page because it is not valid UTF-8, and
// lines without a TAB that ran on into the next card's word. `name` is the word list as
// the user named it.
std::string invalidUtf8Warning(const std::string& name, const vyx::ConversionReport& report);
std::string lineWithoutTabWarning(const std::string& name, const vyx::ConversionReport& report);

}  // namespace vyxconv
