// SPDX-License-Identifier: MIT
#pragma once

// The values of the options that make a choice of the automatic reading's instead of it
// (--separator, --row-separator, --first-line, --columns): each turned into its place in
// vyx::ReadingChoices, or refused with the text after "vyxconv: ".

#include <string>

#include "vyx/options.h"

namespace vyxconv {

// --separator: "tab", "comma", "semicolon", or the text itself (" - ").
bool separatorFrom(const std::string& value, std::string& separator, std::string& error);

// --row-separator: "newline" (any line end), "semicolon", or the text itself.
bool rowSeparatorFrom(const std::string& value, std::string& separator, std::string& error);

// --first-line: "name", "header" or "card", each also shortened to any unambiguous prefix.
bool firstLineFrom(const std::string& value, vyx::FirstLine& firstLine, std::string& error);

// --columns: "W,T", the word's column and the translation's, two different numbers from 1.
bool columnsFrom(const std::string& value, vyx::ReadingChoices& choices, std::string& error);

}  // namespace vyxconv
