// SPDX-License-Identifier: MIT
// UTF-8 lists with lines pasted in from an older file in a single-byte code page: those lines
// are read in the code page that all of them together point to, however few letters each holds
// and wherever in the list they stand; each line is read whole one way, as UTF-8 or in the code
// page, whatever its length; and the warning counts lines.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "card_file_reader.h"
#include "vyx/encodings.h"
#include "word_lists.h"

namespace vyxtest {
namespace {

using E = vyx::TextEncoding;

// The name line and `count` UTF-8 cards, numbered from `first`: about 30 bytes a card, so that
// some thousands of them push what follows past the 64 KiB the first choice looks at.
void addUtf8Cards(std::string& list, Cards& cards, std::size_t count, std::size_t first = 0) {
    for (std::size_t i = first; i < first + count; ++i) {
        const std::string word = "слово " + std::to_string(i);
        const std::string translation = "word " + std::to_string(i);
        list += word + "\t" + translation + "\n";
        cards.emplace_back(word, translation);
    }
}

struct MixedList {
    std::string bytes;
    Cards cards;
    std::uint64_t firstPastedLine = 0;
};

// "Животные", `before` UTF-8 cards, then each pasted line in `encoding` followed by `gap` UTF-8
// cards.
MixedList mixedList(const std::vector<std::string>& pasted, E encoding, std::size_t before,
                    std::size_t gap) {
    MixedList list;
    list.bytes = "Животные\n";
    addUtf8Cards(list.bytes, list.cards, before);
    list.firstPastedLine = before + 2;
    std::size_t next = before;
    for (const std::string& line : pasted) {
        list.bytes += inCodePage(line, encoding) + "\n";
        const std::size_t tab = line.find('\t');
        list.cards.emplace_back(line.substr(0, tab), line.substr(tab + 1));
        addUtf8Cards(list.bytes, list.cards, gap, next);
        next += gap;
    }
    return list;
}

struct Converted {
    vyx::ConversionResult result;
    ReadCardFile read;
};

Converted convertAutomatically(const std::string& bytes) {
    Converted converted;
    std::string document;
    const ExactBytes exact(bytes);
    converted.result = vyx::convertBytes(exact.view(), vyx::ConversionOptions(), document);
    converted.read = readCardFile(document);
    return converted;
}

// The warning for lines read in a code page, in a few words.
std::string mixedWarning(const vyx::ConversionReport& report) {
    for (const vyx::Notice& notice : report.notices) {
        if (notice.kind == vyx::Notice::Kind::MixedEncodings) {
            return notice.text + " line " + std::to_string(notice.line) + " count " +
                   std::to_string(notice.count);
        }
    }
    return "none";
}

struct PastedCase {
    const char* label;
    std::vector<std::string> lines;  // UTF-8, each a word, a TAB and a translation
    E encoding;
    std::size_t before;  // UTF-8 cards before the first pasted line
    std::size_t gap;     // and after each
};

void PrintTo(const PastedCase& c, std::ostream* out) {
    *out << c.label;
}

class PastedLines : public ::testing::TestWithParam<PastedCase> {};

TEST_P(PastedLines, AreReadInTheCodePageAllOfThemPointTo) {
    const PastedCase& c = GetParam();
    VYX_SKIP_UNLESS_READ_AS_WINDOWS1251(std::string("\xFF"));
    const MixedList list = mixedList(c.lines, c.encoding, c.before, c.gap);
    const Converted converted = convertAutomatically(list.bytes);
    ASSERT_TRUE(converted.result.status.ok()) << converted.result.status.message();
    ASSERT_TRUE(converted.read.ok) << converted.read.error;
    EXPECT_EQ(converted.read.name, "Животные");
    EXPECT_TRUE(converted.read.cards == list.cards) << "the cards differ";
    for (std::size_t i = 0; i < list.cards.size() && i < converted.read.cards.size(); ++i) {
        if (converted.read.cards[i] != list.cards[i]) {
            ADD_FAILURE() << "card " << i << ": " << converted.read.cards[i].first << " for "
                          << list.cards[i].first;
            break;
        }
    }
    EXPECT_EQ(mixedWarning(converted.result.report),
              std::string(vyx::encodingName(c.encoding)) + " line " +
                  std::to_string(list.firstPastedLine) + " count " +
                  std::to_string(c.lines.size()));
}

// Words of three letters each, which alone tell KOI8-R and cp866 too weakly from windows-1251
// ("УЩТ", "бла"), but together clearly.
const std::vector<std::string> kShortLines = {"сыр\tcheese", "дом\thouse", "лес\tforest"};
// Enough cards to put what follows past the first 64 KiB.
constexpr std::size_t kPastTheStart = 4000;

INSTANTIATE_TEST_SUITE_P(
    Lists, PastedLines,
    ::testing::Values(
        PastedCase{"Koi8rShortLinesTogether", kShortLines, E::Koi8R, 5, 0},
        PastedCase{"Koi8rShortLinesFarApart", kShortLines, E::Koi8R, 5, kPastTheStart},
        PastedCase{"Koi8rShortLinesPastTheStart", kShortLines, E::Koi8R, kPastTheStart, 50},
        PastedCase{"Koi8rOneShortLine", {"кот\tcat"}, E::Koi8R, 5, 5},
        PastedCase{"Koi8rOneLongLine", {"медведь бурый большой\tbear brown big"}, E::Koi8R, 5, 5},
        PastedCase{"Cp866ShortLinesTogether", kShortLines, E::Cp866, 5, 0},
        PastedCase{"Cp866ShortLinesFarApart", kShortLines, E::Cp866, 5, kPastTheStart},
        PastedCase{"Cp866OneShortLinePastTheStart", {"дом\thouse"}, E::Cp866, kPastTheStart, 5},
        PastedCase{"Windows1251ShortLinesTogether", kShortLines, E::Windows1251, 5, 0},
        PastedCase{"Windows1251ShortLinesFarApart", kShortLines, E::Windows1251, 5, kPastTheStart},
        PastedCase{"Windows1251OneShortLine", {"сыр\tcheese"}, E::Windows1251, 5, 5},
        PastedCase{"Windows1251OneLongLine",
                   {"медведь бурый большой\tbear brown big"},
                   E::Windows1251,
                   5,
                   5}));

// --- Lines longer than a piece of decoding -------------------------------------------------

struct LongLineCase {
    const char* label;
    std::string line;  // the bytes of a line, without its line end
    std::string word;  // its card, read
    std::string translation;
    bool inCodePage;  // read in windows-1251
};

void PrintTo(const LongLineCase& c, std::ostream* out) {
    *out << c.label;
}

class LongLine : public ::testing::TestWithParam<LongLineCase> {};

// The long line stands between UTF-8 cards, and a short windows-1251 line follows it: the
// verdict on each line is its own, and the warning counts the lines read in the code page.
TEST_P(LongLine, IsReadWholeOneWay) {
    const LongLineCase& c = GetParam();
    VYX_SKIP_UNLESS_READ_AS_WINDOWS1251(std::string("\xFF"));
    std::string bytes = "Животные\nкошка\tcat\n" + c.line + "\n";
    bytes += inCodePage("сыр\tcheese", E::Windows1251) + "\nсобака\tdog\n";
    const Converted converted = convertAutomatically(bytes);
    ASSERT_TRUE(converted.result.status.ok()) << converted.result.status.message();
    ASSERT_TRUE(converted.read.ok) << converted.read.error;
    const Cards expected = {
        {"кошка", "cat"}, {c.word, c.translation}, {"сыр", "cheese"}, {"собака", "dog"}};
    EXPECT_TRUE(converted.read.cards == expected) << "the cards differ";
    EXPECT_EQ(mixedWarning(converted.result.report),
              std::string("windows-1251 line ") + (c.inCodePage ? "3 count 2" : "4 count 1"));
}

// 400 KB of Cyrillic, several times what one piece of decoding holds, in characters of two
// and three bytes, so that the pieces' ends fall inside characters.
const std::string kLongUtf8 = [] {
    std::string text;
    for (int i = 0; i < 40000; ++i) {
        text += "жук № ";
    }
    return text;
}();
const std::string kLongCyrillicInWindows1251 = inCodePage(kLongUtf8, E::Windows1251);

INSTANTIATE_TEST_SUITE_P(
    Lines, LongLine,
    ::testing::Values(
        LongLineCase{"Utf8", kLongUtf8 + "\tbeetles", kLongUtf8, "beetles", false},
        LongLineCase{"Windows1251", kLongCyrillicInWindows1251 + "\tbeetles", kLongUtf8, "beetles",
                     true},
        // UTF-8 for 400 KB, then a word in windows-1251: the line is not UTF-8, and all of it
        // is read in the code page, its start too.
        LongLineCase{"Utf8ThenWindows1251", kLongUtf8 + "\t" + inCodePage("жуки", E::Windows1251),
                     fromWindows1251(kLongUtf8), "жуки", true},
        // A line of ASCII as long, then windows-1251: ASCII reads alike either way.
        LongLineCase{"AsciiThenWindows1251",
                     std::string(200000, 'a') + "\t" + inCodePage("жуки", E::Windows1251),
                     std::string(200000, 'a'), "жуки", true}));

}  // namespace
}  // namespace vyxtest
