// SPDX-License-Identifier: MIT
// Word lists as other programs write them (tests/corpus/lists, made by make-lists.py), each
// converted as a file is and its card file read back: the name and cards their author meant,
// and what the run tells of how it read them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "card_file_reader.h"
#include "dialect_names.h"
#include "os/system.h"
#include "scratch_directory.h"
#include "vyx/conversion.h"
#include "vyx/encodings.h"
#include "walk/read_word_list.h"

namespace vyxtest {
namespace {

// A notice in a few words, for comparing with a table's.
std::string described(const vyx::Notice& notice) {
    // Both pieces are built up front and each kind adds those that mean something for it. The
    // wording is matched letter for letter by the tables below, so a change here needs the same
    // change there.
    const std::string at = " line " + std::to_string(notice.line);
    const std::string count = " count " + std::to_string(notice.count);
    // There is no default case, which lets a compiler that checks switches over enumerations warn
    // when a kind is added without a text.
    switch (notice.kind) {
        case vyx::Notice::Kind::NotUtf8:
            return "not utf-8" + at;
        case vyx::Notice::Kind::MixedEncodings:
            return std::string("mixed ") + vyx::encodingName(notice.encoding) + at + count;
        case vyx::Notice::Kind::LinesWithoutTab:
            return "without tab" + at + count;
        case vyx::Notice::Kind::EncodingGuessed:
            // expectedNotices() builds this same text, "guessed " and the encoding's name, to take
            // it out of a row; the two must stay alike.
            return std::string("guessed ") + vyx::encodingName(notice.encoding);
        case vyx::Notice::Kind::DialectRead:
            return std::string("read as ") + dialectName(notice.dialect);
        case vyx::Notice::Kind::NameFromFile:
            // AGivenNameNamesTheList filters notices by the prefix "named ", so no other kind's
            // text may begin with it.
            return "named " + notice.text;
        case vyx::Notice::Kind::BlankLinesSkipped:
            return "blank" + at + count;
        case vyx::Notice::Kind::NoCards:
            return "no cards";
        case vyx::Notice::Kind::QuoteReadAsText:
            return "stray quote" + at;
        case vyx::Notice::Kind::HeaderSkipped:
            return "header" + at + " " + notice.text;
        case vyx::Notice::Kind::FirstLineIsCard:
            return "first line is a card";
        case vyx::Notice::Kind::ColumnsChosen:
            return "columns " + std::to_string(notice.wordColumn) + "," +
                   std::to_string(notice.translationColumn);
        case vyx::Notice::Kind::ColumnsDropped:
            return "dropped" + count + " " + notice.text;
        case vyx::Notice::Kind::EmptySidesKept:
            return "empty sides" + at + count;
        case vyx::Notice::Kind::ExtraCellsJoined:
            return "joined" + at + count;
        case vyx::Notice::Kind::HtmlRead:
            return "html";
        case vyx::Notice::Kind::SeparatorsFound:
            return "separators '" + notice.separator + "' '" + notice.rowSeparator + "'";
    }
    // Reached for a value outside the cases above; a "?" then fails the comparison with the table
    // instead of passing unseen.
    return "?";
}

// All that one run leaves behind: the result as returned, the card file's text, that text read
// back into a name and cards, and the notices in words.
struct Converted {
    vyx::ConversionResult result;
    std::string document;
    ReadCardFile read;
    std::vector<std::string> notices;
};

// Converts a copy of the corpus list `file` as convertFile() does, beside it in a scratch
// directory.
Converted convertCorpusFile(const std::string& file,
                            const vyx::ConversionOptions& options = vyx::ConversionOptions()) {
    // The card file lands next to its list, so converting inside the corpus directory would add
    // entries there, and EveryListIsInTheTable compares that directory's entries with the table.
    ScratchDirectory dir;
    // The copy keeps the file's name, because a list without a name of its own takes it from
    // there: "comma-export.csv" is expected to be named "comma-export".
    writeFile(dir / file, readFile(std::string(VYX_CORPUS) + "/" + file));
    Converted converted;
    converted.result = vyx::convertFile(dir / file, options);
    const std::string cardFile = vyx::cardFilePath(dir / file);
    // A failed conversion may leave no card file. The document then stays empty and the callers'
    // assertion on the status reports the real cause.
    if (exists(cardFile)) {
        converted.document = readFile(cardFile);
    }
    converted.read = readCardFile(converted.document);
    // Keeps the order of the report, which the tests compare along with the texts.
    for (const vyx::Notice& notice : converted.result.report.notices) {
        converted.notices.push_back(described(notice));
    }
    return converted;
}

// The cards shared by the rows that hold one list in different encodings. With name and cards the
// same, those rows differ in the notices and flags they expect, and a wrong guess of the encoding
// shows up as wrong letters.
const Cards kRussian = {{"кошка", "cat"},  {"собака", "dog"},   {"лошадь", "horse"},
                        {"корова", "cow"}, {"медведь", "bear"}, {"птица", "bird"},
                        {"рыба", "fish"},  {"мышь", "mouse"}};

// A corpus file and what its conversion must give. The two flags come last and default to false,
// so most rows leave them out; a row that sets `windows1251` has to spell out `plain` before it.
struct Row {
    const char* file;
    std::string name;
    Cards cards;
    // The whole list of notices in order, so an empty one means that the run must have nothing to
    // tell.
    std::vector<std::string> notices;
    // A list in the plain format: its card file is the plain reading's, byte for byte.
    bool plain = false;
    // Holds bytes in windows-1251, which a system of another ANSI code page reads otherwise.
    bool windows1251 = false;
};

// Both tests of ReadingTest run over each row. A file added to the corpus needs a row here, or
// EveryListIsInTheTable fails.
const Row kRows[] = {
    // Spreadsheets' text.
    {"spreadsheet-unicode-text.txt",
     "Lesson 1",
     {{"dog", "собака \"пёс\""},
      {"to be\tor", "быть\nили"},
      {"cat", "кошка"},
      {"say \"hi\"", "сказать"}},
     {"read as spreadsheet"}},
    {"spreadsheet-all-quoted.txt",
     "Verbs",
     {{"to be", "быть"}, {"to go", "идти"}, {"to say \"yes\"", "сказать «да»"}},
     {"read as spreadsheet"}},
    {"flashcards-export.tsv",
     "flashcards-export",
     {{"dog", "собака"}, {"cat", "кошка"}, {"to be", "быть"}, {"word, phrase", "слово, фраза"}},
     {"first line is a card", "named flashcards-export"}},
    // Anki's notes.
    {"anki-notes.txt",
     "anki-notes",
     {{"dog\npup", "собака"},
      {"a \"cat\"", "кошка & кот"},
      {"to be", "быть\nесть"},
      {"house", "дом,\u00A0здание"}},
     {"read as anki", "named anki-notes"}},
    {"anki-deck.txt",
     "Russian::Verbs",
     {{"to go", "идти"}, {"to see; to look", "смотреть"}, {"<to be>", "быть"}},
     {"read as anki"}},
    // Comma- and semicolon-separated lists.
    {"comma-export.csv",
     "comma-export",
     {{"dog", "собака"},
      {"cat, kitten", "кошка"},
      {"say \"hi\"", "сказать \"привет\""},
      {"to be", "быть"}},
     {"read as comma", "first line is a card", "named comma-export"}},
    {"comma-named.csv",
     "Words, vol 1",
     {{"dog", "собака"}, {"cat, kitten", "кошка"}, {"fox", "лиса"}},
     {"read as comma"}},
    {"semicolon-excel.csv",
     "Глаголы",
     {{"идти", "to go"},
      {"видеть", "to see"},
      {"есть; кушать", "to eat"},
      {"говорить", "to speak"},
      {"знать", "to know"},
      {"думать", "to think"}},
     {"read as semicolon"},
     false,
     true},
    {"semicolon-spaced.txt",
     "Food",
     {{"bread", "хлеб"}, {"milk", "молоко"}, {"water", "вода"}},
     {"read as semicolon"}},
    // Plain lists, which stay plain.
    {"blank-lines.txt",
     "Colours",
     {{"red", "красный"}, {"green", "зелёный"}, {"big", "большой"}, {"small", "маленький"}},
     {}},
    {"name-with-comma.txt",
     "Words, vol 1",
     {{"cat, kitten", "кошка, котёнок"}, {"dog", "собака"}},
     {},
     true},
    {"quoted-word.txt", "Verbs", {{"\"to be\"", "быть"}}, {}, true},
    {"quote-inside.txt",
     "Words",
     {{"word \"x\"", "слово «икс»"}, {"\"a\" and \"b\"", "\"а\" и \"б\""}, {"it's", "это"}},
     {},
     true},
    {"leading-quote.txt",
     "Phrases",
     {{"\"Hi\", he said", "«Привет», сказал он"}, {"bye", "пока"}},
     {},
     true},
    // Encodings without a mark.
    {"koi8-r.txt", "Животные", kRussian, {"guessed koi8-r"}},
    {"koi8-u.txt",
     "Тварини і природа",
     {{"їжак", "hedgehog"},
      {"ґанок", "porch"},
      {"єнот", "raccoon"},
      {"річка", "river"},
      {"дівчина", "girl"},
      {"яблуко", "apple"},
      {"сіль", "salt"},
      {"птах", "bird"}},
     {"guessed koi8-u"}},
    {"cp866.txt", "Животные", kRussian, {"guessed cp866"}},
    {"iso-8859-5.txt", "Животные", kRussian, {"guessed iso-8859-5"}},
    {"mac-cyrillic.txt", "Животные", kRussian, {"guessed mac-cyrillic"}},
    {"windows-1252-german.txt",
     "Wörter",
     {{"Mädchen", "girl"},
      {"schön", "beautiful"},
      {"Straße", "street"},
      {"grün", "green"},
      {"Bäckerei", "bakery"},
      {"Frühstück", "breakfast"},
      {"Größe", "size"},
      {"Tür", "door"}},
     {"guessed windows-1252"}},
    {"windows-1251.txt", "Животные", kRussian, {}, true, true},
    {"utf-16le-no-mark.txt", "Животные", kRussian, {"guessed utf-16le"}},
    {"utf-16be-no-mark.txt", "Животные", kRussian, {"guessed utf-16be"}},
    {"mixed-one-line.txt",
     "Животные",
     {{"кошка", "cat"},
      {"собака", "dog"},
      {"лошадь", "horse"},
      {"корова", "cow"},
      {"волк", "wolf"},
      {"медведь", "bear"},
      {"птица", "bird"},
      {"рыба", "fish"},
      {"мышь", "mouse"}},
     {"mixed windows-1251 line 6 count 1"},
     false,
     true},
};

// A row's notices on this system: a list in the system's own code page is read in it without
// a note (windows-1252 on a Western Windows).
std::vector<std::string> expectedNotices(const Row& row) {
    // Works on a copy, as the row is shared by the tests. Where the system's page is windows-1252,
    // "guessed windows-1252" drops out and the German list expects no notice; where no text
    // matches, the list comes back unchanged.
    std::vector<std::string> notices = row.notices;
    notices.erase(
        std::remove(notices.begin(), notices.end(), "guessed " + vyx::platform::ansiCodePageName()),
        notices.end());
    return notices;
}

// Shows a failing row by its file's name, in place of a dump of the struct's bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.file;
}

// An empty fixture that hands a Row to each of the two tests below.
class ReadingTest : public ::testing::TestWithParam<Row> {};

// Checks the card file through a reader and not by its text, so the row states what a user would
// see: name, cards and notices. Rows marked plain are also held to the exact bytes.
TEST_P(ReadingTest, GivesTheCardsTheAuthorMeant) {
    const Row& row = GetParam();
    // Without a mark, such bytes are taken in the system's own code page, so on a system with
    // another page the expected letters would not come out. The row is skipped there, not failed.
    if (row.windows1251 && vyx::platform::ansiCodePageName() != "windows-1251") {
        GTEST_SKIP() << "holds windows-1251, which the system's code page "
                     << vyx::platform::ansiCodePageName() << " reads otherwise";
    }
    const Converted converted = convertCorpusFile(row.file);
    ASSERT_TRUE(converted.result.status.ok()) << converted.result.status.message();
    // Kept apart from the status: a run can succeed and still write a file that the reader
    // refuses, and the reader's error then says why.
    ASSERT_TRUE(converted.read.ok) << converted.read.error;
    EXPECT_EQ(converted.read.name, row.name);
    EXPECT_EQ(converted.read.cards, row.cards);
    // The count in the report is made by the run itself, so it is checked against the table
    // separately from the cards read back.
    EXPECT_EQ(converted.result.report.cardCount, row.cards.size());
    EXPECT_EQ(converted.notices, expectedNotices(row));
    // Converts the original bytes again with the plain reading as the reference. Equal documents
    // show that the automatic reading changed nothing in such a list, down to details the card
    // reader would not reveal.
    if (row.plain) {
        std::string plain;
        ASSERT_TRUE(vyx::convertBytes(readFile(std::string(VYX_CORPUS) + "/" + row.file),
                                      vyx::plainReading(), plain)
                        .status.ok());
        // Compares inside EXPECT_TRUE, so a failure prints this short note and not two whole
        // documents.
        EXPECT_TRUE(converted.document == plain) << "differs from the plain reading";
    }
}

// A name given in the options names every list, whatever it says, and only the name changes.
TEST_P(ReadingTest, AGivenNameNamesTheList) {
    // Runs the same rows with one option changed, and so takes the expected cards from the table
    // as they are.
    const Row& row = GetParam();
    if (row.windows1251 && vyx::platform::ansiCodePageName() != "windows-1251") {
        GTEST_SKIP() << "holds windows-1251";
    }
    vyx::ConversionOptions options;
    options.nameGiven = true;
    // The ampersand and the quotes must come back from the card file exactly as given, so the name
    // also tests how such characters are written and read.
    options.name = "Given & \"named\"";
    const Converted converted = convertCorpusFile(row.file, options);
    ASSERT_TRUE(converted.result.status.ok()) << converted.result.status.message();
    ASSERT_TRUE(converted.read.ok) << converted.read.error;
    EXPECT_EQ(converted.read.name, options.name);
    // A first line that served as the name must still be left out of the cards, although its text
    // is no longer used.
    EXPECT_EQ(converted.read.cards, row.cards);
    std::vector<std::string> notices = expectedNotices(row);
    // With a name given, nothing is named after the file, so that notice goes while the others
    // stay: for comma-export.csv "read as comma" and "first line is a card" remain. `rfind` with
    // position 0 looks at the start alone, which makes it a test for a prefix.
    notices.erase(
        std::remove_if(notices.begin(), notices.end(),
                       [](const std::string& notice) { return notice.rfind("named ", 0) == 0; }),
        notices.end());
    EXPECT_EQ(converted.notices, notices);
}

// GoogleTest allows letters, digits and underscores in these names, so "koi8-r.txt" becomes
// "koi8_r_txt". Two files whose names differ in punctuation alone would collide.
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    std::string name;
    for (const char* c = info.param.file; *c != '\0'; ++c) {
        // The cast matters for bytes above 127: where char is signed they would be negative, which
        // `isalnum` does not accept.
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

// Each row becomes one test per TEST_P above, named after its file, so a single list can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Corpus, ReadingTest, ::testing::ValuesIn(kRows), rowName);

// Lists in the plain format, some of them looking a little like something else: read by default
// exactly as the plain format reads them, byte for byte, with nothing to tell; and lists that
// are not unmistakably something else, read so too with a warning naming the line.
TEST(ReadingPlainLists, AreReadAsThePlainFormatReadsThem) {
    using namespace std::string_literals;
    const struct {
        // The row in UTF-16 needs its `s` suffix: it holds NULs, and a plain literal would end at
        // the first of them.
        std::string list;
        std::vector<std::string> notices;
    } rows[] = {
        // A name and no card is read as written, and told.
        {"Hello, world", {"no cards"}},
        {"Hello, world\r\n", {"no cards"}},
        {"Hello; world\n", {"no cards"}},
        {"Words, vol 1\ncat, kitten\tкошка, котёнок\ndog\tсобака\n", {}},
        {"Words; vol 1\ncat; kitten\tкошка; котёнок\n", {}},
        {"N\n\"to be\"\tбыть\n", {}},
        {"N\nword \"x\"\ty\n", {}},
        {"N\n\"Hi\", he said\t«Привет»\n", {}},
        {"N\nA\t\"B\"\n\"C\"\tD\n", {}},
        {"N\nA\tB\tC\n", {}},
        {"N\r\nA\tB", {}},
        {"#1 words\nA\tB\n", {}},
        {"Name: animals\nA\tB\n", {}},
        {"# Lesson: 1\nA\tB\n", {}},
        {"\xEF\xBB\xBFИмя\r\nслово\tword\r\n", {}},
        {"\xFF\xFEN\0\r\0\n\0A\0\t\0\x16\x04\r\0\n\0"s, {}},
        {"N\r\nA\tB\r\nno tab here\r\nC\tD\r\n", {"without tab line 3 count 1"}},
        {"N\nA\tB\nC,D\nE\tF\n", {"without tab line 3 count 1"}},
        {"N\n\"a\tB\n", {}},
    };
    for (const auto& row : rows) {
        // Names the list at fault, since the rows all pass through the same checks.
        SCOPED_TRACE(row.list);
        std::string plain;
        // The reference is made first, with the format fixed to plain; the default options then
        // have to reach the same document by their own decisions.
        ASSERT_TRUE(vyx::convertBytes(row.list, vyx::plainReading(), plain).status.ok());
        std::string automatic;
        const vyx::ConversionResult result =
            vyx::convertBytes(row.list, vyx::ConversionOptions(), automatic);
        ASSERT_TRUE(result.status.ok()) << result.status.message();
        // Equality of the documents comes before the notices: even a list that draws a warning
        // must be converted just as the plain format does it.
        EXPECT_TRUE(automatic == plain) << automatic;
        std::vector<std::string> notices;
        for (const vyx::Notice& notice : result.report.notices) {
            notices.push_back(described(notice));
        }
        EXPECT_EQ(notices, row.notices);
    }
}

// Every list in the corpus is in the table above.
TEST(ReadingCorpus, EveryListIsInTheTable) {
    // Compares names both ways: a corpus file without a row fails, and so does a row whose file is
    // gone.
    std::vector<std::string> listed;
    for (const Row& row : kRows) {
        listed.emplace_back(row.file);
    }
    // The table is grouped by kind of list, so its names are sorted to line up with the
    // directory's entries, which are expected in sorted order.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(ScratchDirectory::entriesOf(VYX_CORPUS), listed);
}

}  // namespace
}  // namespace vyxtest
