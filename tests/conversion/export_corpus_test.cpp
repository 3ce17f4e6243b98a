// SPDX-License-Identifier: MIT
// Word lists as the real spreadsheet programs save them (tests/corpus/exports/lists, made by
// LibreOffice Calc and Gnumeric with make-exports.sh, and Anki's and Quizlet's exports written
// as those programs write them), each converted as a file is with the default options and its
// card file read back: the name and cards the list's author meant.
//
// What the author meant: the name cell's text where the sheet has a name row, otherwise the
// file's base name; column titles are no card; a third column (notes, tags) on every row is
// dropped; an empty row is skipped; a word whose translation is not filled in is a card with
// an empty side; quoted cells are unwrapped, their line breaks kept as LF; an unquoted list
// whose only some rows have extra cells keeps them in the translation as written; Anki's HTML
// is made plain text and its tags dropped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "card_file_reader.h"
#include "dialect_names.h"
#include "scratch_directory.h"
#include "vyx/conversion.h"

namespace vyxtest {
namespace {

// The cards of each sheet make-exports.sh writes, whichever program saved it and how.
const Cards kWords = {{"apple", "яблоко"},
                      {"bread", "хлеб"},
                      {"to give up", "сдаваться"},
                      {"cheese", "сыр"},
                      {"good morning", "доброе утро"}};
const Cards kNamed = {
    {"apple", "яблоко"}, {"to give up", "сдаваться"}, {"bread", "хлеб"}, {"water", "вода"}};
const Cards kHeader = {{"apple", "яблоко"}, {"to give up", "сдаваться"}, {"house", "дом"}};
const Cards kHeaderNotes = {
    {"apple", "яблоко"}, {"to give up", "сдаваться"}, {"run", "бежать"}, {"cheese", "сыр"}};
const Cards kHeaderRu = {{"яблоко", "apple"}, {"хлеб", "bread"}, {"сдаваться", "to give up"}};
const Cards kTermDefinition = {
    {"photosynthesis", "фотосинтез"}, {"to give up", "сдаваться"}, {"house", "дом"}};
const Cards kNotes = {
    {"apple", "яблоко"}, {"bread", "хлеб"}, {"to give up", "сдаваться"}, {"water", "вода"}};
const Cards kGaps = {{"apple", "яблоко"}, {"bread", ""}, {"cheese", "сыр"},
                     {"water", "вода"},   {"milk", ""},  {"tea", "чай"}};
const Cards kCommas = {{"cheese", "сыр, твёрдый"},
                       {"apple", "яблоко"},
                       {"to give up", "сдаваться, бросать"},
                       {"bread", "хлеб"}};
const Cards kQuotes = {{"say \"hi\"", "сказать «привет»"},
                       {"the \"Times\"", "«Таймс»"},
                       {"\"yes\"", "«да»"},
                       {"it's", "это"}};
const Cards kMultiline = {
    {"house", "дом"}, {"to run\n(ran)", "бежать"}, {"to go\n(went, gone)", "идти"}};
const Cards kLesson = {{"cheese", "сыр, твёрдый"},
                       {"to give up", "сдаваться"},
                       {"say \"hi\"", "сказать «привет»"},
                       {"to run\n(ran)", "бежать"},
                       {"bread", ""},
                       {"house", "дом"}};
// KOI8-R has no « »: LibreOffice writes a "?" for each.
const Cards kLessonKoi8r = {{"cheese", "сыр, твёрдый"},
                            {"to give up", "сдаваться"},
                            {"say \"hi\"", "сказать ?привет?"},
                            {"to run\n(ran)", "бежать"},
                            {"bread", ""},
                            {"house", "дом"}};

// Quizlet's sets.
const Cards kQuizlet = {{"apple", "яблоко"},
                        {"to give up", "сдаваться"},
                        {"cheese", "сыр, твёрдый"},
                        {"good morning", "доброе утро"}};

// The list's name when the file's base name names it.
const std::string kFromFile;

constexpr auto kTab = vyx::Dialect::Spreadsheet;
constexpr auto kComma = vyx::Dialect::Comma;
constexpr auto kSemicolon = vyx::Dialect::Semicolon;
constexpr auto kAnki = vyx::Dialect::Anki;
constexpr auto kCustom = vyx::Dialect::Custom;

struct Row {
    const char* file;
    std::string name;  // kFromFile: the file's base name
    Cards cards;
    // How the list must be read, where only one reading gives its cards (a TAB list without
    // quotes reads the same as the plain format or as a spreadsheet's text).
    std::optional<vyx::Dialect> dialect = std::nullopt;
    // Whether the run must warn that the cards may not be what the author meant.
    bool warning = false;
};

const Row kRows[] = {
    // LibreOffice Calc, TAB: a cell in quotes only where it holds a quote, a TAB or a line
    // break; the name row padded with empty cells.
    {"lo-tab-utf8-lesson.txt", "Lesson 1", kLesson, kTab},
    {"lo-tab-utf16-lesson.txt", "Lesson 1", kLesson, kTab},
    {"lo-tab-cp1251-lesson.txt", "Lesson 1", kLesson, kTab},
    {"lo-tab-koi8r-lesson.txt", "Lesson 1", kLessonKoi8r, kTab},
    {"lo-tab-quoteall-utf8-lesson.txt", "Lesson 1", kLesson, kTab},
    {"lo-tab-quoteall-utf16-lesson.txt", "Lesson 1", kLesson, kTab},
    {"lo-tab-utf8-words.txt", kFromFile, kWords},
    {"lo-tab-utf16-named.txt", "Lesson 1", kNamed},
    {"lo-tab-utf8-header.txt", kFromFile, kHeader},
    {"lo-tab-utf8-header-notes.txt", kFromFile, kHeaderNotes},
    {"lo-tab-quoteall-utf16-header-notes.txt", kFromFile, kHeaderNotes, kTab},
    {"lo-tab-cp1251-header-ru.txt", kFromFile, kHeaderRu},
    {"lo-tab-utf8-term-definition.txt", kFromFile, kTermDefinition},
    {"lo-tab-utf8-notes.txt", kFromFile, kNotes},
    {"lo-tab-utf8-gaps.txt", kFromFile, kGaps},
    {"lo-tab-utf8-commas.txt", kFromFile, kCommas},
    {"lo-tab-utf8-quotes.txt", kFromFile, kQuotes, kTab},
    {"lo-tab-utf16-multiline.txt", kFromFile, kMultiline, kTab},
    // LibreOffice Calc, comma.
    {"lo-comma-utf8-lesson.csv", "Lesson 1", kLesson, kComma},
    {"lo-comma-quoteall-utf8-lesson.csv", "Lesson 1", kLesson, kComma},
    {"lo-comma-utf8-words.csv", kFromFile, kWords, kComma},
    {"lo-comma-cp1251-named.csv", "Lesson 1", kNamed, kComma},
    {"lo-comma-quoteall-utf8-header.csv", kFromFile, kHeader, kComma},
    {"lo-comma-utf8-header-notes.csv", kFromFile, kHeaderNotes, kComma},
    {"lo-comma-koi8r-header-ru.csv", kFromFile, kHeaderRu, kComma},
    {"lo-comma-quoteall-utf8-term-definition.csv", kFromFile, kTermDefinition, kComma},
    {"lo-comma-utf8-notes.csv", kFromFile, kNotes, kComma},
    {"lo-comma-utf8-gaps.csv", kFromFile, kGaps, kComma},
    {"lo-comma-utf8-commas.csv", kFromFile, kCommas, kComma},
    {"lo-comma-utf8-quotes.csv", kFromFile, kQuotes, kComma},
    {"lo-comma-utf8-multiline.csv", kFromFile, kMultiline, kComma},
    // LibreOffice Calc, semicolon.
    {"lo-semicolon-utf8-lesson.csv", "Lesson 1", kLesson, kSemicolon},
    {"lo-semicolon-cp1251-lesson.csv", "Lesson 1", kLesson, kSemicolon},
    {"lo-semicolon-quoteall-utf8-lesson.csv", "Lesson 1", kLesson, kSemicolon},
    {"lo-semicolon-quoteall-utf8-named.csv", "Lesson 1", kNamed, kSemicolon},
    {"lo-semicolon-cp1251-header.csv", kFromFile, kHeader, kSemicolon},
    {"lo-semicolon-utf8-header-notes.csv", kFromFile, kHeaderNotes, kSemicolon},
    {"lo-semicolon-quoteall-utf8-gaps.csv", kFromFile, kGaps, kSemicolon},
    {"lo-semicolon-utf8-commas.csv", kFromFile, kCommas, kSemicolon},
    {"lo-semicolon-quoteall-utf8-quotes.csv", kFromFile, kQuotes, kSemicolon},
    {"lo-semicolon-quoteall-cp1251-multiline.csv", kFromFile, kMultiline, kSemicolon},
    // Gnumeric: "auto" quotes a cell holding a blank too; "always" every cell, empty ones
    // too; "never" none, so that a cell's separator or line break is the reader's guess.
    {"gnumeric-tab-auto-lesson.txt", "Lesson 1", kLesson, kTab},
    {"gnumeric-comma-auto-lesson.csv", "Lesson 1", kLesson, kComma},
    {"gnumeric-semicolon-auto-lesson.csv", "Lesson 1", kLesson, kSemicolon},
    {"gnumeric-tab-always-lesson.txt", "Lesson 1", kLesson, kTab},
    {"gnumeric-tab-auto-words.txt", kFromFile, kWords, kTab},
    {"gnumeric-comma-auto-words.csv", kFromFile, kWords, kComma},
    {"gnumeric-semicolon-never-words.csv", kFromFile, kWords, kSemicolon},
    {"gnumeric-tab-auto-utf16le-words.txt", kFromFile, kWords, kTab},
    {"gnumeric-semicolon-auto-cp1251-named.csv", "Lesson 1", kNamed, kSemicolon},
    {"gnumeric-tab-auto-header-notes.txt", kFromFile, kHeaderNotes, kTab},
    {"gnumeric-semicolon-always-header-notes.csv", kFromFile, kHeaderNotes, kSemicolon},
    {"gnumeric-comma-auto-gaps.csv", kFromFile, kGaps, kComma},
    {"gnumeric-tab-never-gaps.txt", kFromFile, kGaps},
    {"gnumeric-comma-auto-commas.csv", kFromFile, kCommas, kComma},
    {"gnumeric-comma-never-commas.csv", kFromFile, kCommas, kComma},
    {"gnumeric-semicolon-never-commas.csv", kFromFile, kCommas, kSemicolon},
    {"gnumeric-comma-auto-quotes.csv", kFromFile, kQuotes, kComma},
    {"gnumeric-tab-never-quotes.txt", kFromFile, kQuotes},
    {"gnumeric-tab-auto-multiline.txt", kFromFile, kMultiline, kTab},
    // Nothing marks the cell's line break: a word's first line stands alone, without a TAB.
    {"gnumeric-tab-never-multiline.txt", kFromFile, kMultiline, std::nullopt, true},
    // Anki.
    {"anki-notes-html-tags.txt",
     kFromFile,
     {{"dog", "собака"},
      {"to give\u00A0up", "сдаваться"},
      {"cheese", "сыр, твёрдый"},
      {"house", ""},
      {"say \"hi\"", "сказать\n«привет»"}},
     kAnki},
    {"anki-notes-notetype-deck.txt",
     kFromFile,
     {{"apple", "яблоко"}, {"bread", "хлеб"}, {"to give up", "сдаваться"}},
     kAnki},
    {"anki-legacy-notes.txt",
     kFromFile,
     {{"dog", "собака"},
      {"cat", "кошка"},
      {"to give up", "сдаваться & бросать"},
      {"say \"hi\"", "сказать «привет»"},
      {"bread", "хлеб"}}},
    // Quizlet.
    {"quizlet-tab-newline.txt", kFromFile, kQuizlet},
    {"quizlet-comma-newline.txt", kFromFile, kQuizlet, kComma},
    {"quizlet-dash-newline.txt", kFromFile, kQuizlet, kCustom},
    {"quizlet-custom-equals-newline.txt", kFromFile, kQuizlet, kCustom},
    {"quizlet-custom-colon-pipe.txt", kFromFile, kQuizlet, kCustom},
    {"quizlet-one-line.txt", kFromFile, {{"apple", "яблоко"}, {"bread", "хлеб"}}, kCustom},
};

std::string baseName(const std::string& file) {
    return file.substr(0, file.rfind('.'));
}

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.file;
}

class ExportCorpusTest : public ::testing::TestWithParam<Row> {};

TEST_P(ExportCorpusTest, GivesTheCardsTheAuthorMeant) {
    const Row& row = GetParam();
    // A copy, so that the card file is written beside it and not into the source tree.
    ScratchDirectory dir;
    writeFile(dir / row.file, readFile(std::string(VYX_EXPORTS) + "/" + row.file));
    const vyx::ConversionResult result = vyx::convertFile(dir / row.file, vyx::ConversionOptions());
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    const std::string cardFile = vyx::cardFilePath(dir / row.file);
    ASSERT_TRUE(exists(cardFile));
    const ReadCardFile read = readCardFile(readFile(cardFile));
    ASSERT_TRUE(read.ok) << read.error;

    EXPECT_EQ(read.name, row.name.empty() ? baseName(row.file) : row.name);
    EXPECT_EQ(read.cards, row.cards);
    EXPECT_EQ(result.report.cardCount, row.cards.size());
    if (row.dialect) {
        EXPECT_STREQ(dialectName(result.report.dialect), dialectName(*row.dialect));
    }
    const bool warned = std::any_of(result.report.notices.begin(), result.report.notices.end(),
                                    [](const vyx::Notice& notice) { return notice.warning; });
    EXPECT_EQ(warned, row.warning);
}

std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    std::string name;
    for (const char* c = info.param.file; *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Exports, ExportCorpusTest, ::testing::ValuesIn(kRows), rowName);

// Every export in the corpus is in the table above, and every row's file is there.
TEST(ExportCorpus, EveryListIsInTheTable) {
    std::vector<std::string> listed;
    for (const Row& row : kRows) {
        listed.emplace_back(row.file);
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(ScratchDirectory::entriesOf(VYX_EXPORTS), listed);
}

}  // namespace
}  // namespace vyxtest
