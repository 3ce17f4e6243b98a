// SPDX-License-Identifier: MIT
// The look at a list before it is converted: each decision as the options set it or as the
// automatic reading chose, the first cards, and only the list's start read, whatever its size.

#include <gtest/gtest.h>

#include <fstream>

#include "scratch_directory.h"
#include "vyx/conversion.h"
#include "vyx/preview.h"
#include "word_lists.h"

namespace vyx {

// Found where the tests compare cards, by their namespace.
bool operator==(const PreviewCard& a, const PreviewCard& b) {
    // The vectors of cards compared by EXPECT_EQ reach this for each pair, after their lengths
    // have matched; a card counts as equal when both its sides agree.
    return a.word == b.word && a.translation == b.translation;
}

// GoogleTest finds this by argument-dependent lookup too, so a failed comparison shows "cat |
// кошка" and not the raw bytes of the struct.
void PrintTo(const PreviewCard& card, std::ostream* out) {
    *out << card.word << " | " << card.translation;
}

}  // namespace vyx

namespace vyxtest {
namespace {

using vyx::Dialect;
using vyx::EncodingSource;
using vyx::ListPreview;
using vyx::TextEncoding;
using NameSource = vyx::ListPreview::NameSource;

// The table below calls this while its parameters are being built, before any test body runs.
// VYX_CORPUS must therefore be a path that is good at that moment, not one a test sets up.
std::string corpusList(const std::string& file) {
    return readFile(std::string(VYX_CORPUS) + "/" + file);
}

// One list with the options to read it by, and the value each field of its preview must then have.
// The encoding and name here are expected results; what the caller asks for is in `options`.
struct DecisionCase {
    const char* label;
    std::string bytes;
    vyx::ConversionOptions (*options)();  // a function, which keeps the table a plain aggregate
    TextEncoding encoding;
    EncodingSource encodingSource;
    Dialect dialect;
    char separator;
    // Tells whether the first line is used up as a name line, apart from where the name comes
    // from: the NameGiven row expects true here although its name is "Pets", and its cards still
    // begin at "cat".
    bool firstLineIsName;
    std::string name;
    NameSource nameSource;
    // A list may hold fewer than the two asked for: the last row loses its first line to the name
    // and expects one card.
    std::vector<vyx::PreviewCard> firstCards;  // the first two
};

void PrintTo(const DecisionCase& c, std::ostream* out) {
    *out << c.label;
}

// Default options, which leave encoding, format and name to be worked out from the list.
vyx::ConversionOptions automatic() {
    return {};
}

// Used on the same file as the Koi8rGuessed row, so the two rows differ in the expected source
// alone: Chosen here, Guessed there.
vyx::ConversionOptions koi8r() {
    vyx::ConversionOptions options;
    options.encoding = TextEncoding::Koi8R;
    return options;
}

// The flag and the text are set together, and the expected source turns from FirstLine to Given.
vyx::ConversionOptions namedPets() {
    vyx::ConversionOptions options;
    options.nameGiven = true;
    options.name = "Pets";
    return options;
}

// With the format fixed, the first line is the name whatever it holds: "cat\tкошка" becomes a name
// with its TAB in it, and the first card is "dog".
vyx::ConversionOptions plainFormat() {
    vyx::ConversionOptions options;
    options.format = vyx::ListFormat::Plain;
    return options;
}

// An empty fixture, there to hand each DecisionCase to the test below.
class PreviewDecisions : public ::testing::TestWithParam<DecisionCase> {};

// Runs the look and then the full conversion over the same bytes and options, so a decision that
// changed in one of them and not in the other fails here.
TEST_P(PreviewDecisions, AreThoseTheConversionTakes) {
    const DecisionCase& c = GetParam();
    // The limit of 2 matches the length of `firstCards`. "list" stands in for a file's name and
    // shows up as the preview's name in the CommaSeparated row, where neither a given name, a deck
    // nor a first line supplies one.
    const ListPreview preview = vyx::previewBytes(c.bytes, c.options(), 2, "list");
    // Stops the case at a failed status, so that its message is reported and not a run of
    // mismatched fields.
    ASSERT_TRUE(preview.status.ok()) << preview.status.message();
    EXPECT_EQ(preview.encoding, c.encoding);
    EXPECT_EQ(preview.encodingSource, c.encodingSource);
    EXPECT_EQ(preview.dialect, c.dialect);
    EXPECT_EQ(preview.separator, c.separator);
    EXPECT_EQ(preview.firstLineIsName, c.firstLineIsName);
    EXPECT_EQ(preview.name, c.name);
    EXPECT_EQ(preview.nameSource, c.nameSource);
    EXPECT_EQ(preview.cards, c.firstCards);

    // What the conversion then reports agrees.
    std::string document;
    // The options are made afresh by a second call, so both runs start from equal settings. The
    // report is compared on encoding and dialect, the two decisions read from it here.
    const vyx::ConversionResult converted = vyx::convertBytes(c.bytes, c.options(), document);
    ASSERT_TRUE(converted.status.ok()) << converted.status.message();
    EXPECT_EQ(converted.report.encoding, preview.encoding);
    EXPECT_EQ(converted.report.dialect, preview.dialect);
}

// A name line without a TAB, then three cards, each line closed by CR LF. The count of three
// matters to GivesTheFirstCardsAndTellsWhetherThereAreMore, so a card added here changes the rows
// there.
const std::string kPlain = "Животные\r\ncat\tкошка\r\ndog\tсобака\r\nbird\tптица\r\n";

INSTANTIATE_TEST_SUITE_P(
    Lists, PreviewDecisions,
    ::testing::Values(DecisionCase{"PlainUtf8",
                                   kPlain,
                                   automatic,
                                   TextEncoding::Utf8,
                                   EncodingSource::Plain,
                                   Dialect::Plain,
                                   '\t',
                                   true,
                                   "Животные",
                                   NameSource::FirstLine,
                                   {{"cat", "кошка"}, {"dog", "собака"}}},
                      DecisionCase{"Utf8Mark",
                                   kMark8 + kPlain,
                                   automatic,
                                   TextEncoding::Utf8,
                                   EncodingSource::Mark,
                                   Dialect::Plain,
                                   '\t',
                                   true,
                                   "Животные",
                                   NameSource::FirstLine,
                                   {{"cat", "кошка"}, {"dog", "собака"}}},
                      DecisionCase{"Koi8rGuessed",
                                   corpusList("koi8-r.txt"),
                                   automatic,
                                   TextEncoding::Koi8R,
                                   EncodingSource::Guessed,
                                   Dialect::Plain,
                                   '\t',
                                   true,
                                   "Животные",
                                   NameSource::FirstLine,
                                   {{"кошка", "cat"}, {"собака", "dog"}}},
                      DecisionCase{"EncodingChosen",
                                   corpusList("koi8-r.txt"),
                                   koi8r,
                                   TextEncoding::Koi8R,
                                   EncodingSource::Chosen,
                                   Dialect::Plain,
                                   '\t',
                                   true,
                                   "Животные",
                                   NameSource::FirstLine,
                                   {{"кошка", "cat"}, {"собака", "dog"}}},
                      DecisionCase{"CommaSeparated",
                                   corpusList("comma-export.csv"),
                                   automatic,
                                   TextEncoding::Utf8,
                                   EncodingSource::Plain,
                                   Dialect::Comma,
                                   ',',
                                   false,
                                   "list",
                                   NameSource::File,
                                   {{"dog", "собака"}, {"cat, kitten", "кошка"}}},
                      DecisionCase{"AnkiDeck",
                                   corpusList("anki-deck.txt"),
                                   automatic,
                                   TextEncoding::Utf8,
                                   EncodingSource::Plain,
                                   Dialect::Anki,
                                   ';',
                                   false,
                                   "Russian::Verbs",
                                   NameSource::Deck,
                                   {{"to go", "идти"}, {"to see; to look", "смотреть"}}},
                      DecisionCase{"NameGiven",
                                   kPlain,
                                   namedPets,
                                   TextEncoding::Utf8,
                                   EncodingSource::Plain,
                                   Dialect::Plain,
                                   '\t',
                                   true,
                                   "Pets",
                                   NameSource::Given,
                                   {{"cat", "кошка"}, {"dog", "собака"}}},
                      DecisionCase{"PlainFormatKeepsAFirstCard",
                                   "cat\tкошка\r\ndog\tсобака\r\n",
                                   plainFormat,
                                   TextEncoding::Utf8,
                                   EncodingSource::Plain,
                                   Dialect::Plain,
                                   '\t',
                                   true,
                                   "cat\tкошка",
                                   NameSource::FirstLine,
                                   {{"dog", "собака"}}}),
    [](const ::testing::TestParamInfo<DecisionCase>& info) {
        // The label becomes the end of the test's name, so it must be unique in the table and made
        // of letters, digits and underscores.
        return std::string(info.param.label);
    });

// Tries limits below, at and above the three cards of kPlain. Asking for exactly 3 must already
// report the whole list, so reaching the limit is not in itself a sign that more cards follow.
TEST(Preview, GivesTheFirstCardsAndTellsWhetherThereAreMore) {
    const struct {
        std::size_t asked;
        std::size_t shown;
        // False as soon as a card is left out: with 0 asked no card is shown and all three remain.
        bool whole;
    } rows[] = {{0, 0, false}, {2, 2, false}, {3, 3, true}, {10, 3, true}};
    for (const auto& row : rows) {
        // Adds the number asked for to a failure, since the rows share the same lines of checks.
        SCOPED_TRACE(row.asked);
        const ListPreview preview = vyx::previewBytes(kPlain, {}, row.asked);
        ASSERT_TRUE(preview.status.ok());
        EXPECT_EQ(preview.cards.size(), row.shown);
        EXPECT_EQ(preview.wholeList, row.whole);
    }
}

// A list that cannot be read says why, as its conversion would; one whose fault lies past the
// look reads as far as the look goes.
TEST(Preview, SaysWhyAListCannotBeRead) {
    // No bytes at all is an error of its own, not a preview with zero cards.
    EXPECT_EQ(vyx::previewBytes("", {}, 5).status.kind(), vyx::ErrorKind::EmptyWordList);
    EXPECT_EQ(vyx::previewBytes("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", {}, 5).status.kind(),
              vyx::ErrorKind::NotText);
    // Five cards are asked for, so the look goes on past the one good card to the last line, where
    // no TAB follows to end a word.
    EXPECT_EQ(vyx::previewBytes("N\r\na\tb\r\nno tab here", {}, 5).status.kind(),
              vyx::ErrorKind::MissingTab);
    // The status must carry the path as it was passed in, for a message that can name the file.
    const ListPreview missing = vyx::previewFile("/nonexistent/w.txt", {}, 5);
    EXPECT_EQ(missing.status.kind(), vyx::ErrorKind::PathNotFound);
    EXPECT_EQ(missing.status.path(), "/nonexistent/w.txt");
}

// A list of a gigabyte, most of it a hole the system fills with NULs, then text without a TAB
// and not in UTF-8: its conversion would fail at the end, its look reads the start alone and
// takes it for the UTF-8 list it is there.
TEST(Preview, ReadsOnlyTheStartOfAHugeList) {
    ScratchDirectory dir;
    const std::string path = dir / "huge.txt";
    std::string start = "Huge\r\n";
    // At about 22 bytes a line this makes some 2.2 MB of good cards, which has to be more than one
    // look reads: the check below that fewer than 100000 cards come back depends on it. The number
    // in each word is the card's index.
    for (int i = 0; i < 100000; ++i) {
        start += "word" + std::to_string(i) + "\tслово\r\n";
    }
    {
        // Binary mode keeps each "\r\n" as written where text mode would expand the "\n". The
        // inner block closes the stream, so the bytes are in the file before the preview opens it.
        std::ofstream out(pathOf(path), std::ios::binary);
        out << start;
        // Seeking past the end and then writing leaves a gap that reads as NULs, so the gigabyte
        // need not be written out.
        out.seekp(std::streamoff(1) << 30);
        out << "\xFF\xFE the end, without a TAB";
    }
    const ListPreview preview = vyx::previewFile(path, {}, 5);
    ASSERT_TRUE(preview.status.ok()) << preview.status.message();
    EXPECT_EQ(preview.encoding, TextEncoding::Utf8);
    EXPECT_EQ(preview.name, "Huge");
    // Asserted, since the next line indexes the fifth card.
    ASSERT_EQ(preview.cards.size(), 5u);
    EXPECT_EQ(preview.cards[4].word, "word4");
    EXPECT_FALSE(preview.wholeList);

    // Asked for more cards than the look holds, it stops at a line's end, never in a card.
    const ListPreview many = vyx::previewFile(path, {}, 1000000);
    ASSERT_TRUE(many.status.ok()) << many.status.message();
    EXPECT_FALSE(many.wholeList);
    // Asserted before `size() - 1`, which would wrap round to a huge index for an empty list.
    ASSERT_FALSE(many.cards.empty());
    EXPECT_LT(many.cards.size(), 100000u);
    const std::size_t last = many.cards.size() - 1;
    // Cards count from 0, so the last index also spells the last word. A word cut short, such as
    // "word123" out of "word12345", would not match.
    EXPECT_EQ(many.cards[last].word, "word" + std::to_string(last));
    // The translation ends its line, so a look that stopped inside a line would show here as a
    // shortened word.
    EXPECT_EQ(many.cards[last].translation, "слово");
}

// A list whose end lies far past the look, after a short start: NUL padding of a preallocated
// file. The look ends at the last line end it holds, so its cards are whole and shown.
TEST(Preview, ShowsTheCardsBeforeALongTail) {
    std::string list = "Deck\r\ncat\tкошка\r\n";
    // Grows the list to 3 MiB, the added bytes all NUL, so the last line end stands a few bytes
    // from the start and everything after it is padding.
    list.resize(3 << 20, '\0');
    const ListPreview preview = vyx::previewBytes(list, {}, 5);
    ASSERT_TRUE(preview.status.ok()) << preview.status.message();
    // One card is fewer than the five asked for, yet the list is not whole: the flag must also
    // account for bytes the look never reached.
    EXPECT_FALSE(preview.wholeList);
    ASSERT_EQ(preview.cards.size(), 1u);
    EXPECT_EQ(preview.cards[0].translation, "кошка");
}

}  // namespace
}  // namespace vyxtest
