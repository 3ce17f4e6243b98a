// SPDX-License-Identifier: MIT
// Bytes to text: the byte-order marks, UTF-8 without a mark, windows-1251, strict UTF-8
// under the mark, and UTF-16 with its faults.

#include <gtest/gtest.h>

#include "word_lists.h"

namespace vyxtest {
namespace {

// Feeds raw bytes to the word-list reader and checks the text that comes out, or the place where
// decoding stopped. Decoding rows are walked once and must give one name line and the expected
// cards in UTF-8, whatever the source encoding was. InvalidUtf8 rows each go through three tests:
// under a UTF-8 mark and with UTF-8 chosen they must fail with the same message, and with the
// encoding left automatic they must convert, with the same position in the report. A new invalid
// row therefore has to hold in all three.
struct DecodingCase {
    const char* label;
    std::string bytes;
    std::string name;
    Cards cards;
};

// GoogleTest finds this through the namespace of the type, so it has to stay beside the struct.
// Without it a failing row would be shown as a dump of the object's bytes.
void PrintTo(const DecodingCase& c, std::ostream* out) {
    *out << c.label;
}

class Decoding : public ::testing::TestWithParam<DecodingCase> {};

TEST_P(Decoding, GivesTheTextAsUtf8) {
    const DecodingCase& c = GetParam();
    // Comes before the walk because the rows without a mark that are not UTF-8 spell their
    // expected text as windows-1251, while the ANSI code page is a property of the platform.
    VYX_SKIP_UNLESS_READ_AS_WINDOWS1251(c.bytes);
    const Walk result = walk(c.bytes);
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    // Comparing whole vectors also checks that the name line is reported exactly once, even when
    // no cards follow.
    EXPECT_EQ(result.names, std::vector<std::string>{c.name});
    EXPECT_EQ(result.cards, c.cards);
}

const std::u16string kSampleUtf16 = u"ИМЯ КАРТОТЕКИ\r\nСЛОВО\tПЕРЕВОД\r\n";
const Cards kSampleCards = {{"СЛОВО", "ПЕРЕВОД"}};

// Unpaired surrogates and a surrogate pair, as UTF-16 code units.
const std::u16string kSurrogates = {u'N',  0xD800, u'\r', u'\n',  0xDC00, u'\t',  0xDE00, 0xD83D,
                                    u'\r', u'\n',  u'A',  0xD800, 0xD83D, 0xDE00, u'\t',  0xD83D};

// Some literals are split before "A" because a hex escape takes in every hex digit that follows,
// so "\xBBA" would be read as one escape. In CutMarkIsWindows1251 the two bytes left of the mark
// become п and », which are D0 BF and C2 BB in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Marks, Decoding,
    ::testing::Values(
        DecodingCase{"Utf8Mark", kMark8 + "ИМЯ КАРТОТЕКИ\r\nСЛОВО\tПЕРЕВОД\r\n", "ИМЯ КАРТОТЕКИ",
                     kSampleCards},
        DecodingCase{"Utf16LittleEndian", utf16(kSampleUtf16, false), "ИМЯ КАРТОТЕКИ",
                     kSampleCards},
        DecodingCase{"Utf16BigEndian", utf16(kSampleUtf16, true), "ИМЯ КАРТОТЕКИ", kSampleCards},
        // Only the first mark is taken off; a second one is text (U+FEFF).
        DecodingCase{"Utf8SecondMarkIsText", kMark8 + kMark8 + "N", kMark8 + "N", {}},
        DecodingCase{"Utf16SecondMarkIsText", utf16(u"\uFEFFN", false), kMark8 + "N", {}},
        // EF BB without BF is no mark: invalid UTF-8, so windows-1251.
        DecodingCase{"CutMarkIsWindows1251",
                     "\xEF\xBB"
                     "A",
                     "\xD0\xBF\xC2\xBB"
                     "A",
                     {}}));

// The choice between UTF-8 and windows-1251 is made for the whole input. In
// OneInvalidByteDecidesAll, D0 AF alone would be the letter Я, but the FF in the card makes both
// of its occurrences Р and Ї, and the FF itself я. SupplementaryUtf8 also shows that a TAB in the
// name line is kept as text and starts no card.
INSTANTIATE_TEST_SUITE_P(
    NoMark, Decoding,
    ::testing::Values(
        DecodingCase{"ValidUtf8", "ИМЯ КАРТОТЕКИ\r\nСЛОВО\tПЕРЕВОД\r\n", "ИМЯ КАРТОТЕКИ",
                     kSampleCards},
        DecodingCase{"Windows1251",
                     "\xC8\xCC\xDF \xCA\xC0\xD0\xD2\xCE\xD2\xC5\xCA\xC8\r\n"
                     "\xD1\xCB\xCE\xC2\xCE\t\xCF\xC5\xD0\xC5\xC2\xCE\xC4\r\n",
                     "ИМЯ КАРТОТЕКИ", kSampleCards},
        DecodingCase{"Windows1251Byte98", "N\x98\r\n\x88\t\xB9", "N\xC2\x98", {{"€", "№"}}},
        // One byte that is not UTF-8 makes every byte windows-1251, the valid UTF-8 too.
        DecodingCase{"OneInvalidByteDecidesAll",
                     "\xD0\xAF\r\n\xD0\xAF\t\xFF",
                     "\xD0\xA0\xD0\x87",
                     {{"\xD0\xA0\xD0\x87", "я"}}},
        DecodingCase{"OverlongIsNotUtf8", "\xC0\xAF", "АЇ", {}},
        DecodingCase{"EncodedSurrogateIsNotUtf8", "\xED\xA0\x80", "н\xC2\xA0Ђ", {}},
        DecodingCase{"AboveMaximumIsNotUtf8", "\xF4\x90\x80\x80", "фђЂЂ", {}},
        DecodingCase{"TruncatedLastSequenceIsNotUtf8", "N\xD0", "NР", {}},
        DecodingCase{"StrayContinuationIsNotUtf8", "\x80N", "ЂN", {}},
        DecodingCase{"SupplementaryUtf8", "\xF0\x9F\x98\x80\t", "\xF0\x9F\x98\x80\t", {}}));

// In kSurrogates, DE00 before D83D is the wrong order, so it gives two replacements. D800 before
// D83D is replaced alone, and D83D still pairs with the DE00 after it: 0x10000 + (0x3D << 10) +
// 0x200 = 0x1F600. An odd last byte becomes one U+FFFD and is not an error. NulPassesThrough
// appends its NUL separately because building a string from a literal stops at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Utf16, Decoding,
    ::testing::Values(
        // Unpaired high and low surrogates become U+FFFD; a pair is one character.
        DecodingCase{"UnpairedLittleEndian",
                     utf16(kSurrogates, false),
                     "N" + kReplacement,
                     {{kReplacement, kReplacement + kReplacement},
                      {"A" + kReplacement + "\xF0\x9F\x98\x80", kReplacement}}},
        DecodingCase{"UnpairedBigEndian",
                     utf16(kSurrogates, true),
                     "N" + kReplacement,
                     {{kReplacement, kReplacement + kReplacement},
                      {"A" + kReplacement + "\xF0\x9F\x98\x80", kReplacement}}},
        DecodingCase{"OddFinalByteLittleEndian",
                     utf16(u"N\r\nA\t", false) + "B",
                     "N",
                     {{"A", kReplacement}}},
        DecodingCase{
            "OddFinalByteBigEndian", utf16(u"N\r\nA\t", true) + "B", "N", {{"A", kReplacement}}},
        DecodingCase{"OddByteAlone",
                     "\xFF\xFE"
                     "A",
                     kReplacement,
                     {}},
        DecodingCase{"SupplementaryBigEndian",
                     utf16(u"N\n\U0001F600\t\U0010FFFF", true),
                     "N",
                     {{"\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF"}}},
        DecodingCase{"NulPassesThrough",
                     utf16(std::u16string(u"N\r\nA\t") + u'\0', false),
                     "N",
                     {{"A", std::string(1, '\0')}}}));

// A plain TEST, so it runs once and not for each row. The bytes hold no TAB, CR or LF and so form
// one name line, and the first of them, 0x80, cannot begin a UTF-8 sequence, which rules UTF-8
// out.
TEST(Decoding, EveryWindows1251ByteHasItsCharacter) {
    std::string bytes;
    std::string expected;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        bytes += static_cast<char>(byte);
        // The expected text is built from the test's own table, in which byte 0x80 is entry 0.
        appendUtf8(expected, kWindows1251High[byte - 0x80]);
    }
    VYX_SKIP_UNLESS_READ_AS_WINDOWS1251(bytes);
    const Walk result = walk(bytes);
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_EQ(result.names, std::vector<std::string>{expected});
}

TEST(Decoding, SupplementaryCharactersUnderUtf8MarkPassThrough) {
    // Includes both ends of the supplementary range: F0 90 80 80 is U+10000 and F4 8F BF BF is
    // U+10FFFF.
    const Walk result = walk(kMark8 + "\xF0\x9F\x98\x80\r\n\xF0\x90\x80\x80\t\xF4\x8F\xBF\xBF");
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_EQ(result.names, std::vector<std::string>{"\xF0\x9F\x98\x80"});
    EXPECT_EQ(result.cards, (Cards{{"\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF"}}));
}

// The position is that of the first byte of the bad sequence, not of the byte that gives it away:
// in "A\xE0\x80\xAF" the 80 is what E0 does not allow, yet the expected byte is 2, where E0
// stands.
struct InvalidUtf8Case {
    const char* label;
    std::string afterMark;
    int line;  // from 1, the name line being line 1
    int byte;  // of that line, from 1; the mark is not counted
};

void PrintTo(const InvalidUtf8Case& c, std::ostream* out) {
    *out << c.label;
}

// The rows come from two instantiations, Forms and Lines, and every TEST_P of this fixture runs
// for both sets.
class InvalidUtf8 : public ::testing::TestWithParam<InvalidUtf8Case> {};

// Holds the exact wording for both strict tests, so a change to the message is made here once.
std::string invalidUtf8Message(const std::string& name, int line, int byte) {
    return "\"" + name + "\" is not valid UTF-8 (line " + std::to_string(line) + ", byte " +
           std::to_string(byte) + ")";
}

TEST_P(InvalidUtf8, StopsWithTheLineAndByteOfTheBadSequence) {
    const InvalidUtf8Case& c = GetParam();
    Recorder recorder;
    const ExactBytes bytes(kMark8 + c.afterMark);
    vyx::Status status = vyx::readWordList(bytes.view(), recorder);
    // The reader is given bytes and no file name, so the path has to be put into the status before
    // its message is compared.
    status.orPath("/tmp/w.txt");
    EXPECT_FALSE(status.ok());
    // Bad input has to stay distinct from a cancelled read, which is also not ok.
    EXPECT_FALSE(status.cancelled());
    EXPECT_EQ(status.message(), invalidUtf8Message("/tmp/w.txt", c.line, c.byte));
}

// The same bytes without a mark, with UTF-8 chosen: the same message.
TEST_P(InvalidUtf8, ChosenUtf8WithoutMarkIsAsStrict) {
    const InvalidUtf8Case& c = GetParam();
    vyx::ConversionOptions options;
    // An explicit choice turns off the fallback to the ANSI code page, so a bad sequence is an
    // error even without a mark.
    options.encoding = vyx::TextEncoding::Utf8;
    std::string document;
    const ExactBytes bytes(c.afterMark);
    vyx::ConversionResult result = vyx::convertBytes(bytes.view(), options, document);
    result.status.orPath("u.txt");
    EXPECT_EQ(result.status.message(), invalidUtf8Message("u.txt", c.line, c.byte));
    // A failure leaves no partial output, even when good text came first, as the complete name
    // line does in OverlongTwoBytes.
    EXPECT_EQ(document, "");
}

// Without a mark and with the encoding left automatic, the same bytes (and a TAB, so that
// the last line is a card) make the list windows-1251, and the report says where the UTF-8
// broke.
TEST_P(InvalidUtf8, AutomaticWithoutMarkReportsWhereUtf8Broke) {
    const InvalidUtf8Case& c = GetParam();
    // The added TAB does not move the expected position. In "N\xD0" the cut-off sequence is now
    // followed by a TAB, which is no continuation byte, so the break is still at byte 2.
    const Converted converted = convert(c.afterMark + "\t");
    ASSERT_TRUE(converted.result.status.ok()) << converted.result.status.message();
    const vyx::ConversionReport& report = converted.result.report;
    EXPECT_TRUE(report.readAsAnsiCodePage);
    EXPECT_EQ(report.invalidUtf8Line, static_cast<std::uint64_t>(c.line));
    EXPECT_EQ(report.invalidUtf8Byte, static_cast<std::uint64_t>(c.byte));
    // Asked of the platform and not written out, so the test also holds where the ANSI code page
    // is another one. No decoded text is compared here, so no skip is needed.
    EXPECT_EQ(report.ansiCodePageName, vyx::platform::ansiCodePageName());
}

// Whether the list looked like UTF-8 before it broke: only characters of more than one byte
// say so; ASCII says nothing either way.
TEST(InvalidUtf8Report, TellsWhetherUtf8CameBeforeTheBreak) {
    // In the third row CF could lead a two-byte sequence, but F1 does not continue it, so the
    // break is at the first byte and nothing valid came before. In the last row C3 A9 is complete,
    // and the TAB added below cuts off the second C3.
    const struct {
        const char* wordList;
        bool validUtf8BeforeInvalid;
    } rows[] = {
        {"\xD0\x98\xD0\xBC\xD1\x8F\r\nok \xE4\xE0\tyes", true},  // Имя, then windows-1251
        {"N\r\n\xF0\x9F\x98\x80\ta\r\n\xFF\tb", true},           // an emoji, then a bad byte
        {"\xCF\xF1\tdog", false},                                // windows-1251 from the start
        {"Name\r\nplain\tascii\r\n\xE4\xE0\tyes", false},        // ASCII, then windows-1251
        {"\xC3\xA9\xC3", true},                                  // é, then a cut-off sequence
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.wordList);
        const Converted converted = convert(std::string(row.wordList) + "\t");
        ASSERT_TRUE(converted.result.status.ok()) << converted.result.status.message();
        EXPECT_TRUE(converted.result.report.readAsAnsiCodePage);
        EXPECT_EQ(converted.result.report.validUtf8BeforeInvalid, row.validUtf8BeforeInvalid);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, InvalidUtf8,
    ::testing::Values(InvalidUtf8Case{"StrayContinuationRightAfterMark", "\x80", 1, 1},
                      InvalidUtf8Case{"StrayContinuationAfterCharacter", "\xD0\x98\x98", 1, 3},
                      InvalidUtf8Case{"OverlongTwoBytes", "N\r\n\xC0\xAF", 2, 1},
                      InvalidUtf8Case{"OverlongC1", "AB\xC1\xBF", 1, 3},
                      InvalidUtf8Case{"OverlongThreeBytes", "A\xE0\x80\xAF", 1, 2},
                      InvalidUtf8Case{"OverlongFourBytes", "A\xF0\x80\x80\xAF", 1, 2},
                      InvalidUtf8Case{"HighSurrogate", "N\r\nA\t\xED\xA0\x80", 2, 3},
                      InvalidUtf8Case{"LowSurrogate", "\xED\xBF\xBF", 1, 1},
                      InvalidUtf8Case{"AboveMaximum", "AB\xF4\x90\x80\x80", 1, 3},
                      InvalidUtf8Case{"LeadF5", "\xF5\x80\x80\x80", 1, 1},
                      InvalidUtf8Case{"ByteFF", "ok\xFF", 1, 3},
                      InvalidUtf8Case{"LeadWithoutContinuation",
                                      "\xD0"
                                      "A",
                                      1, 1},
                      InvalidUtf8Case{"TruncatedLastTwoBytes", "N\xD0", 1, 2},
                      InvalidUtf8Case{"TruncatedLastThreeBytes", "N\r\nA\t\xE2\x82", 2, 3},
                      InvalidUtf8Case{"TruncatedLastFourBytes", "N\xF0\x9F\x98", 1, 2},
                      InvalidUtf8Case{"AfterMaximumCharacter", "\xF4\x8F\xBF\xBF\xF4\x90\x80\x80",
                                      1, 5},
                      InvalidUtf8Case{"FirstOfSeveral", "ab\xC0\xAF\xFF", 1, 3}));

// Bytes count within the line, whatever the characters; every kind of line end counts.
INSTANTIATE_TEST_SUITE_P(
    Lines, InvalidUtf8,
    ::testing::Values(InvalidUtf8Case{"AfterCharactersOfTwoBytes", "N\r\nЖЖ\t\xFF", 2, 6},
                      InvalidUtf8Case{"LoneCrEndsALine", "N\rA\r\n\xFF", 3, 1},
                      InvalidUtf8Case{"LoneLfEndsALine", "N\nAB\n\nxy\xC0", 4, 3},
                      InvalidUtf8Case{"CrCrAreTwoLines", "N\r\r\xFF", 3, 1},
                      InvalidUtf8Case{"LfCrAreTwoLines", "N\n\r\xFF", 3, 1},
                      InvalidUtf8Case{"CrLfIsOneLine", "N\r\nA\tB\r\nC\t\xFF", 3, 3}));

}  // namespace
}  // namespace vyxtest
