// SPDX-License-Identifier: MIT
// Walking the text into the card-list name and the cards: line ends, fields, the end of the
// text, and what is left over after the last card.

#include <gtest/gtest.h>

#include "word_lists.h"

namespace vyxtest {
namespace {

// Feeds short word lists, written out byte by byte, to walk() and checks the card-list name and
// cards it reports, or the message it stops with. Four groups of inputs share one parameterised
// test that expects success: line ends, field boundaries, the end of the text and leftovers that
// count as blank. A second parameterised test takes leftovers that are neither blank nor a card
// and expects an error naming their line. The last test covers texts with no content. The cases
// keep no shared state, so they can run in any order.
struct WalkCase {
    const char* label;
    std::string text;
    std::string name;
    Cards cards;
};

// GoogleTest finds this overload through the argument's namespace, so a failure shows the label
// rather than a dump of the struct's bytes.
void PrintTo(const WalkCase& c, std::ostream* out) {
    *out << c.label;
}

class Walking : public ::testing::TestWithParam<WalkCase> {};

TEST_P(Walking, FindsTheNameAndTheCards) {
    const WalkCase& c = GetParam();
    const Walk result = walk(c.text);
    // Stops here on failure, so the walk's own message is reported instead of misleading
    // differences in name and cards.
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    // Comparing with a one-element list also proves the name is reported exactly once; an empty
    // name must still arrive, as one empty string.
    EXPECT_EQ(result.names, std::vector<std::string>{c.name});
    EXPECT_EQ(result.cards, c.cards);
}

const Cards kTwoCards = {{"A", "B"}, {"C", "D"}};

// The first four cases must give identical cards, so only the line ends differ. In "N\rA" the unit
// after the CR has to be looked at, yet kept when it is not an LF, or the word would lose its "A".
INSTANTIATE_TEST_SUITE_P(
    LineEnds, Walking,
    ::testing::Values(WalkCase{"CrLf", "N\r\nA\tB\r\nC\tD\r\n", "N", kTwoCards},
                      WalkCase{"LfOnly", "N\nA\tB\nC\tD\n", "N", kTwoCards},
                      WalkCase{"CrOnlyKeepsTheNextLetter", "N\rA\tB\rC\tD\r", "N", kTwoCards},
                      WalkCase{"Mixed", "N\rA\tB\nC\tD\r\n", "N", kTwoCards},
                      // After a CR only an LF is passed over: a second CR starts a word.
                      WalkCase{"CrCr", "N\r\rA\tB", "N", {{"\rA", "B"}}},
                      WalkCase{"LfCr", "N\n\rA\tB", "N", {{"\rA", "B"}}},
                      WalkCase{"CrLfLf", "N\r\n\nA\tB", "N", {{"\nA", "B"}}}));

// A word ends only at a TAB, so it takes in line ends on the way: "A\r\nB\tC" is one card with the
// word "A\r\nB". A translation ends only at a line end and keeps later TABs, and the name line
// does not split at a TAB at all. A line holding just a TAB is still a card, with both sides
// empty.
INSTANTIATE_TEST_SUITE_P(
    Fields, Walking,
    ::testing::Values(
        WalkCase{"LineWithoutTabRunsIntoTheNext",
                 "N\r\nA\r\nB\tC\r\nD\tE\r\n",
                 "N",
                 {{"A\r\nB", "C"}, {"D", "E"}}},
        WalkCase{"LfLineWithoutTabRunsIntoTheNext", "N\nA\nB\tC\n", "N", {{"A\nB", "C"}}},
        WalkCase{"FurtherTabsStayInTheTranslation", "N\r\nA\tB\t\tC\r\n", "N", {{"A", "B\t\tC"}}},
        WalkCase{"TabInTheName", "N\tM\r\nA\tB", "N\tM", {{"A", "B"}}},
        WalkCase{"EmptyName", "\r\nA\tB\r\n", "", {{"A", "B"}}},
        WalkCase{"TabOnlyLine", "N\r\n\t\r\nC\tD\r\n", "N", {{"", ""}, {"C", "D"}}},
        WalkCase{"NothingTrimmed", " N \r\n A \t B \r\n", " N ", {{" A ", " B "}}},
        WalkCase{
            "NoCharacterIsSpecial", "&<\"\r\n&amp;\t\\t<x>\r\n", "&<\"", {{"&amp;", "\\t<x>"}}}));

// The end of the text closes a name or translation as a line end would. Leftovers are measured in
// UTF-16 units, not bytes: \xD0\x96 is two bytes but one unit, so it is dropped. A lone TAB is
// dropped too, while "\r\n\t" is three units and becomes a card whose word is "\r\n".
INSTANTIATE_TEST_SUITE_P(
    EndOfText, Walking,
    ::testing::Values(
        WalkCase{"EndsTheName", "N", "N", {}}, WalkCase{"NameLineOnly", "N\r\n", "N", {}},
        WalkCase{"EndsTheTranslation", "N\r\nA\tB", "N", {{"A", "B"}}},
        WalkCase{"EndsAnEmptyTranslation", "N\r\nA\t", "N", {{"A", ""}}},
        WalkCase{"LastLineEndedByCr", "N\r\nA\tB\r", "N", {{"A", "B"}}},
        // One code unit after the last line end is ignored, whatever it is.
        WalkCase{"SingleUnitAfterLastCard", "N\r\nA\tB\r\nx", "N", {{"A", "B"}}},
        WalkCase{"SingleUnitAfterName", "N\r\nx", "N", {}},
        WalkCase{"SingleTabAfterName", "N\r\n\t", "N", {}},
        WalkCase{"SingleTwoByteCharacter", "N\r\nA\tB\r\n\xD0\x96", "N", {{"A", "B"}}},
        // A remainder holding a TAB is a card, even one of blanks and line ends.
        WalkCase{
            "RemainderWithTabIsACard", "N\r\nA\tB\r\n\r\n\t", "N", {{"A", "B"}, {"\r\n", ""}}}));

// Each leftover here is at least two units long, so the rule that ignores a single unit cannot be
// what lets it pass. NulPadding gives its length, 8 units of text plus 4 NULs, because a plain
// literal would end at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    BlankRemainder, Walking,
    ::testing::Values(
        WalkCase{"EmptyLines", "N\r\nA\tB\r\n\r\n\r\n", "N", {{"A", "B"}}},
        WalkCase{"EmptyLfLines", "N\nA\tB\n\n\n", "N", {{"A", "B"}}},
        WalkCase{"BlanksAndLineEnds", "N\r\nA\tB\r\n  \r\n \r", "N", {{"A", "B"}}},
        WalkCase{"CtrlZ", "N\r\nA\tB\r\n\x1A\x1A", "N", {{"A", "B"}}},
        WalkCase{"NulPadding", std::string("N\r\nA\tB\r\n\0\0\0\0", 12), "N", {{"A", "B"}}},
        WalkCase{"DeleteAndC1Controls", "N\r\nA\tB\r\n\x7F\xC2\x80\xC2\x9F", "N", {{"A", "B"}}},
        WalkCase{"AfterTheNameOnly", "N\r\n \r\n", "N", {}},
        WalkCase{"AfterAnEndedTranslation", "N\r\nA\tB\n\x1F\x01", "N", {{"A", "B"}}},
        // Every White_Space character counts as a blank, not only U+0020.
        WalkCase{"NoBreakSpaces", "N\r\nA\tB\r\n\xC2\xA0\xC2\xA0\r\n", "N", {{"A", "B"}}},
        WalkCase{"LineAndParagraphSeparators",
                 "N\r\nA\tB\r\n\xE2\x80\xA8\xE2\x80\xA9",
                 "N",
                 {{"A", "B"}}},
        WalkCase{"NextLineAndOghamSpace", "N\r\nA\tB\r\n\xC2\x85\xE1\x9A\x80", "N", {{"A", "B"}}},
        WalkCase{"GeneralPunctuationSpaces",
                 "N\r\nA\tB\r\n\xE2\x80\x80\xE2\x80\x8A\xE2\x80\xAF\xE2\x81\x9F",
                 "N",
                 {{"A", "B"}}},
        WalkCase{"IdeographicSpace", "N\r\nA\tB\r\n\xE3\x80\x80\x0B\x0C", "N", {{"A", "B"}}},
        WalkCase{"Utf16NoBreakSpaces",
                 utf16(u"N\r\nA\tB\r\n\u00A0\u3000\u2028", false),
                 "N",
                 {{"A", "B"}}}));

struct MissingTabCase {
    const char* label;
    std::string text;
    // Counted from 1 with the name line included; it is the line of the first character that is
    // not blank, not the line where the leftover begins.
    int line;
};

void PrintTo(const MissingTabCase& c, std::ostream* out) {
    *out << c.label;
}

class MissingTab : public ::testing::TestWithParam<MissingTabCase> {};

TEST_P(MissingTab, StopsNamingTheLine) {
    const MissingTabCase& c = GetParam();
    const Walk result = walk(c.text, "/d/w.txt");
    EXPECT_FALSE(result.status.ok());
    // Compares the whole message, so the path must appear exactly as passed to walk().
    EXPECT_EQ(result.status.message(), "Line " + std::to_string(c.line) +
                                           " of \"/d/w.txt\" has no TAB between the word and "
                                           "its translation");
}

INSTANTIATE_TEST_SUITE_P(
    Remainders, MissingTab,
    ::testing::Values(MissingTabCase{"CrLf", "N\r\nA\tB\r\nxy", 3},
                      MissingTabCase{"Lf", "N\nA\tB\nxy", 3},
                      MissingTabCase{"Cr", "N\rA\tB\rxy", 3},
                      MissingTabCase{"LineEndedAfterwards", "N\r\nA\tB\r\nxy\r\n", 3},
                      MissingTabCase{"RightAfterTheName", "N\r\nxy", 2},
                      MissingTabCase{"AfterEmptyLines", "N\r\nA\tB\r\n\r\n  xy\r\n", 4},
                      MissingTabCase{"CrThenCrLfAreTwoLines", "N\r\n\r\r\nxy", 4},
                      MissingTabCase{"LfThenCrAreTwoLines", "N\n\rxy", 3},
                      MissingTabCase{"CrLfIsOneLine", "N\r\n\r\nxy", 3},
                      MissingTabCase{"AfterAWordOfTwoLines", "N\r\nA\r\nB\tC\r\nxy", 4},
                      MissingTabCase{"AfterControlsOnTheLine", "N\r\n\x01 \r\n\x7Fz", 3},
                      // Characters next to the blanks that are not White_Space.
                      MissingTabCase{"ZeroWidthSpaceIsNotBlank", "N\r\n\xC2\xA0\xE2\x80\x8B", 2},
                      MissingTabCase{"ByteOrderMarkIsNotBlank", "N\r\n \xEF\xBB\xBF", 2},
                      MissingTabCase{"MongolianVowelSeparatorIsNotBlank", "N\r\n\xE1\xA0\x8E ", 2},
                      MissingTabCase{"SoftHyphenIsNotBlank", "N\r\n\xC2\xAD ", 2},
                      // Two UTF-16 code units are more than the one that may be left over.
                      MissingTabCase{"SupplementaryCharacter", "N\r\n\xF0\x9F\x98\x80", 2},
                      MissingTabCase{"Utf16BigEndian", utf16(u"N\nA\tB\n\nxy", true), 4}));

// A byte order mark alone is no content, so it gives the same error as zero bytes.
TEST(Walking, EmptyTextStops) {
    for (const std::string& bytes :
         {std::string(), kMark8, std::string("\xFF\xFE"), std::string("\xFE\xFF")}) {
        const Walk result = walk(bytes, "/d/w.txt");
        EXPECT_FALSE(result.status.ok());
        EXPECT_EQ(result.status.message(), "The word list \"/d/w.txt\" is empty");
        // No name may be reported before the stop, unlike a text that starts with a line end,
        // which has an empty name.
        EXPECT_TRUE(result.names.empty());
    }
}

}  // namespace
}  // namespace vyxtest
