// SPDX-License-Identifier: MIT
// The lines that warnings and errors name, counted by the walk as it reads: the first line
// without a TAB, the first blank line passed over and a line without a TAB at the end, over
// every kind of line end and words that run across lines; and the list read once for them, not
// a second time from its start to find the line.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "failing_streams.h"
#include "interfaces/output_sink.h"
#include "run.h"
#include "walk/read_word_list.h"
#include "word_lists.h"

namespace vyxtest {
namespace {

// About 4 MB of cards, `lineEnd` after each, before and after the lines a case is about: long
// enough that reading the list again would show, beside the 64 KiB the automatic reading's
// look at its start takes.
std::string filler(std::size_t cards, const std::string& lineEnd) {
    std::string text;
    for (std::size_t i = 0; i < cards; ++i) {
        text += "слово " + std::to_string(i) + "\tword " + std::to_string(i) + lineEnd;
    }
    return text;
}

constexpr std::size_t kFillerCards = 60000;

struct LineCase {
    const char* label;
    std::string lineEnd;  // of every line
    std::string middle;   // between the two fillers, its line ends `lineEnd` after each "|"
    std::string end;      // after the second filler
    bool automatic;       // read as the default reading does (blank lines passed over)
    // The line named, counted from the middle's first line (1): of the first line without a
    // TAB, of the first blank line passed over, of a line without a TAB at the end (relative
    // to the end's first line); 0 for none.
    std::uint64_t withoutTab;
    std::uint64_t blank;
    std::uint64_t missingTabAtTheEnd;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.label;
}

std::string withLineEnds(const std::string& text, const std::string& lineEnd) {
    std::string out;
    for (const char c : text) {
        out += c == '|' ? lineEnd : std::string(1, c);
    }
    return out;
}

class LineNumbers : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineNumbers, AreCountedInOneReading) {
    const LineCase& c = GetParam();
    const std::string first = filler(kFillerCards, c.lineEnd);
    const std::string second = filler(kFillerCards, c.lineEnd);
    const std::string list = "Имя" + c.lineEnd + first + withLineEnds(c.middle, c.lineEnd) +
                             second + withLineEnds(c.end, c.lineEnd);
    const std::uint64_t middleLine = 2 + kFillerCards;
    const std::uint64_t endLine =
        middleLine + kFillerCards + std::count(c.middle.begin(), c.middle.end(), '|');

    FailingSource source(list);
    std::string document;
    vyx::StringSink sink(document);
    const vyx::ConversionResult result = vyx::convert(
        source, c.automatic ? vyx::ConversionOptions() : vyx::plainReading(), nullptr, sink);

    if (c.missingTabAtTheEnd != 0) {
        EXPECT_EQ(result.status.kind(), vyx::ErrorKind::MissingTab);
        EXPECT_EQ(result.status.line(), endLine + c.missingTabAtTheEnd - 1);
    } else {
        ASSERT_TRUE(result.status.ok()) << result.status.message();
        const vyx::ConversionReport& report = result.report;
        EXPECT_EQ(report.firstLineWithoutTab,
                  c.withoutTab == 0 ? 0 : middleLine + c.withoutTab - 1);
        EXPECT_EQ(report.firstBlankLineSkipped, c.blank == 0 ? 0 : middleLine + c.blank - 1);
    }
    // The automatic reading looks at the list's start first, then reads it from there.
    EXPECT_EQ(source.rewinds(), c.automatic ? 1 : 0);
    EXPECT_LE(source.delivered(), list.size() + list.size() / 20)
        << "read " << source.delivered() << " bytes of a list of " << list.size();
}

INSTANTIATE_TEST_SUITE_P(
    Lists, LineNumbers,
    ::testing::Values(
        LineCase{"LineWithoutTab", "\r\n", "no tab|A\tB|", "", false, 1, 0, 0},
        LineCase{"LinesWithoutTabLf", "\n", "A\tB|no tab|no tab|C\tD|", "", false, 2, 0, 0},
        LineCase{"LineWithoutTabCr", "\r", "A\tB|no tab|C\tD|", "", false, 2, 0, 0},
        LineCase{"BlankLine", "\r\n", "A\tB||C\tD|", "", true, 0, 2, 0},
        LineCase{"BlankLinesOfBlanks", "\n", "A\tB| \t |||C\tD|", "", true, 0, 2, 0},
        LineCase{"BlankLineAfterAWordOfThreeLines", "\r\n", "x|y|z\tB||C\tD|", "", true, 1, 4, 0},
        LineCase{"MissingTabAtTheEnd", "\r\n", "A\tB|", "no tab|", false, 0, 0, 1},
        LineCase{"MissingTabAtTheEndAfterBlankLines", "\n", "A\tB|", "| |\x01|no tab", false, 0, 0,
                 4},
        LineCase{"MissingTabAtTheEndAfterAWordAcrossLines", "\r", "x|y\tB|", "|no tab|", false, 1,
                 0, 2}));

}  // namespace
}  // namespace vyxtest
