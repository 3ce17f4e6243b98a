// SPDX-License-Identifier: MIT
// What vyxconv shows on a terminal: control characters escaped, the progress line.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "preview_text.h"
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
                                "\\377|\\320|\\300\\257|\\355\\240\\200"},
                      // A right-to-left override that would show "cards\u202Etxt.exe" as
                      // "cardsexe.txt", and the other bidirectional controls at the ends of
                      // their ranges; the letters of a right-to-left script stay.
                      EscapeRow{"cards\u202Etxt.exe", "cards\\342\\200\\256txt.exe"},
                      EscapeRow{"\u061C\u200E\u200F\u202A\u2066\u2069",
                                "\\330\\234\\342\\200\\216\\342\\200\\217"
                                "\\342\\200\\252\\342\\201\\246\\342\\201\\251"},
                      EscapeRow{"\u05E9\u05DC\u05D5\u05DD \u200D\u2065\u206A",
                                "\u05E9\u05DC\u05D5\u05DD \u200D\u2065\u206A"}));

// Each notice in its words: a warning or a note, the file named and escaped, the encoding by
// its name or, for a code page that has none among the choosable ones, the system's.
TEST(NoticeLine, SaysEachNoticeInItsWords) {
    using Kind = vyx::Notice::Kind;
    const auto notice = [](Kind kind, bool warning, std::uint64_t line, std::uint64_t count,
                           vyx::TextEncoding encoding, const std::string& text = "") {
        vyx::Notice made;
        made.kind = kind;
        made.warning = warning;
        made.line = line;
        made.count = count;
        made.encoding = encoding;
        made.text = text;
        return made;
    };
    const auto automatic = vyx::TextEncoding::Automatic;
    vyx::Notice anki = notice(Kind::DialectRead, false, 0, 0, automatic);
    anki.dialect = vyx::Dialect::Anki;
    vyx::Notice custom = anki;
    custom.dialect = vyx::Dialect::Custom;
    const auto separated = [&](Kind kind, const std::string& separator,
                               const std::string& rowSeparator, std::uint64_t line = 0) {
        vyx::Notice made = notice(kind, false, line, 0, automatic);
        made.separator = separator;
        made.rowSeparator = rowSeparator;
        return made;
    };
    vyx::Notice columns = notice(Kind::ColumnsChosen, false, 0, 0, automatic);
    columns.wordColumn = 2;
    columns.translationColumn = 3;
    const struct {
        vyx::Notice notice;
        const char* line;
    } rows[] = {
        {notice(Kind::NotUtf8, true, 3, 22, vyx::TextEncoding::Windows1251),
         "warning: \"l\\033.txt\" is not valid UTF-8 at line 3 (byte 22); read as windows-1251 "
         "(use --encoding to choose)"},
        {notice(Kind::NotUtf8, true, 3, 22, automatic, "cp932"),
         "warning: \"l\\033.txt\" is not valid UTF-8 at line 3 (byte 22); read as cp932 (use "
         "--encoding to choose)"},
        {notice(Kind::MixedEncodings, true, 5, 1, vyx::TextEncoding::Koi8R),
         "warning: \"l\\033.txt\": line 5 is not UTF-8 and was read as koi8-r"},
        {notice(Kind::MixedEncodings, true, 5, 2, vyx::TextEncoding::Windows1251),
         "warning: \"l\\033.txt\": 2 lines are not UTF-8 and were read as windows-1251, the "
         "first line 5"},
        {notice(Kind::LinesWithoutTab, true, 4, 1, automatic),
         "warning: line 4 of \"l\\033.txt\" has no TAB; it runs on into the next card's word"},
        {notice(Kind::LinesWithoutTab, true, 4, 3, automatic),
         "warning: line 4 of \"l\\033.txt\" has no TAB; it runs on into the next card's word (3 "
         "such lines)"},
        {notice(Kind::EncodingGuessed, false, 0, 0, vyx::TextEncoding::MacCyrillic),
         "note: \"l\\033.txt\" read as mac-cyrillic"},
        {anki, "note: \"l\\033.txt\" read as Anki's notes"},
        {notice(Kind::NameFromFile, false, 0, 0, automatic, "l\033"),
         "note: \"l\\033.txt\" has no name line; its cards are named \"l\\033\""},
        {notice(Kind::BlankLinesSkipped, false, 7, 2, automatic),
         "note: \"l\\033.txt\": 2 blank lines were passed over, the first line 7"},
        {custom, "note: \"l\\033.txt\" read as a list with separators of its own"},
        {notice(Kind::NoCards, true, 3, 0, automatic),
         "warning: \"l\\033.txt\" holds text but no card (line 3 is the first with text): no "
         "line was split into a word and a translation (--separator, --row-separator; --preview "
         "shows the reading)"},
        {notice(Kind::QuoteReadAsText, true, 4, 0, automatic),
         "warning: line 4 of \"l\\033.txt\": a quote opening a cell is not closed as a "
         "spreadsheet closes one; such quotes were read as written, and no quoted cell runs "
         "over lines"},
        {notice(Kind::HeaderSkipped, false, 2, 0, automatic, "Word | Translation"),
         "note: line 2 of \"l\\033.txt\" holds column titles (\"Word | Translation\") and is no "
         "card (--first-line=card reads it as one)"},
        {separated(Kind::FirstLineIsCard, "\t", "\n", 1),
         "note: line 1 of \"l\\033.txt\" has text on both sides of a TAB and was read as a card, "
         "not the name (--first-line=name reads it as the name)"},
        // After Anki's header lines, the first line is a later one.
        {separated(Kind::FirstLineIsCard, " - ", ";", 4),
         "note: line 4 of \"l\\033.txt\" has text on both sides of a \" - \" and was read as a "
         "card, not the name (--first-line=name reads it as the name)"},
        {columns, "note: \"l\\033.txt\": the sides are columns 2 and 3 (--columns chooses others)"},
        {notice(Kind::ColumnsDropped, false, 0, 1, automatic, "Notes"),
         "note: \"l\\033.txt\": 1 further column (\"Notes\") dropped (--columns chooses the "
         "sides)"},
        {notice(Kind::ColumnsDropped, false, 0, 2, automatic, "3, 4"),
         "note: \"l\\033.txt\": 2 further columns (columns 3, 4) dropped (--columns chooses the "
         "sides)"},
        {notice(Kind::EmptySidesKept, false, 4, 3, automatic),
         "note: \"l\\033.txt\": 3 cards have an empty side, the first at line 4"},
        {notice(Kind::EmptySidesKept, false, 4, 1, automatic),
         "note: \"l\\033.txt\": the card at line 4 has an empty side"},
        {notice(Kind::ExtraCellsJoined, false, 5, 2, automatic),
         "note: \"l\\033.txt\": 2 rows have more cells than the others, the first at line 5: "
         "the extra cells are part of the translation as written (--separator, --columns)"},
        {notice(Kind::HtmlRead, false, 0, 0, automatic),
         "note: \"l\\033.txt\" holds HTML, made plain text (--no-html keeps it as written)"},
        {separated(Kind::SeparatorsFound, " - ", ";"),
         "note: \"l\\033.txt\": cells split at \" - \", cards at \";\" (--separator, "
         "--row-separator)"},
        {separated(Kind::SeparatorsFound, "\t", "\n"),
         "note: \"l\\033.txt\": cells split at TAB, cards at line ends (--separator, "
         "--row-separator)"},
        // A separator that holds a control character is shown escaped, as names are.
        {separated(Kind::SeparatorsFound, "\x1b", "\n"),
         "note: \"l\\033.txt\": cells split at \"\\033\", cards at line ends (--separator, "
         "--row-separator)"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(vyxconv::noticeLine("l\033.txt", row.notice), row.line) << row.line;
    }
}

// --preview says the separators, the first line and the columns as the reading gives them
// whole: a separator of more than one character by its text, and the row separator and the
// columns only where they are not lines and the first two.
TEST(PreviewText, SaysTheReadingsChoicesWhole) {
    vyx::ListPreview preview;
    preview.dialect = vyx::Dialect::Custom;
    preview.encoding = vyx::TextEncoding::Utf8;
    preview.cellSeparator = " - ";
    preview.separator = ' ';
    preview.rowSeparator = ";";
    preview.firstLine = vyx::FirstLine::Header;
    preview.firstLineIsName = false;
    preview.wordColumn = 2;
    preview.translationColumn = 3;
    preview.wholeList = true;
    const std::string text = vyxconv::previewText("q.txt", preview, vyx::SideOrder::Normal, 10);
    for (const char* line : {"  format: a list with separators of its own (automatic)\n",
                             "  separator: \" - \"\n  row separator: semicolon\n",
                             "  first line: column titles, passed over\n",
                             "  columns: the word from 2, the translation from 3\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
    }
    vyx::ListPreview plain;
    plain.wholeList = true;
    const std::string plainText = vyxconv::previewText("p.txt", plain, vyx::SideOrder::Normal, 10);
    EXPECT_NE(plainText.find("  separator: TAB\n  first line: the card list's name\n"),
              std::string::npos)
        << plainText;
    EXPECT_EQ(plainText.find("row separator"), std::string::npos);
    EXPECT_EQ(plainText.find("columns"), std::string::npos);
}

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

// The columns --preview aligns its cards by: one a character, two for East Asian scripts and
// emoji, none for combining marks.
TEST(DisplayWidth, CountsTheColumnsATerminalGivesText) {
    const struct {
        const char* text;
        std::size_t width;
    } rows[] = {
        {"", 0},          {"cat", 3},      {"кошка", 5},
        {"猫", 2},        {"ねこ cat", 8}, {"\xF0\x9F\x90\xB1", 2},
        {"e\xCC\x81", 1},  // e and a combining acute accent
    };
    for (const auto& row : rows) {
        EXPECT_EQ(vyxconv::displayWidth(row.text), row.width) << row.text;
    }
}

}  // namespace
