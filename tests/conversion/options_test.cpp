// SPDX-License-Identifier: MIT
// Word lists without a mark read in a chosen encoding, the system's multi-byte ANSI code
// page, and what the report of a successful run tells.

#include <gtest/gtest.h>

#include "card_file_reader.h"
#include "decode/ansi_code_page.h"
#include "decode/text_decoder.h"
#include "word_lists.h"

namespace vyxtest {
namespace {

using vyx::TextEncoding;

// Converts in memory with the default options except for the encoding, which is what a list
// without a mark is then read in. Bytes in memory have no path, so the status is given "w.txt"
// afterwards; the messages that name the list depend on this, as EmptyTextStaysEmpty shows.
Converted convertAs(std::string_view bytes, TextEncoding encoding) {
    vyx::ConversionOptions options;
    options.encoding = encoding;
    const ExactBytes exact(bytes);
    Converted converted;
    converted.result = vyx::convertBytes(exact.view(), options, converted.document);
    converted.result.status.orPath("w.txt");
    return converted;
}

// UTF-16 code units as bytes, without a mark.
std::string utf16NoMark(const std::u16string& units, bool bigEndian) {
    // The mark is the first code unit that utf16() writes, two bytes in either byte order, so
    // dropping two bytes leaves the text alone.
    return utf16(units, bigEndian).substr(2);
}

// "ИМЯ", then the card "СЛОВО" and "ПЕРЕВОД", one byte a letter. The bytes are not valid UTF-8: C8
// opens a two-byte character, and CC cannot continue it.
const std::string kWindows1251Sample =
    "\xC8\xCC\xDF\r\n\xD1\xCB\xCE\xC2\xCE\t\xCF\xC5\xD0\xC5\xC2\xCE\xC4\r\n";

// The list's raw bytes and the encoding chosen for them, then the name and cards expected from
// them, which are in UTF-8 whatever the encoding of the input.
struct ChosenCase {
    const char* label;
    std::string bytes;
    TextEncoding encoding;
    std::string name;
    Cards sides;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChosenCase. Without it a failure would show the parameter's contents instead of its label.
void PrintTo(const ChosenCase& c, std::ostream* out) {
    *out << c.label;
}

class ChosenEncoding : public ::testing::TestWithParam<ChosenCase> {};

// Compares the whole document, so a stray mark or a wrong line end would fail it as well as a
// wrong letter. The ANSI flag stays false even for Windows1251: it reports the system's page being
// used for text that is not UTF-8, not a page the caller asked for.
TEST_P(ChosenEncoding, DecodesAListWithoutAMark) {
    const ChosenCase& c = GetParam();
    const Converted converted = convertAs(c.bytes, c.encoding);
    ASSERT_TRUE(converted.result.status.ok()) << converted.result.status.message();
    EXPECT_EQ(converted.document, cardDocument(c.name, c.sides));
    EXPECT_FALSE(converted.result.report.readAsAnsiCodePage);
}

// U+1F600 takes two UTF-16 code units, so the first two cases also check that a surrogate pair
// becomes one character. In Utf16OddFinalByte the "B" is half a code unit after 8 whole bytes, and
// is read as one U+FFFD. In Windows1251OverValidUtf8 the bytes D0 AF, "Я" in UTF-8, are two
// letters in the code page, U+0420 and U+0407, hence the four bytes expected.
INSTANTIATE_TEST_SUITE_P(
    Encodings, ChosenEncoding,
    ::testing::Values(ChosenCase{"Utf16LittleEndian",
                                 utf16NoMark(u"ИМЯ\r\nA\tЖ\U0001F600", false),
                                 TextEncoding::Utf16LittleEndian,
                                 "ИМЯ",
                                 {{"A", "Ж\U0001F600"}}},
                      ChosenCase{"Utf16BigEndian",
                                 utf16NoMark(u"ИМЯ\r\nA\tЖ\U0001F600", true),
                                 TextEncoding::Utf16BigEndian,
                                 "ИМЯ",
                                 {{"A", "Ж\U0001F600"}}},
                      ChosenCase{"Utf16OddFinalByte",
                                 utf16NoMark(u"N\nA\t", false) + "B",
                                 TextEncoding::Utf16LittleEndian,
                                 "N",
                                 {{"A", kReplacement}}},
                      ChosenCase{"Windows1251",
                                 kWindows1251Sample,
                                 TextEncoding::Windows1251,
                                 "ИМЯ",
                                 {{"СЛОВО", "ПЕРЕВОД"}}},
                      // Valid UTF-8 is read byte by byte when a code page is chosen.
                      ChosenCase{"Windows1251OverValidUtf8",
                                 "\xD0\xAF\r\nA\tB",
                                 TextEncoding::Windows1251,
                                 "\xD0\xA0\xD0\x87",
                                 {{"A", "B"}}},
                      ChosenCase{"Utf8", "ИМЯ\r\nA\tB", TextEncoding::Utf8, "ИМЯ", {{"A", "B"}}},
                      // A mark decides, whatever was chosen.
                      ChosenCase{"Utf8MarkOverWindows1251",
                                 kMark8 + "ИМЯ\r\nA\tB",
                                 TextEncoding::Windows1251,
                                 "ИМЯ",
                                 {{"A", "B"}}},
                      ChosenCase{"Utf16MarkOverUtf8",
                                 utf16(u"ИМЯ\nA\tB", true),
                                 TextEncoding::Utf8,
                                 "ИМЯ",
                                 {{"A", "B"}}},
                      ChosenCase{"Utf16MarkOverOtherOrder",
                                 utf16(u"ИМЯ\nA\tB", false),
                                 TextEncoding::Utf16BigEndian,
                                 "ИМЯ",
                                 {{"A", "B"}}}));

// An empty list is an error with the same message in each of these encodings. As a plain TEST it
// runs once, outside the parameterized suite, whose name carries the prefix "Encodings/".
TEST(ChosenEncoding, EmptyTextStaysEmpty) {
    for (const TextEncoding encoding :
         {TextEncoding::Utf8, TextEncoding::Utf16LittleEndian, TextEncoding::Windows1251}) {
        EXPECT_EQ(convertAs("", encoding).result.status.message(),
                  "The word list \"w.txt\" is empty");
    }
}

// --- A multi-byte ANSI code page ------------------------------------------------------------

// A made-up double-byte code page: a byte 81..FE leads, and with a byte 40..FE after it makes
// U+4E00 + (lead - 81) * 256 + trail; a lead without such a byte, and any other byte above
// 7F, is U+FFFD. A lead at the end of the bytes waits for the next call unless `final`.
std::size_t decodeDoubleByte(const unsigned char* bytes, std::size_t size, bool final,
                             std::string& out) {
    // Counts the bytes used up, not the characters written. It is also the result, so a caller can
    // tell which bytes to pass again.
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
        } else if (lead >= 0x81 && lead <= 0xFE) {
            // Stops before the lead without using it: for "a" and 81 the result is 1, and the
            // caller has to pass 81 again in front of the bytes that follow. With `final` set
            // nothing can follow, so the lead goes on to become U+FFFD below.
            if (i + 1 == size && !final) {
                break;
            }
            // The size is tested first, so that a final lead at the end does not read past the
            // bytes.
            if (i + 1 < size && bytes[i + 1] >= 0x40 && bytes[i + 1] <= 0xFE) {
                // For example, 82 50 gives 4E00 + 100 + 50 = U+4F50. The highest pair, FE FE,
                // gives U+CBFE, still below the surrogates, so each pair makes a character that
                // UTF-8 can hold.
                appendUtf8(out, 0x4E00 + (lead - 0x81) * 256 + bytes[i + 1]);
                i += 2;
            } else {
                // Only the lead is used up; the byte after it is read again on its own. So 81 0A
                // gives U+FFFD and a line feed, and a broken character does not swallow a line
                // end.
                out += kReplacement;
                ++i;
            }
        } else {
            // Only 80 and FF come here: neither is ASCII nor a lead.
            out += kReplacement;
            ++i;
        }
    }
    // Equal to `size`, or one less when a lead is left waiting.
    return i;
}

// Puts the made-up code page in place of the system's for the length of one test. The setting is
// shared by the whole process and holds a pointer into the fixture, so TearDown has to clear it
// before codePage_ is destroyed; GoogleTest runs TearDown even after a failed ASSERT.
class MultiByteCodePage : public ::testing::Test {
protected:
    void SetUp() override {
        codePage_.decodeMultiByte = decodeDoubleByte;
        codePage_.name = "test-dbcs";
        vyx::setAnsiCodePageForTesting(&codePage_);
    }
    void TearDown() override { vyx::setAnsiCodePageForTesting(nullptr); }

    vyx::AnsiCodePage codePage_;
};

// Converts the same text by two routes: as double-byte input read in pieces, and decoded
// beforehand in a single call, then passed as UTF-8 with a mark. The second never splits a
// character, so a difference between the documents points to the joining of pieces.
TEST_F(MultiByteCodePage, DecodesCharactersSplitBetweenReadsWhole) {
    // Lines of odd lengths, so that the double-byte characters fall across every boundary of
    // the pieces read.
    std::string bytes = "\x81\x41 name\r\n";
    // A line takes i % 7 letters, 5 bytes for the two characters and the TAB, and 1 or 2 for its
    // end: 7 bytes for i = 0, and about 1.1 MB in all.
    for (int i = 0; i < 120000; ++i) {
        bytes += std::string(static_cast<std::size_t>(i % 7), 'a') + "\x82\x50\t\x83\x60";
        bytes += i % 3 == 0 ? "\r\n" : "\n";
    }
    bytes += "x\t\xFE";  // a lead at the very end
    std::string text;
    // `final` is true, so the lone FE becomes U+FFFD here, as it must at the end of the list read
    // in pieces.
    decodeDoubleByte(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), true,
                     text);

    ProgressLog log;
    const Converted converted = convert(bytes, vyx::SideOrder::Normal, &log);
    ASSERT_TRUE(converted.result.status.ok()) << converted.result.status.message();
    const Converted expected = convert(kMark8 + text);
    ASSERT_TRUE(expected.result.status.ok()) << expected.result.status.message();
    // Compared inside EXPECT_TRUE, so that a failure does not print two documents of this size.
    EXPECT_TRUE(converted.document == expected.document) << "documents differ";
    const vyx::ConversionReport& report = converted.result.report;
    EXPECT_TRUE(report.readAsAnsiCodePage);
    EXPECT_EQ(report.ansiCodePageName, "test-dbcs");
    EXPECT_EQ(report.invalidUtf8Line, 1u);
    EXPECT_EQ(report.invalidUtf8Byte, 1u);
    // The loop's 120000 cards and the one whose translation is the lone lead.
    EXPECT_EQ(report.cardCount, 120001u);
    ASSERT_FALSE(log.events.empty());
    // Progress is measured in bytes of the input, not in characters or in the size of the decoded
    // text.
    EXPECT_EQ(log.events.front(), "max " + std::to_string(bytes.size()));
}

// The page would accept these bytes too: D0 98, the "И", would be the single character U+9D98. The
// document therefore shows that valid UTF-8 is tried before the code page.
TEST_F(MultiByteCodePage, ValidUtf8StaysUtf8) {
    const Converted converted = convert("ИМЯ\r\nA\tB");
    ASSERT_TRUE(converted.result.status.ok());
    EXPECT_EQ(converted.document, cardDocument("ИМЯ", {{"A", "B"}}));
    EXPECT_FALSE(converted.result.report.readAsAnsiCodePage);
    EXPECT_EQ(converted.result.report.ansiCodePageName, "");
}

// --- The report -----------------------------------------------------------------------------

struct ReportCase {
    const char* label;
    std::string bytes;
    std::uint64_t cards;
    std::uint64_t linesWithoutTab;
    // Counted from 1 with the name's line as the first; 0 when there is none.
    std::uint64_t firstLineWithoutTab;
};

void PrintTo(const ReportCase& c, std::ostream* out) {
    *out << c.label;
}

class Report : public ::testing::TestWithParam<ReportCase> {};

// Both routes use the plain reading, so the report must not depend on whether the bytes come from
// memory or from a file.
TEST_P(Report, CountsLinesWithoutTabInMemoryAndFromAFile) {
    const ReportCase& c = GetParam();
    const Converted converted = convert(c.bytes);
    ASSERT_TRUE(converted.result.status.ok()) << converted.result.status.message();

    const ScratchDirectory dir;
    writeFile(dir / "w.txt", c.bytes);
    const vyx::ConversionResult fromFile = vyx::convertFile(dir / "w.txt", vyx::plainReading());
    ASSERT_TRUE(fromFile.status.ok()) << fromFile.status.message();

    for (const vyx::ConversionReport& report : {converted.result.report, fromFile.report}) {
        EXPECT_EQ(report.cardCount, c.cards);
        EXPECT_EQ(report.linesWithoutTab, c.linesWithoutTab);
        EXPECT_EQ(report.firstLineWithoutTab, c.firstLineWithoutTab);
        EXPECT_FALSE(report.readAsAnsiCodePage);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Report,
    ::testing::Values(ReportCase{"EveryLineHasATab", "N\r\nA\tB\r\nC\tD\r\n", 2, 0, 0},
                      ReportCase{"OneLine", "N\r\nA\tB\r\nC\r\nD\tE\r\nF\tG", 3, 1, 3},
                      ReportCase{"BlankLineBetweenCards", "N\nA\tB\n\nC\tD\n", 2, 1, 3},
                      ReportCase{"SeveralInOneWord", "N\r\nA\r\nB\rC\nD\tE", 1, 3, 2},
                      ReportCase{"InTwoWords", "N\r\nA\tB\r\nC\r\nD\tE\r\nF\nG\nH\tI", 3, 3, 3},
                      ReportCase{"EndedByCrBeforeTheTab", "N\r\nA\r\tB", 1, 1, 2},
                      // A blank remainder is let go, and is no line that runs on.
                      ReportCase{"BlankRemainder", "N\r\nA\tB\r\n \r\n\r\n", 1, 0, 0},
                      ReportCase{"TabInTranslationOnly", "N\r\nA\tB\tC\r\n", 1, 0, 0}));

// A spreadsheet's empty row, saved as its TABs alone: by default no card but a line passed
// over as a blank one is; the plain format keeps its card of empty sides, as it always did.
TEST(Report, ASpreadsheetsEmptyRowsArePassedOverByDefault) {
    const std::string list = "Words\r\ncat\tкошка\r\n\t\r\n \t \t\r\ndog\tсобака\r\n";
    const Converted automatic =
        convert(list, vyx::SideOrder::Normal, nullptr, "w.txt", vyx::ListFormat::Automatic);
    ASSERT_TRUE(automatic.result.status.ok()) << automatic.result.status.message();
    EXPECT_EQ(readCardFile(automatic.document).cards, (Cards{{"cat", "кошка"}, {"dog", "собака"}}));
    EXPECT_EQ(automatic.result.report.blankLinesSkipped, 2u);
    EXPECT_EQ(automatic.result.report.firstBlankLineSkipped, 3u);

    const Converted plain = convert(list);
    ASSERT_TRUE(plain.result.status.ok()) << plain.result.status.message();
    // The two cards with words and one for each row of TABs.
    EXPECT_EQ(plain.result.report.cardCount, 4u);
}

TEST(Report, ValidUtf8IsNotReadAsTheAnsiCodePage) {
    for (const std::string& bytes : {std::string("ИМЯ\r\nA\tB"), kMark8 + "N", std::string("N")}) {
        const Converted converted = convert(bytes);
        ASSERT_TRUE(converted.result.status.ok()) << converted.result.status.message();
        EXPECT_FALSE(converted.result.report.readAsAnsiCodePage);
        EXPECT_EQ(converted.result.report.invalidUtf8Line, 0u);
        EXPECT_EQ(converted.result.report.ansiCodePageName, "");
    }
}

TEST(Report, FileReadAsTheAnsiCodePageSaysWhere) {
    const ScratchDirectory dir;
    writeFile(dir / "m.txt", "ИМЯ\r\nСЛОВО\tПЕРЕВОД\r\nA\tB \xCF\xC5\xD0\r\n");
    // The plain format's reading: the whole list in the code page (by default its letters
    // choose, and lines that are UTF-8 stay so).
    const vyx::ConversionResult result = vyx::convertFile(dir / "m.txt", vyx::plainReading());
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_TRUE(result.report.readAsAnsiCodePage);
    // The first two lines are valid UTF-8, Cyrillic included. On the third, "A", TAB, "B" and a
    // space take four bytes, so CF is the fifth; C5 after it cannot continue a character.
    EXPECT_EQ(result.report.invalidUtf8Line, 3u);
    EXPECT_EQ(result.report.invalidUtf8Byte, 5u);
    // No page is set for testing here, so the name expected is asked of the platform and not
    // written out, since it differs between systems.
    EXPECT_EQ(result.report.ansiCodePageName, vyx::platform::ansiCodePageName());
}

}  // namespace
}  // namespace vyxtest
