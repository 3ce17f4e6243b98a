// SPDX-License-Identifier: MIT
// What a run tells its progress observer, and cancelling a run.

#include <gtest/gtest.h>

#include "word_lists.h"

namespace vyxtest {
namespace {

using Events = std::vector<std::string>;

struct ProgressCase {
    const char* label;
    std::string wordList;
    Events events;
    vyx::TextEncoding encoding = vyx::TextEncoding::Automatic;
};

void PrintTo(const ProgressCase& c, std::ostream* out) {
    *out << c.label;
}

class Progress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(Progress, ReportsMaximumPositionsAndZeroAtTheEnd) {
    // Text that is not UTF-8 counts a unit a byte in any single-byte code page.
    if (vyx::platform::ansiCodePageHighHalf() == nullptr &&
        GetParam().encoding == vyx::TextEncoding::Automatic &&
        readInAnotherCodePage(GetParam().wordList)) {
        GTEST_SKIP() << "read in the system's multi-byte code page, "
                     << vyx::platform::ansiCodePageName();
    }
    ProgressLog log;
    const ExactBytes exact(GetParam().wordList);
    vyx::ConversionOptions options;
    options.encoding = GetParam().encoding;
    std::string document;
    const vyx::ConversionResult result = vyx::convertBytes(exact.view(), options, document, &log);
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_EQ(log.events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Progress,
    ::testing::Values(
        // N \r \n | A \t B \r \n | C \t D \r \n: 13 bytes.
        ProgressCase{"CrLf", "N\r\nA\tB\r\nC\tD\r\n", {"max 13", "pos 9", "pos 14", "pos 0"}},
        ProgressCase{"CrOnlyLastLineOpen", "N\rA\tB\rC\tD", {"max 9", "pos 7", "pos 10", "pos 0"}},
        // The word runs over a line end; the blank remainder after the card is ignored.
        ProgressCase{"WordOverTwoLines", "N\nA\r\nB\tC\n\r\n", {"max 11", "pos 10", "pos 0"}},
        // Bytes of the file, the mark among them, whatever the characters they make.
        ProgressCase{
            "Utf8Mark", kMark8 + "И\r\n\xF0\x9F\x98\x80\tя\r\n", {"max 16", "pos 17", "pos 0"}},
        // The single unit left after the last card ("x") is not read.
        ProgressCase{"Utf16File", utf16(u"Имя\r\nA\tB\r\nx", true), {"max 24", "pos 23", "pos 0"}},
        ProgressCase{"NameOnly", "N\r\n", {"max 3", "pos 0"}},
        ProgressCase{
            "Utf16LittleEndian", utf16(u"Имя\r\nA\tB\r\nx", false), {"max 24", "pos 23", "pos 0"}},
        // An odd final byte becomes U+FFFD, read with the last card.
        ProgressCase{
            "Utf16OddFinalByte", utf16(u"N\r\nA\tB", false) + "x", {"max 15", "pos 16", "pos 0"}},
        ProgressCase{"Utf16Chosen",
                     utf16(u"Имя\r\nA\t\U0001F600\r\n", false).substr(2),
                     {"max 22", "pos 23", "pos 0"},
                     vyx::TextEncoding::Utf16LittleEndian},
        ProgressCase{"Windows1251", "\xC8\xEC\xFF\r\nA\t\xC1\r\n", {"max 10", "pos 11", "pos 0"}},
        ProgressCase{"Utf8BrokenLate",
                     "\xD0\x98\xD0\xBC\xD1\x8F\r\nA\t\xC1\r\n",
                     {"max 13", "pos 14", "pos 0"}},
        ProgressCase{"ChosenCodePage",
                     "\xE9\xCD\xD1\r\nA\t\xC2\r\n",
                     {"max 10", "pos 11", "pos 0"},
                     vyx::TextEncoding::Koi8R}));

TEST(Progress, FailedRunDoesNotReturnToZero) {
    for (const std::string& wordList :
         {std::string("N\r\nA\tB\r\nxy"), kMark8 + "N\r\nA\tB\r\n\xFF", std::string()}) {
        ProgressLog log;
        const Converted converted = convert(wordList, vyx::SideOrder::Normal, &log);
        EXPECT_FALSE(converted.result.status.ok());
        EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "pos 0"), 0);
    }
}

TEST(Progress, FileRunReportsTheSame) {
    const ScratchDirectory dir;
    writeFile(dir / "w.txt", "N\r\nA\tB\r\nC\tD\r\n");
    ProgressLog log;
    const vyx::ConversionResult result =
        vyx::convertFile(dir / "w.txt", vyx::SideOrder::Normal, &log);
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_EQ(log.events, (Events{"max 13", "pos 9", "pos 14", "pos 0"}));
    EXPECT_EQ(result.report.byteCount, 13u);
    EXPECT_EQ(result.report.cardCount, 2u);
}

class Cancelling : public ::testing::TestWithParam<int> {};

TEST_P(Cancelling, StopsWithNothingWritten) {
    ProgressLog log(GetParam());
    std::string document = "kept";
    const ExactBytes bytes("N\r\nA\tB\r\nC\tD\r\nE\tF\r\n");
    const vyx::ConversionResult result =
        vyx::convertBytes(bytes.view(), vyx::SideOrder::Normal, document, &log);
    EXPECT_TRUE(result.status.cancelled());
    EXPECT_FALSE(result.status.ok());
    EXPECT_EQ(document, "kept");
    EXPECT_EQ(log.questions, GetParam());
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "pos 0"), 0);
}

INSTANTIATE_TEST_SUITE_P(OnQuestion, Cancelling, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace vyxtest
