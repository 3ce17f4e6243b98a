// SPDX-License-Identifier: MIT
// What vyxconv shows on a terminal: control characters escaped, the progress line.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "terminal_progress.h"
#include "terminal_text.h"

namespace {

struct EscapeRow {
    const char* text;
    const char* shown;
};

class EscapeTest : public ::testing::TestWithParam<EscapeRow> {};

TEST_P(EscapeTest, ShowsControlsAsEscapes) {
    EXPECT_EQ(vyxconv::escapeControls(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EscapeTest,
    ::testing::Values(EscapeRow{"plain name.txt", "plain name.txt"},
                      EscapeRow{"слово, 単語, \xF0\x9F\x90\xB1", "слово, 単語, \xF0\x9F\x90\xB1"},
                      EscapeRow{"\a\b\t\n\v\f\r", "\\a\\b\\t\\n\\v\\f\\r"},
                      EscapeRow{"\033]0;title\a", "\\033]0;title\\a"},
                      EscapeRow{"nul\x01 del\x7F", "nul\\001 del\\177"},
                      // C1 controls in UTF-8: CSI (U+009B), and U+0085; U+00A0 stays.
                      EscapeRow{"\xC2\x9B\xC2\x85\xC2\xA0", "\\302\\233\\302\\205\xC2\xA0"},
                      // Bytes that are not UTF-8: a lone byte, a cut-off sequence, an
                      // overlong form, an encoded surrogate.
                      EscapeRow{"\xFF|\xD0|\xC0\xAF|\xED\xA0\x80",
                                "\\377|\\320|\\300\\257|\\355\\240\\200"}));

// The progress line names its file with the same escapes.
TEST(TerminalProgress, EscapedLabelOnOneRedrawnLine) {
    std::FILE* terminal = std::tmpfile();
    ASSERT_NE(terminal, nullptr);
    {
        vyxconv::TerminalProgress progress(terminal, vyxconv::escapeControls("a\033[2Jb.txt"));
        progress.maximumChanged(16 << 20);
        progress.positionChanged(8 << 20);
    }
    std::rewind(terminal);
    std::string shown;
    for (int c; (c = std::fgetc(terminal)) != EOF;) {
        shown += static_cast<char>(c);
    }
    std::fclose(terminal);
    EXPECT_EQ(shown, "\r\033[Kvyxconv: a\\033[2Jb.txt 50%\r\033[K");
}

}  // namespace
