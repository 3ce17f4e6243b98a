// SPDX-License-Identifier: MIT
// The run behind every conversion on devices that break: a word list whose reads, rewinds or
// state fail at each point where the run reads it (its first read, the middle of the list,
// the restart after an invalid UTF-8 sequence, the re-read that finds an error's line), and a
// card-file sink whose open or writes fail. Each fails with the device's own error, never as
// a success, and a run whose card file can no longer be written stops reading the list.

#include <gtest/gtest.h>

#include <functional>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include "failing_streams.h"
#include "run.h"
#include "walk/read_word_list.h"
#include "word_lists.h"

namespace vyxtest {
namespace {

using vyx::ErrorKind;

const std::string kSystemText = "Input/output error (from the test's device)";

// A short list with a mark.
const std::string kShort = kMark8 + "Слова\r\nслово\tперевод\r\nword\ttranslation\r\n";

// About 2 MiB with a mark: longer than the run's pieces of reading and writing (256 KiB).
const std::string& longList() {
    static const std::string list = wordList(60000);
    return list;
}

// Without a mark, valid UTF-8 for about 600 KiB, cards written meanwhile, then a line in
// windows-1251: automatic reading starts over in the code page, after finding where the UTF-8
// broke. Each read of it (the first, the one that finds the invalid sequence, the one in the
// code page) is a pass of its own.
const std::string& brokenLateList() {
    static const std::string list = [] {
        std::string text = wordList(20000).substr(kMark8.size());
        text += "\xF1\xEB\xEE\xE2\xEE\tword\r\n";  // "слово" in windows-1251
        return text;
    }();
    return list;
}

// A line without a TAB at the end, whose line the walk counts as it reads.
const std::string kMissingTab = kMark8 + "N\r\nслово\tперевод\r\nno TAB here\r\n";
// Invalid UTF-8 under the mark, whose line and byte the run finds by reading the list again.
const std::string kInvalidUnderMark = kMark8 + "N\r\nслово\tперевод\r\n\xFF\tword\r\n";
// A good list whose first card line ran on from a line without a TAB: the warning names that
// line, which the walk counts as it reads.
const std::string kRanOn = kMark8 + "N\r\nran on\r\nслово\tперевод\r\n";
// A spreadsheet's text whose stray quote lies past the look at its first 64 KiB: the run
// finds it and reads the list again with quoted cells kept to their lines. The automatic
// reading looks at the list's start first (a pass, a rewind and two states of its own, and
// one more state before it), so the reading again is pass 2, after the second rewind.
const std::string& strayQuoteLateList() {
    static const std::string list = [] {
        std::string text = kMark8 + "N\r\n\"a \"\"x\"\"\"\t\"b\"\r\n";
        while (text.size() < 70000) {
            text += "\"слово\"\t\"перевод\"\r\n";
        }
        return text + "word\t\"foo\r\ncat\tкошка\r\n";
    }();
    return list;
}
// Lists read as records, whose lines the walk counts as it reads them: a spreadsheet's text
// whose last line has no TAB, and a comma-separated list with a blank line passed over.
const std::string kRecordsMissingTab =
    kMark8 + "N\r\n\"a \"\"x\"\"\"\t\"b\"\r\n\"c\"\t\"d\"\r\n\"e\"\r\n";
const std::string kRecordsBlankLine = kMark8 + "N\r\nслово,перевод\r\n\r\nword,translation\r\n";

struct SourceCase {
    const char* label;
    const std::string& (*list)();
    std::function<void(FailingSource&)> arm;
    bool automatic = false;  // read as the default reading does, not the plain one
};

void PrintTo(const SourceCase& c, std::ostream* out) {
    *out << c.label;
}

template <const std::string& text>
const std::string& fixed() {
    return text;
}

class SourceFault : public ::testing::TestWithParam<SourceCase> {};

TEST_P(SourceFault, FailsWithTheDevicesErrorAndNotAsSuccess) {
    FailingSource source(GetParam().list(), kSystemText);
    GetParam().arm(source);
    FailingSink sink;
    ProgressLog progress;

    const vyx::ConversionResult result =
        vyx::convert(source, GetParam().automatic ? vyx::ConversionOptions() : vyx::plainReading(),
                     &progress, sink);

    EXPECT_EQ(source.error(), kSystemText) << "the fault was never reached";
    EXPECT_FALSE(result.status.ok());
    EXPECT_EQ(result.status.kind(), ErrorKind::CannotRead) << result.status.message();
    EXPECT_EQ(result.status.system(), kSystemText);
    EXPECT_EQ(result.status.path(), "") << "the caller names the word list";
    EXPECT_EQ(source.readsAfterFailure(), 0u) << "read on after the device failed";
    // No whole card document reached the sink.
    const std::string& written = sink.written();
    EXPECT_FALSE(written.size() >= kTail.size() &&
                 written.compare(written.size() - kTail.size(), kTail.size(), kTail) == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, SourceFault,
    ::testing::Values(
        SourceCase{"ReadFailsAtTheFirstRead", fixed<kShort>,
                   [](FailingSource& s) { s.failReadAfter(0); }},
        SourceCase{"ReadFailsOnTheMark", fixed<kShort>,
                   [](FailingSource& s) { s.failReadAfter(2); }},
        SourceCase{"ReadFailsMidList", longList,
                   [](FailingSource& s) { s.failReadAfter(longList().size() / 2); }},
        SourceCase{"ReadFailsAtTheLastByte", longList,
                   [](FailingSource& s) { s.failReadAfter(longList().size() - 1); }},
        SourceCase{"ReadFailsBeforeTheUtf8Breaks", brokenLateList,
                   [](FailingSource& s) { s.failReadAfter(300000); }},
        SourceCase{"ReadFailsWhereTheRestartLocatesTheInvalidSequence", brokenLateList,
                   [](FailingSource& s) { s.failReadAfter(0, 1); }},
        SourceCase{"ReadFailsMidLocatingTheInvalidSequence", brokenLateList,
                   [](FailingSource& s) { s.failReadAfter(300000, 1); }},
        SourceCase{"ReadFailsInTheCodePageAfterTheRestart", brokenLateList,
                   [](FailingSource& s) { s.failReadAfter(0, 2); }},
        SourceCase{"ReadFailsLateInTheCodePageAfterTheRestart", brokenLateList,
                   [](FailingSource& s) { s.failReadAfter(brokenLateList().size() - 3, 2); }},
        SourceCase{"ReadFailsReadingAgainForAStrayQuote", strayQuoteLateList,
                   [](FailingSource& s) { s.failReadAfter(0, 2); }, true},
        SourceCase{"ReadFailsLocatingInvalidUtf8UnderTheMark", fixed<kInvalidUnderMark>,
                   [](FailingSource& s) { s.failReadAfter(0, 1); }},
        SourceCase{"ReadFailsLateReadingAgainForAStrayQuote", strayQuoteLateList,
                   [](FailingSource& s) { s.failReadAfter(strayQuoteLateList().size() - 3, 2); },
                   true}));

INSTANTIATE_TEST_SUITE_P(
    Rewinds, SourceFault,
    ::testing::Values(SourceCase{"AtTheRestart", brokenLateList,
                                 [](FailingSource& s) { s.failRewind(1); }},
                      SourceCase{"IntoTheCodePageAtTheRestart", brokenLateList,
                                 [](FailingSource& s) { s.failRewind(2); }},
                      SourceCase{"ReadingAgainForAStrayQuote", strayQuoteLateList,
                                 [](FailingSource& s) { s.failRewind(2); }, true},
                      SourceCase{"LocatingInvalidUtf8UnderTheMark", fixed<kInvalidUnderMark>,
                                 [](FailingSource& s) { s.failRewind(1); }},
                      SourceCase{"LookingAtARecordList", fixed<kRecordsBlankLine>,
                                 [](FailingSource& s) { s.failRewind(1); }, true}));

// The state is asked at the start, at the end (has the list changed?), where UTF-8 breaks
// (was it cut short while read?) and when a re-read starts.
INSTANTIATE_TEST_SUITE_P(
    States, SourceFault,
    ::testing::Values(
        SourceCase{"AtTheStart", fixed<kShort>, [](FailingSource& s) { s.failState(1); }},
        SourceCase{"AtTheEnd", fixed<kShort>, [](FailingSource& s) { s.failState(2); }},
        SourceCase{"AtTheEndOfALongList", longList, [](FailingSource& s) { s.failState(2); }},
        SourceCase{"WhereUtf8Breaks", brokenLateList, [](FailingSource& s) { s.failState(2); }},
        SourceCase{"AtTheEndOfTheCodePageReading", brokenLateList,
                   [](FailingSource& s) { s.failState(3); }},
        SourceCase{"AtTheEndOfReadingAgainForAStrayQuote", strayQuoteLateList,
                   [](FailingSource& s) { s.failState(4); }, true}));

// Whether the system's code page, in which the plain reading reads a list that is not UTF-8,
// takes one byte a character (not 932 and the like on Windows).
bool ansiCodePageIsSingleByte() {
#ifdef _WIN32
    CPINFO info;
    return GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
#else
    return true;
#endif
}

// The same lists on a device that does not break, so that the cases above fail for the fault
// and not for the list: each converts, or fails for its own reason.
TEST(SourceFault, TheListsConvertWithoutTheFault) {
    struct Clean {
        const std::string& list;
        ErrorKind kind;
        int rewinds;
        bool automatic;
    };
    // The plain walk counts the lines it names: a list with a line without a TAB is read once.
    const Clean cases[] = {
        {kShort, ErrorKind::None, 0, false},
        {longList(), ErrorKind::None, 0, false},
        {brokenLateList(), ErrorKind::None, 2, false},
        {kMissingTab, ErrorKind::MissingTab, 0, false},
        {kInvalidUnderMark, ErrorKind::InvalidUtf8, 1, false},
        {kRanOn, ErrorKind::None, 0, false},
        {kRecordsMissingTab, ErrorKind::MissingTab, 1, true},
        {kRecordsBlankLine, ErrorKind::None, 1, true},
        {strayQuoteLateList(), ErrorKind::None, 2, true},
    };
    for (const Clean& c : cases) {
        if (&c.list == &brokenLateList() && !ansiCodePageIsSingleByte()) {
            continue;  // its UTF-8 part read in the code page runs its lines together
        }
        SCOPED_TRACE(c.list.substr(0, 40));
        const vyx::ConversionOptions options =
            c.automatic ? vyx::ConversionOptions() : vyx::plainReading();
        FailingSource source(c.list);
        FailingSink sink;
        const vyx::ConversionResult result = vyx::convert(source, options, nullptr, sink);
        EXPECT_EQ(result.status.kind(), c.kind) << result.status.message();
        EXPECT_EQ(source.rewinds(), c.rewinds);
        if (result.status.ok()) {
            std::string expected;
            vyx::convertBytes(c.list, options, expected);
            // Not EXPECT_EQ: its diff of two documents of megabytes takes gigabytes.
            EXPECT_TRUE(sink.written() == expected) << "the card file differs";
        }
    }
}

// --- The card file's sink ------------------------------------------------------------------

struct SinkCase {
    const char* label;
    const std::string& (*list)();
    std::function<void(FailingSink&)> arm;
    // Whether the run must stop before reading half the list.
    bool stopsEarly;
};

void PrintTo(const SinkCase& c, std::ostream* out) {
    *out << c.label;
}

class SinkFault : public ::testing::TestWithParam<SinkCase> {};

TEST_P(SinkFault, FailsWithTheSinksErrorAndStopsReading) {
    FailingSource source(GetParam().list());
    FailingSink sink(ErrorKind::CannotWriteTemporary, "No space left on device");
    GetParam().arm(sink);
    ProgressLog progress;

    const vyx::ConversionResult result = vyx::convert(source, vyx::plainReading(), &progress, sink);

    EXPECT_FALSE(result.status.ok());
    EXPECT_EQ(result.status, sink.failure()) << result.status.message();
    EXPECT_EQ(sink.writesAfterFailure(), 0u) << "wrote on after the sink failed";
    if (GetParam().stopsEarly) {
        EXPECT_LT(source.delivered(), source.bytes().size() / 2)
            << "read on after the card file could no longer be written (" << source.reads()
            << " reads)";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sinks, SinkFault,
    ::testing::Values(
        SinkCase{"OpenFails", fixed<kShort>, [](FailingSink& s) { s.failOpen(1); }, true},
        SinkCase{"OpenFailsForALongList", longList, [](FailingSink& s) { s.failOpen(1); }, true},
        SinkCase{"ReopenAtTheRestartFails", brokenLateList, [](FailingSink& s) { s.failOpen(2); },
                 false},
        SinkCase{"FirstWriteFails", fixed<kShort>, [](FailingSink& s) { s.failWriteAfter(0); },
                 false},
        SinkCase{"FirstWriteOfALongListFails", longList,
                 [](FailingSink& s) { s.failWriteAfter(0); }, true},
        SinkCase{"WriteAfterTheFirst256KiBFails", longList,
                 [](FailingSink& s) { s.failWriteAfter(256 * 1024); }, true},
        SinkCase{"WriteFailsBeforeTheUtf8Breaks", brokenLateList,
                 [](FailingSink& s) { s.failWriteAfter(0); }, true}));

// An open that fails comes before any card: the list is not walked at all.
TEST(SinkFault, OpenFailureReadsNoMoreThanTheMark) {
    FailingSource source(longList());
    FailingSink sink(ErrorKind::CannotCreateTemporary, "Permission denied");
    sink.failOpen(1);
    const vyx::ConversionResult result = vyx::convert(source, vyx::plainReading(), nullptr, sink);
    EXPECT_EQ(result.status, sink.failure());
    EXPECT_LE(source.delivered(), 4u);
    EXPECT_EQ(sink.writes(), 0u);
}

// A write that fails late leaves what was written before it, and the run says so; it does
// not start the card file over nor go on to the end of the list.
TEST(SinkFault, LateWriteFailureStopsAfterTheWritesBeforeIt) {
    FailingSource source(longList());
    FailingSink sink;
    sink.failWriteAfter(256 * 1024);
    const vyx::ConversionResult result = vyx::convert(source, vyx::plainReading(), nullptr, sink);
    EXPECT_EQ(result.status, sink.failure());
    EXPECT_EQ(sink.opens(), 1);
    EXPECT_GE(sink.writes(), 2u);
    EXPECT_FALSE(sink.written().empty());
    EXPECT_TRUE(sink.written() == cardFileFor(longList()).substr(0, sink.written().size()))
        << "the card file's start differs";
}

}  // namespace
}  // namespace vyxtest
