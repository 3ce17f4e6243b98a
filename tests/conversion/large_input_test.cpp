// SPDX-License-Identifier: MIT
// Word lists of a few megabytes, so that characters, surrogate pairs and CR LF pairs fall
// across every boundary where the library reads or writes in pieces. The expected card
// document is assembled here from the generated fields.

#include <gtest/gtest.h>

#include "word_lists.h"

namespace vyxtest {
namespace {

// PrintTo uses the value of an enumerator as an index into its table of names, so the two lists
// must keep the same order and length.
enum class Encoding { Utf8Mark, Utf8NoMark, Windows1251, Utf16Little, Utf16Big };

// GoogleTest finds this overload by argument-dependent lookup and prints the name with a failing
// case instead of a bare number.
void PrintTo(Encoding encoding, std::ostream* out) {
    static const char* const kNames[] = {"Utf8Mark", "Utf8NoMark", "Windows1251", "Utf16Little",
                                         "Utf16Big"};
    *out << kNames[static_cast<int>(encoding)];
}

// The text stands next to the fields it was joined from, held as plain characters with no
// escaping, encoding or mark. A test can therefore work out the expected document without taking
// the text apart again.
struct Generated {
    std::u32string text;
    std::u32string name;
    std::vector<std::pair<std::u32string, std::u32string>> cards;
};

// Deterministic pseudo-random word list; one card per line, line ends mixed.
Generated generate(bool windows1251Only, std::size_t cardCount = 30000) {
    // The last three characters are what sets this pool apart: two lie beyond U+FFFF, so each
    // takes four bytes in UTF-8 and a surrogate pair in UTF-16, and é has no place in
    // windows-1251.
    static const std::u32string kWide = U"abcdefghijklmnop  ЖяёЁ€&<>\"\U0001F600\U00010000é";
    // Each character here exists in windows-1251. That matters because toWindows1251 leaves out
    // what it can't map, and the expected cards would then no longer match the bytes.
    static const std::u32string kNarrow = U"abcdefghijklmnop  ЖяёЁ€&<>\"№";
    const std::u32string& pool = windows1251Only ? kNarrow : kWide;
    // No field holds CR or LF, so a lone CR is never followed by an LF that would join it into one
    // line end, and the count of lines stays exact.
    static const std::u32string kLineEnds[] = {U"\r\n", U"\n", U"\r"};

    // The fixed seed gives the same list on each run, so a failure can be repeated. Adding,
    // dropping or reordering a call of next changes all that is generated after it.
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t bound) {
        state = state * 1664525u + 1013904223u;
        // The product wraps modulo 2^32, which leaves the lowest bits of the state with very short
        // periods. The shift drops eight of them before the remainder is taken.
        return (state >> 8) % bound;
    };
    auto field = [&](bool allowTab) {
        std::u32string text;
        // Lengths run from 0 to 30, so empty words and empty translations occur too; such a line
        // still has its TAB.
        const std::uint32_t length = next(31);
        for (std::uint32_t i = 0; i < length; ++i) {
            // One value more than the pool has characters: that extra pick stands for a TAB in a
            // translation and for an x in a word. A TAB inside a word would end it early, while
            // later ones belong to the translation.
            const std::uint32_t pick = next(static_cast<std::uint32_t>(pool.size()) + 1);
            text += pick == pool.size() ? (allowTab ? U'\t' : U'x') : pool[pick];
        }
        return text;
    };

    Generated g;
    g.name = U"я Словарь & <test> \"q\"";
    g.text = g.name + U"\r\n";
    for (std::size_t i = 0; i < cardCount; ++i) {
        auto word = field(false);
        auto translation = field(true);
        g.text += word + U"\t" + translation;
        // The last line always ends in CR LF, which LastByteDecidesTheEncodingOfAll relies on when
        // it inserts a byte two places before the end.
        g.text += i + 1 == cardCount ? U"\r\n" : kLineEnds[next(3)];
        g.cards.emplace_back(std::move(word), std::move(translation));
    }
    return g;
}

std::string toWindows1251(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            // The capital А to the small я lie in one run in both sets, so Ж, U+0416, becomes 0xC0
            // + 6 = 0xC6 and я, U+044F, becomes 0xFF.
            out += static_cast<char>(c);
        } else if (c >= 0x0410 && c <= 0x044F) {
            out += static_cast<char>(0xC0 + (c - 0x0410));
        } else {
            // The rest, such as Ё, € and №, is looked up in the table of the upper half, where
            // index i stands for byte 0x80 + i. A character found nowhere adds nothing to the
            // output.
            for (int i = 0; i < 128; ++i) {
                if (kWindows1251High[i] == c) {
                    out += static_cast<char>(0x80 + i);
                }
            }
        }
    }
    return out;
}

std::string encode(const std::u32string& text, Encoding encoding) {
    switch (encoding) {
        case Encoding::Utf8Mark:
            return kMark8 + utf8(text);
        case Encoding::Utf8NoMark:
            return utf8(text);
        case Encoding::Windows1251:
            return toWindows1251(text);
        case Encoding::Utf16Little:
            return utf16(toUtf16(text), false);
        case Encoding::Utf16Big:
            return utf16(toUtf16(text), true);
    }
    return {};
}

// Going byte by byte is sound in UTF-8, as the bytes of a multi-byte character are all 0x80 or
// more and can't equal one of these marks. A quote is escaped in the name alone, which stands
// inside a quoted attribute.
std::string escaped(const std::string& text, bool inName) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += inName ? "&quot;" : "\"";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Empty when equal; otherwise where and how the two first differ (the documents are too
// large to print whole).
std::string difference(const std::string& actual, const std::string& expected) {
    if (actual == expected) {
        return {};
    }
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
        ++at;
    }
    // Starts up to 40 bytes before the difference to show some context. Since at never exceeds
    // either size, substr can't throw, even where one text is just the beginning of the other.
    const std::size_t from = at < 40 ? 0 : at - 40;
    return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size()) +
           ", first difference at byte " + std::to_string(at) + ": actual \"" +
           actual.substr(from, 80) + "\", expected \"" + expected.substr(from, 80) + "\"";
}

class LargeWordList : public ::testing::TestWithParam<Encoding> {};

TEST_P(LargeWordList, ConvertsInMemoryAndFromAFileAlike) {
    const Generated g = generate(GetParam() == Encoding::Windows1251);
    const std::string bytes = encode(g.text, GetParam());
    VYX_SKIP_UNLESS_READ_AS_WINDOWS1251(bytes);
    Cards sides;
    for (const auto& [word, translation] : g.cards) {
        sides.emplace_back(escaped(utf8(word), false), escaped(utf8(translation), false));
    }
    const std::string expected = cardDocument(escaped(utf8(g.name), true), sides);
    const std::uint64_t size = bytes.size();

    ProgressLog log;
    const Converted converted = convert(bytes, vyx::SideOrder::Normal, &log);
    ASSERT_TRUE(converted.result.status.ok()) << converted.result.status.message();
    EXPECT_EQ(difference(converted.document, expected), "");
    EXPECT_EQ(converted.result.report.byteCount, size);
    EXPECT_EQ(converted.result.report.cardCount, g.cards.size());

    // For 30000 cards that is 30002 events: the maximum first, the return to 0 last and 30000
    // between them, the final one of which is one past the list's size.
    ASSERT_EQ(log.events.size(), g.cards.size() + 2);
    EXPECT_EQ(log.events.front(), "max " + std::to_string(size));
    EXPECT_EQ(log.events[log.events.size() - 2], "pos " + std::to_string(size + 1));
    EXPECT_EQ(log.events.back(), "pos 0");

    const ScratchDirectory dir;
    writeFile(dir / "w.txt", bytes);
    const vyx::ConversionResult result = vyx::convertFile(dir / "w.txt", vyx::plainReading());
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_EQ(difference(readFile(dir / "w.vyx"), expected), "");
    // Besides the list and its card file, nothing may be left in the directory.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
}

INSTANTIATE_TEST_SUITE_P(Encodings, LargeWordList,
                         ::testing::Values(Encoding::Utf8Mark, Encoding::Utf8NoMark,
                                           Encoding::Windows1251, Encoding::Utf16Little,
                                           Encoding::Utf16Big));

// The same short line repeated, with the name padded by 0 to 13 units: wherever the library
// cuts the input, the decoded text or the document into pieces, some padding puts every
// byte of the line (the halves of CR LF, of a surrogate pair, of a multi-byte character,
// of an escape) on the cut.
struct SweepCase {
    const char* label;
    Encoding encoding;
    std::u32string lineEnd;
};

void PrintTo(const SweepCase& c, std::ostream* out) {
    *out << c.label;
}

class BoundarySweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(BoundarySweep, EveryAlignmentGivesTheSameCards) {
    // In UTF-8 this is 9 bytes and the line end, so 11 with CR LF; in UTF-16 it is 6 units and the
    // line end, so 8. The 14 paddings below cover each of these lengths in full.
    const std::u32string line = U"Ж&\t\U0001F600>" + GetParam().lineEnd;
    std::string cards;
    for (int i = 0; i < 40000; ++i) {
        cards +=
            "<card sides=\"2\">\n\t\t<side type=\"txt\">Ж&amp;</side>\n\t\t"
            "<side type=\"txt\">\xF0\x9F\x98\x80&gt;</side>\n\t\t</card>\n\t";
    }
    std::u32string body;
    // 40000 lines come to at least 400000 bytes in each of the encodings, more than one 256 KiB
    // piece.
    for (int i = 0; i < 40000; ++i) {
        body += line;
    }
    for (std::size_t pad = 0; pad < 14; ++pad) {
        // With no padding the name is empty and the text starts with a line end; the first line is
        // still taken as the name, not passed over.
        const std::u32string name(pad, U'n');
        const Converted converted =
            convert(encode(name + GetParam().lineEnd + body, GetParam().encoding));
        ASSERT_TRUE(converted.result.status.ok()) << converted.result.status.message();
        EXPECT_EQ(difference(converted.document, kHead + utf8(name) + "\">\n\t" + cards + kTail),
                  "")
            << "name of " << pad << " units";
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, BoundarySweep,
                         ::testing::Values(SweepCase{"Utf8CrLf", Encoding::Utf8Mark, U"\r\n"},
                                           SweepCase{"Utf8Cr", Encoding::Utf8NoMark, U"\r"},
                                           SweepCase{"Utf16CrLf", Encoding::Utf16Little, U"\r\n"},
                                           SweepCase{"Utf16Cr", Encoding::Utf16Big, U"\r"}));

// A name, a word and a translation of half a megabyte each, made of a 19-byte pattern full
// of characters to escape or replace, so that wherever a long text is cut into pieces a
// character or a non-character (U+FFFE, U+FFFF) stands on the cut.
TEST(LargeWordList, LongFieldsAreEscapedWhole) {
    // 256 KiB is 13797 patterns and one byte, so within a field each further cut at that distance
    // falls one byte later in the pattern.
    const std::string pattern = "a&\x01\xD1\x91\xEF\xBF\xBE\xF0\x9F\x98\x80\"<\xEF\xBF\xBF>b";
    // Three characters are replaced: the control U+0001, U+FFFE and U+FFFF. The quote stays as it
    // is in an element, unlike in the name below.
    const std::string inElement = "a&amp;" + kReplacement + "\xD1\x91" + kReplacement +
                                  "\xF0\x9F\x98\x80\"&lt;" + kReplacement + "&gt;b";
    const std::string inName = "a&amp;" + kReplacement + "\xD1\x91" + kReplacement +
                               "\xF0\x9F\x98\x80&quot;&lt;" + kReplacement + "&gt;b";
    std::string field;
    std::string element;
    std::string name;
    for (int i = 0; i < 30000; ++i) {
        field += pattern;
        element += inElement;
        name += inName;
    }
    const Converted converted = convert(field + "\r\n" + field + "\t" + field);
    ASSERT_TRUE(converted.result.status.ok()) << converted.result.status.message();
    EXPECT_EQ(difference(converted.document, cardDocument(name, {{element, element}})), "");
}

// Valid UTF-8 without a mark up to one byte before the end: the whole file is windows-1251.
TEST(LargeWordList, LastByteDecidesTheEncodingOfAll) {
    const Generated g = generate(false);
    std::string bytes = utf8(g.text);
    // 0xFF occurs nowhere in valid UTF-8, so this one byte rules that encoding out after all the
    // text before it has passed.
    bytes.insert(bytes.size() - 2, "\xFF");  // into the last translation, before CR LF
    VYX_SKIP_UNLESS_READ_AS_WINDOWS1251(bytes);
    Cards sides;
    for (std::size_t i = 0; i < g.cards.size(); ++i) {
        std::string translation = utf8(g.cards[i].second);
        if (i + 1 == g.cards.size()) {
            translation += "\xFF";
        }
        // The expected text is the UTF-8 bytes read as windows-1251: я, the bytes D1 8F, turns
        // into the two characters С and џ. TAB, CR and LF are never part of a multi-byte
        // character, so the cards keep their borders.
        sides.emplace_back(escaped(fromWindows1251(utf8(g.cards[i].first)), false),
                           escaped(fromWindows1251(translation), false));
    }
    const std::string expected = cardDocument(escaped(fromWindows1251(utf8(g.name)), true), sides);

    const Converted converted = convert(bytes);
    ASSERT_TRUE(converted.result.status.ok()) << converted.result.status.message();
    EXPECT_EQ(difference(converted.document, expected), "");
    EXPECT_EQ(converted.result.report.byteCount, bytes.size());

    const ScratchDirectory dir;
    writeFile(dir / "w.txt", bytes);
    const vyx::ConversionResult result = vyx::convertFile(dir / "w.txt", vyx::plainReading());
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_EQ(difference(readFile(dir / "w.vyx"), expected), "");
}

TEST(LargeWordList, InvalidUtf8FarIntoTheFile) {
    const Generated g = generate(false);
    std::string bytes = kMark8 + utf8(g.text);
    // The first TAB in the last fifth of the list. Inserting in front of it can't split a
    // character, so the inserted bytes are the first that are invalid.
    const std::size_t at = bytes.find('\t', bytes.size() * 4 / 5);
    bytes.insert(at, "\xE0\x9F\xBF");  // overlong form of U+07FF

    const ScratchDirectory dir;
    writeFile(dir / "w.txt", bytes);
    const vyx::ConversionResult result = vyx::convertFile(dir / "w.txt", vyx::SideOrder::Normal);
    // Its line and byte, counted here over the mixed line ends.
    std::size_t line = 1;
    std::size_t lineStart = kMark8.size();
    // CR LF counts once, at its CR, and the LF then only moves the start of the line on by one.
    // The byte reported counts from 1 at that start, and on the first line from after the mark.
    for (std::size_t i = kMark8.size(); i < at; ++i) {
        if (bytes[i] == '\r' || (bytes[i] == '\n' && bytes[i - 1] != '\r')) {
            ++line;
        }
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            lineStart = i + 1;
        }
    }
    EXPECT_EQ(result.status.message(), "\"" + dir / "w.txt" + "\" is not valid UTF-8 (line " +
                                           std::to_string(line) + ", byte " +
                                           std::to_string(at - lineStart + 1) + ")");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"w.txt"});
}

TEST(LargeWordList, LineWithoutTabCountedOverMixedLineEnds) {
    const Generated g = generate(false);
    for (Encoding encoding : {Encoding::Utf8Mark, Encoding::Utf16Little}) {
        const Converted converted = convert(encode(g.text + U"\r\n  \r\n x y", encoding));
        EXPECT_EQ(converted.result.status.message(),
                  "Line " + std::to_string(g.cards.size() + 4) +
                      " of \"w.txt\" has no TAB between the word and its translation");
    }
}

}  // namespace
}  // namespace vyxtest
