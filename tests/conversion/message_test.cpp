// SPDX-License-Identifier: MIT
// How a message is shown: a full stop is added only after a character whose code is greater
// than that of ".".

#include <gtest/gtest.h>

#include "vyx/status.h"

namespace {

TEST(MessageForDisplay, AddsAFullStopOnlyAfterCharactersAboveIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"The specified file was not found", "The specified file was not found."},
        {"\"/d/w.txt\" is not valid UTF-8 (line 1, byte 3)",
         "\"/d/w.txt\" is not valid UTF-8 (line 1, byte 3)"},
        {"Cannot open file \"/d/w.txt\". Is a directory",
         "Cannot open file \"/d/w.txt\". Is a directory."},
        {"Ends in a quote \"", "Ends in a quote \""},
        {"Ends in a full stop.", "Ends in a full stop."},
        {"Ends in a slash /", "Ends in a slash /."},
        {"Ends in a digit 0", "Ends in a digit 0."},
        {"Ends in a hyphen -", "Ends in a hyphen -"},
        {"Кончается буквой я", "Кончается буквой я."},
        {"", ""},
    };
    for (const auto& [message, shown] : cases) {
        EXPECT_EQ(vyx::messageForDisplay(message), shown);
    }
}

}  // namespace
