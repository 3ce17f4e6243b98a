// SPDX-License-Identifier: MIT
#include "choice_arguments.h"

#include <algorithm>
#include <cstddef>

namespace vyxconv {

namespace {

// More digits than this cannot be a column of any list a person would convert, and would not
// fit a number on every system.
constexpr std::size_t kMostColumnDigits = 9;

// A separator given as text: not empty, on one line (the reading splits records at line ends
// before it looks for anything else), and without a quote, which starts a quoted cell.
bool usableText(const std::string& value, const char* option, std::string& error) {
    if (value.empty()) {
        error = std::string("the text given with '") + option + "' is empty";
        return false;
    }
    if (value.find_first_of("\r\n") != std::string::npos) {
        error = std::string("the text given with '") + option +
                "' holds a line break; use --row-separator=newline for line ends";
        return false;
    }
    if (value.find('"') != std::string::npos) {
        error = std::string("the text given with '") + option +
                "' holds '\"', which starts a quoted cell";
        return false;
    }
    return true;
}

// Decimal digits alone, at least one, not all zeros.
bool columnFrom(const std::string& text, std::size_t& column) {
    if (text.empty() || text.size() > kMostColumnDigits ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    column = static_cast<std::size_t>(std::stoul(text));
    return column != 0;
}

}  // namespace

bool separatorFrom(const std::string& value, std::string& separator, std::string& error) {
    if (value == "tab") {
        separator = "\t";
    } else if (value == "comma") {
        separator = ",";
    } else if (value == "semicolon") {
        separator = ";";
    } else if (usableText(value, "--separator", error)) {
        separator = value;
    } else {
        return false;
    }
    return true;
}

bool rowSeparatorFrom(const std::string& value, std::string& separator, std::string& error) {
    if (value == "newline") {
        separator = "\n";
    } else if (value == "semicolon") {
        separator = ";";
    } else if (usableText(value, "--row-separator", error)) {
        separator = value;
    } else {
        return false;
    }
    return true;
}

bool firstLineFrom(const std::string& value, vyx::FirstLine& firstLine, std::string& error) {
    static const struct {
        const char* name;
        vyx::FirstLine firstLine;
    } kValues[] = {
        {"name", vyx::FirstLine::Name},
        {"header", vyx::FirstLine::Header},
        {"card", vyx::FirstLine::Card},
    };
    int matches = 0;
    for (const auto& candidate : kValues) {
        if (!value.empty() && std::string(candidate.name).rfind(value, 0) == 0) {
            firstLine = candidate.firstLine;
            ++matches;
        }
    }
    if (matches != 1) {
        error = "invalid argument '" + value +
                "' for '--first-line'; valid arguments are 'name', 'header' and 'card'";
        return false;
    }
    return true;
}

bool columnsFrom(const std::string& value, vyx::ReadingChoices& choices, std::string& error) {
    const std::size_t comma = value.find(',');
    std::size_t word = 0;
    std::size_t translation = 0;
    if (comma == std::string::npos || !columnFrom(value.substr(0, comma), word) ||
        !columnFrom(value.substr(comma + 1), translation) || word == translation) {
        error = "invalid argument '" + value +
                "' for '--columns'; the word's column and the translation's, two different "
                "numbers from 1, are expected (--columns=2,3)";
        return false;
    }
    choices.wordColumn = word;
    choices.translationColumn = translation;
    return true;
}

}  // namespace vyxconv
