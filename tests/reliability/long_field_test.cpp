// SPDX-License-Identifier: MIT
// Fields far longer than the reading buffer. A name or a translation goes to the card file
// as it is read, so converting one of 100 MB takes a few MB, and its escaping is the same
// whichever way the pieces fall; a word must be held until its TAB shows it to be a card, up
// to 512 MiB. Blank padding after the last card (a preallocated file's NULs) is passed over
// however long it is, without being held.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>

#ifndef _WIN32
#include <unistd.h>

#include "child_process.h"
#endif

#include "card_files.h"
#include "sanitizers.h"
#include "scratch_directory.h"
#include "vyx/messages.h"

namespace vyxtest {
namespace {

using vyx::SideOrder;

// --- The card document, however the pieces fall ------------------------------------------

// Text with every kind of byte the escaping treats apart, in a unit of odd length so that
// the reading buffer's edges fall on each of its bytes in turn: characters of two and three
// bytes, U+FFFE (which becomes U+FFFD), a control character, the XML specials, and in the
// name and the translation a TAB.
std::string longText(std::size_t size, bool tab) {
    const std::string unit =
        std::string("x&<>\"\xD1\x8F\xC3\xA9\x01\xEF\xBF\xBEq") + (tab ? "\t" : "") + "\xE2\x82\xAC";
    std::string text;
    while (text.size() < size) {
        text += unit;
    }
    return text;
}

// The escaping the card file format asks for, written out plainly.
std::string escaped(const std::string& text, bool attribute) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '&') {
            out += "&amp;";
        } else if (byte == '<') {
            out += "&lt;";
        } else if (byte == '>') {
            out += "&gt;";
        } else if (byte == '"' && attribute) {
            out += "&quot;";
        } else if (byte == '\t' && attribute) {
            out += "&#9;";
        } else if (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') {
            out += "\xEF\xBF\xBD";
        } else if (byte == 0xEF && text.compare(i, 2, "\xEF\xBF") == 0 &&
                   (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
            out += "\xEF\xBF\xBD";
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

struct FieldCase {
    const char* label;
    std::size_t name, word, translation;  // sizes
    SideOrder order;
    // Read in the default way, which drops a spreadsheet's empty cells at a line's end: the
    // name line and the card lines end in TABs, and the name holds none (a TAB there would
    // make the first line a card).
    bool tidy = false;
};

void PrintTo(const FieldCase& c, std::ostream* out) {
    *out << c.label;
}

class LongField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(LongField, IsEscapedAsAShortOneIs) {
    const FieldCase& c = GetParam();
    const std::string name = longText(c.name, !c.tidy);
    const std::string word = longText(c.word, false);
    const std::string translation = longText(c.translation, true);
    const std::string emptyCells = c.tidy ? "\t\t\t" : "";
    const std::string words = name + emptyCells + "\r\n" + word + "\t" + translation + emptyCells +
                              "\r\nshort\tcard\r\n" + word + "\t" + translation + emptyCells;
    const Cards sides = {{escaped(word, false), escaped(translation, false)},
                         {"short", "card"},
                         {escaped(word, false), escaped(translation, false)}};
    Cards ordered = sides;
    if (c.order == SideOrder::Reverse) {
        for (auto& [first, second] : ordered) {
            std::swap(first, second);
        }
    }

    vyx::ConversionOptions options;
    options.order = c.order;
    options.format = c.tidy ? vyx::ListFormat::Automatic : vyx::ListFormat::Plain;
    std::string document;
    const vyx::ConversionResult result = vyx::convertBytes(words, options, document);

    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_EQ(result.report.cardCount, 3u);
    EXPECT_TRUE(document == cardDocument(escaped(name, true), ordered))
        << "the card document differs (" << document.size() << " bytes)";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LongField,
    ::testing::Values(FieldCase{"Name", 3 << 20, 5, 5, SideOrder::Normal},
                      FieldCase{"Word", 5, 3 << 20, 5, SideOrder::Normal},
                      FieldCase{"Translation", 5, 5, 3 << 20, SideOrder::Normal},
                      FieldCase{"WordReverse", 5, 3 << 20, 5, SideOrder::Reverse},
                      FieldCase{"TranslationReverse", 5, 5, 3 << 20, SideOrder::Reverse},
                      FieldCase{"AllReverse", 1 << 20, 1 << 20, 1 << 20, SideOrder::Reverse},
                      FieldCase{"TidyName", 3 << 20, 5, 5, SideOrder::Normal, true},
                      FieldCase{"TidyTranslation", 5, 5, 3 << 20, SideOrder::Normal, true},
                      FieldCase{"TidyAll", 1 << 20, 1 << 20, 1 << 20, SideOrder::Reverse, true}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.label); });

#ifndef _WIN32

// --- Memory, and padding of any length ---------------------------------------------------

// A word list of `head`, then `zeros` NUL bytes (a hole in the file: no room taken), then
// `tail`.
void writeWithZeros(const std::string& path, const std::string& head, off_t zeros,
                    const std::string& tail) {
    writeFile(path, head);
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(head.size()) + zeros), 0);
    std::ofstream(path, std::ios::binary | std::ios::app)
        .write(tail.data(), static_cast<std::streamsize>(tail.size()));
}

constexpr std::size_t k100MB = 100u << 20;
constexpr off_t kGiB = off_t{1} << 30;
// The bound on vyxconv's peak memory: what the test process itself holds counts in it too
// (see forgetOwnPeakMemory()), some 30 MB, so the bound is set above that and far below the
// 100 MB fields.
constexpr long kFewMB = 48;

struct MemoryCase {
    const char* label;
    std::function<void(const std::string& path)> prepare;
    std::vector<std::string> options;
    // The message expected, "" for success with `cards` cards and at most `peakMB` of memory
    // (0: no bound, for what must be held).
    std::function<std::string(const std::string& path)> message;
    std::uint64_t cards;
    long peakMB;
};

void PrintTo(const MemoryCase& c, std::ostream* out) {
    *out << c.label;
}

// A word list made only when the row runs, and let go before vyxconv starts.
template <typename Make>
auto plain(Make make) {
    return [make](const std::string& path) { writeFile(path, make()); };
}

auto success(const std::string&) {
    return std::string();
}

class LongFieldInVyxconv : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(LongFieldInVyxconv, TakesLittleMemory) {
    const MemoryCase& c = GetParam();
    ScratchDirectory dir;
    ScratchDirectory logs;
    const std::string source = dir / "w.txt";
    c.prepare(source);

    const long own = forgetOwnPeakMemory();
    if (c.peakMB != 0 && !kSanitized && (own < 0 || own > c.peakMB * 1024 * 5 / 6)) {
        GTEST_SKIP() << "this process holds " << own / 1024
                     << " MB, which vyxconv's peak would count";
    }
    std::vector<std::string> command = {vyxconvPath()};
    command.insert(command.end(), c.options.begin(), c.options.end());
    command.push_back(source);
    const ChildEnd end = runChild(command, {"", logs / "out", logs / "err", ""});

    ASSERT_TRUE(end.exited) << "killed by signal " << end.signal;
    const std::string message = c.message(source);
    std::cout << c.label << ": peak memory " << end.peakResidentKilobytes / 1024 << " MB\n";
    if (!message.empty()) {
        EXPECT_EQ(end.exitCode, 1);
        EXPECT_EQ(readFile(logs / "err"), "vyxconv: " + vyx::messageForDisplay(message) + "\n");
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"w.txt"});
    } else {
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(readFile(logs / "err"), "");
        const std::string cardFile = readFile(dir / "w.vyx");
        std::size_t cards = 0;
        for (std::size_t at = 0; (at = cardFile.find("<card ", at)) != std::string::npos; ++at) {
            ++cards;
        }
        EXPECT_EQ(cards, c.cards);
        EXPECT_EQ(cardFile.substr(cardFile.size() - kTail.size()), kTail);
    }
    if (c.peakMB != 0 && !kSanitized) {
        EXPECT_LE(end.peakResidentKilobytes, c.peakMB * 1024);
    }
}

std::string tooLong(const std::string& path, int line) {
    return "Line " + std::to_string(line) + " of \"" + path + "\" is too long (more than 512 MiB)";
}

INSTANTIATE_TEST_SUITE_P(
    Fields, LongFieldInVyxconv,
    ::testing::Values(
        MemoryCase{"Name100MB",
                   plain([] { return std::string(k100MB, 'n') + "\r\na\tb\r\n"; }),
                   {},
                   success,
                   1,
                   kFewMB},
        MemoryCase{"Translation100MB",
                   plain([] { return "N\r\na\t" + std::string(k100MB, 't') + "\r\n"; }),
                   {},
                   success,
                   1,
                   kFewMB},
        MemoryCase{"Translation100MBReverse",
                   plain([] { return "N\r\na\t" + std::string(k100MB, 't'); }),
                   {"--reverse"},
                   success,
                   1,
                   kFewMB},
        // Held until its TAB: the memory it takes is the word's.
        MemoryCase{"Word100MB",
                   plain([] { return "N\r\n" + std::string(k100MB, 'w') + "\tt\r\n"; }),
                   {},
                   success,
                   1,
                   0},
        // A preallocated file: the cards, then NULs to its end.
        MemoryCase{
            "NulPaddingOf1GiB",
            [](const std::string& path) { writeWithZeros(path, "N\na\tb\n", kGiB + 12345, ""); },
            {},
            success,
            1,
            kFewMB},
        MemoryCase{"NulsAndBlankLinesAfterThePadding",
                   [](const std::string& path) {
                       writeWithZeros(path, "N\na\tb\n", kGiB, "\r\n \r\n\x1A");
                   },
                   {},
                   success,
                   1,
                   kFewMB},
        // Not padding after all: a TAB makes it a word, too long to hold; a visible character
        // without one is a line without a TAB.
        MemoryCase{"NulWordOverTheLimit",
                   [](const std::string& path) {
                       writeWithZeros(path, "N\r\na\tb\r\n", (off_t{512} << 20) + 1, "\tt\r\n");
                   },
                   {},
                   [](const std::string& path) { return tooLong(path, 3); },
                   0,
                   kFewMB},
        MemoryCase{"VisibleAfterPaddingOverTheLimit",
                   [](const std::string& path) {
                       writeWithZeros(path, "N\r\na\tb\r\n", (off_t{512} << 20) + 1, "\r\nx\r\n");
                   },
                   {},
                   [](const std::string& path) {
                       return "Line 4 of \"" + path +
                              "\" has no TAB between the word and its translation";
                   },
                   0,
                   kFewMB}),
    [](const ::testing::TestParamInfo<MemoryCase>& info) { return std::string(info.param.label); });

#endif

}  // namespace
}  // namespace vyxtest
