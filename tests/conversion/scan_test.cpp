// SPDX-License-Identifier: MIT
// The byte searches' scalar and vector forms against each other and against the rule, and
// whole conversions through every form: special bytes on both sides of the 16-byte blocks,
// characters split between blocks, a text whose padding ends at the end of a page.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <array>
#include <cstring>
#include <deque>

#include "instruction_sets.h"
#include "simd/byte_scan.h"
#include "word_lists.h"

namespace vyxtest {
namespace {

using vyx::scan::Target;

constexpr Target kTargets[] = {Target::Delimiter, Target::LineEnd, Target::ElementSpecial,
                               Target::AttributeSpecial};

bool stops(Target target, unsigned char c) {
    const bool control = c < 0x20;
    const bool reserved = c == '&' || c == '<' || c == '>' || c == 0xEF;
    switch (target) {
        case Target::Delimiter:
            return c == '\t' || c == '\r' || c == '\n';
        case Target::LineEnd:
            return c == '\r' || c == '\n';
        case Target::ElementSpecial:
            return (control && c != '\t' && c != '\r' && c != '\n') || reserved;
        case Target::AttributeSpecial:
            return control || reserved || c == '"';
    }
    return false;
}

// A byte that `target` stops at: put in the padding, it must not be found.
char stopByte(Target target) {
    return target == Target::Delimiter || target == Target::LineEnd ? '\r' : '&';
}

// Every form of both searches on `bytes` (`size` of them, padding after), held to `expected`;
// the copies must hold the bytes before the stop and leave everything past their padding.
void expectEveryForm(Target target, const char* bytes, std::size_t size, std::size_t expected,
                     const std::string& where) {
    ASSERT_EQ(vyx::scan::findScalar(target, bytes, size), expected) << where;
    ASSERT_EQ(vyx::scan::findVector(target, bytes, size), expected) << where;
    for (const bool vector : {false, true}) {
        std::string out(size + 2 * vyx::scan::kPadding, '#');
        const std::size_t copied =
            vector ? vyx::scan::copyUntilVector(target, out.data(), bytes, size)
                   : vyx::scan::copyUntilScalar(target, out.data(), bytes, size);
        ASSERT_EQ(copied, expected) << where << (vector ? " (vector copy)" : " (scalar copy)");
        ASSERT_EQ(out.compare(0, copied, bytes, copied), 0) << where;
        ASSERT_EQ(out.find_first_not_of('#', copied + vyx::scan::kPadding), std::string::npos)
            << where << ": a copy wrote past its padding";
    }
}

// Every byte value at every offset of texts up to three blocks long, the rest plain and the
// padding full of bytes the search stops at.
TEST(ByteScan, EveryFormStopsAtTheFirstByteTheRuleNames) {
    char buffer[48 + vyx::scan::kPadding];
    for (const Target target : kTargets) {
        for (int value = 0; value < 256; ++value) {
            for (std::size_t size = 1; size <= 48; ++size) {
                for (std::size_t at = 0; at < size; ++at) {
                    std::memset(buffer, 'a', size);
                    std::memset(buffer + size, stopByte(target), vyx::scan::kPadding);
                    buffer[at] = static_cast<char>(value);
                    const std::size_t expected =
                        stops(target, static_cast<unsigned char>(value)) ? at : size;
                    expectEveryForm(target, buffer, size, expected,
                                    "byte " + std::to_string(value) + " at " + std::to_string(at) +
                                        " of " + std::to_string(size));
                }
            }
        }
    }
}

// Each byte above 0x7F is plain to every search but EF, whatever surrounds it.
TEST(ByteScan, HighBytesAndTheirNeighbours) {
    for (const Target target : kTargets) {
        for (int value = 0x80; value < 256; ++value) {
            const bool walking = target == Target::Delimiter || target == Target::LineEnd;
            std::string bytes(40 + vyx::scan::kPadding, static_cast<char>(value));
            bytes[33] = walking ? '\n' : '&';
            const std::size_t expected = value == 0xEF && !walking ? 0 : 33;
            expectEveryForm(target, bytes.data(), 40, expected, "byte " + std::to_string(value));
        }
    }
}

// Two delimiters, of every kind, at every pair of places in and just past the card-line
// window, the window wholly inside the text or cut short by its end: the vector form finds
// what the scalar one does, and the scalar one what the rule says.
TEST(ByteScan, CardLineFormsAgree) {
    const char kinds[] = {'\t', '\r', '\n'};
    constexpr std::size_t kSpan = vyx::scan::kCardLineWindow + 2;
    for (const std::size_t size : {std::size_t{40}, std::size_t{64}, std::size_t{70}}) {
        std::string text(size + vyx::scan::kPadding, 'x');
        for (std::size_t first = 0; first < kSpan && first < size; ++first) {
            for (std::size_t second = first + 1; second < kSpan && second < size; ++second) {
                for (const char a : kinds) {
                    for (const char b : kinds) {
                        std::fill(text.begin(), text.end(), 'x');
                        text[first] = a;
                        text[second] = b;
                        const std::size_t window = std::min(size, vyx::scan::kCardLineWindow);
                        const bool expected = a == '\t' && b != '\t' && second < window;
                        vyx::scan::CardLine line{99, 99, false};
                        vyx::scan::CardLine vectorLine{99, 99, false};
                        const bool scalar = vyx::scan::findCardLineScalar(text.data(), size, line);
                        const bool vector =
                            vyx::scan::findCardLineVector(text.data(), size, vectorLine);
                        SCOPED_TRACE(std::to_string(int(a)) + " at " + std::to_string(first) +
                                     ", " + std::to_string(int(b)) + " at " +
                                     std::to_string(second) + " of " + std::to_string(size));
                        ASSERT_EQ(scalar, expected);
                        ASSERT_EQ(vector, expected);
                        if (expected) {
                            ASSERT_EQ(line.tab, first);
                            ASSERT_EQ(line.lineEnd, second);
                            ASSERT_TRUE(line.plain);
                            ASSERT_EQ(vectorLine.tab, first);
                            ASSERT_EQ(vectorLine.lineEnd, second);
                            ASSERT_TRUE(vectorLine.plain);
                        }
                    }
                }
            }
        }
    }
}

#ifndef _WIN32
// A text whose padding ends at the last byte of a page with no page after it: no form reads
// past the padding, and none takes a stop byte in the padding for one in the text.
TEST(ByteScan, PaddingEndingAtAPageBoundary) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    void* mapping =
        ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    char* const first = static_cast<char*>(mapping);
    ASSERT_EQ(::mprotect(first + page, page, PROT_NONE), 0);
    for (const Target target : kTargets) {
        for (std::size_t size = 0; size <= 40; ++size) {
            char* const bytes = first + page - vyx::scan::kPadding - size;
            std::memset(bytes, 'a', size);
            std::memset(bytes + size, stopByte(target), vyx::scan::kPadding);
            expectEveryForm(target, bytes, size, size, "plain, " + std::to_string(size));
            if (size != 0) {
                bytes[size - 1] = stopByte(target);
                expectEveryForm(target, bytes, size, size - 1, "last, " + std::to_string(size));
            }
        }
    }
    ::munmap(mapping, 2 * page);
}
#endif

// A card line is plain when no byte an element cannot copy stands before its line end: each
// such byte, and some that are copied as they are, at every place before, at and after the
// line end, in a window inside the text and one cut short by its end, in both forms.
TEST(ByteScan, CardLinePlainOnlyWithoutSpecialBytes) {
    const struct {
        char byte;
        bool special;
    } bytes[] = {{'&', true},     {'<', true},     {'>', true},  {'\x01', true}, {'\x1F', true},
                 {'\0', true},    {'\xEF', true},  {'"', false}, {' ', false},   {'\x7F', false},
                 {'\xC0', false}, {'\xBF', false}, {'\t', false}};
    for (const std::size_t size : {std::size_t{40}, std::size_t{70}}) {
        for (const std::size_t lineEnd : {std::size_t{5}, std::size_t{30}, std::size_t{38}}) {
            const std::size_t tab = lineEnd / 2;
            for (std::size_t place = 0; place < size; ++place) {
                if (place == tab || place == lineEnd) {
                    continue;
                }
                for (const auto& [byte, special] : bytes) {
                    if (byte == '\t' && place < tab) {
                        continue;  // the line's TAB would move
                    }
                    std::string text(size + vyx::scan::kPadding, 'x');
                    text[tab] = '\t';
                    text[lineEnd] = '\n';
                    text[place] = byte;
                    const bool expected = !(special && place < lineEnd);
                    SCOPED_TRACE("byte " + std::to_string(int(byte)) + " at " +
                                 std::to_string(place) + ", line end at " +
                                 std::to_string(lineEnd) + " of " + std::to_string(size));
                    vyx::scan::CardLine line;
                    vyx::scan::CardLine vectorLine;
                    ASSERT_TRUE(vyx::scan::findCardLineScalar(text.data(), size, line));
                    ASSERT_TRUE(vyx::scan::findCardLineVector(text.data(), size, vectorLine));
                    ASSERT_EQ(line.lineEnd, lineEnd);
                    ASSERT_EQ(vectorLine.lineEnd, lineEnd);
                    ASSERT_EQ(line.plain, expected);
                    ASSERT_EQ(vectorLine.plain, expected);
                }
            }
        }
    }
}

// --- Whole conversions through either form ---------------------------------------------------

// The conversion of `wordList` through every instruction set (the same set twice on a
// processor without the later ones).
std::array<Converted, 3> convertInEveryForm(const std::string& wordList) {
    std::array<Converted, 3> converted;
    for (std::size_t i = 0; i < converted.size(); ++i) {
        const InstructionSetScope scope(kEveryInstructionSet[i]);
        converted[i] = convert(wordList);
    }
    return converted;
}

struct EdgeCase {
    const char* label;
    std::string wordList;
};

void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << c.label;
}

class EveryForm : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EveryForm, GivesTheSameCardFile) {
    const auto [scalar, sse2, fastest] = convertInEveryForm(GetParam().wordList);
    ASSERT_TRUE(scalar.result.status.ok()) << scalar.result.status.message();
    for (const Converted* vector : {&sse2, &fastest}) {
        EXPECT_EQ(vector->document, scalar.document);
        EXPECT_EQ(vector->result.report.cardCount, scalar.result.report.cardCount);
    }
}

// `special` placed at `offset` of a field (the name's, the word's or the translation's)
// that is otherwise plain.
std::string fieldWith(const std::string& special, std::size_t offset, std::size_t length = 40) {
    std::string field(offset, 'x');
    field += special;
    field.append(length > field.size() ? length - field.size() : 1, 'y');
    return field;
}

std::vector<EdgeCase> edgeCases() {
    static std::deque<std::string> labels;  // where each case's label stays put
    std::vector<EdgeCase> cases;
    auto add = [&](const std::string& label, std::string wordList) {
        labels.push_back(label);
        cases.push_back({labels.back().c_str(), std::move(wordList)});
    };
    const std::pair<const char*, std::string> specials[] = {{"Tab", "\t"},
                                                            {"Cr", "\r"},
                                                            {"Lf", "\n"},
                                                            {"CrLf", "\r\n"},
                                                            {"Amp", "&"},
                                                            {"Lt", "<"},
                                                            {"Gt", ">"},
                                                            {"Quote", "\""},
                                                            {"Nul", std::string(1, '\0')},
                                                            {"Us", "\x1F"},
                                                            {"Fffe", "\xEF\xBF\xBE"},
                                                            {"Feff", "\xEF\xBB\xBF"}};
    for (const std::size_t offset : {0, 15, 16, 31}) {
        for (const auto& [name, special] : specials) {
            const std::string at = std::to_string(offset);
            add(std::string(name) + "InNameAt" + at, fieldWith(special, offset) + "\r\nA\tB");
            add(std::string(name) + "InWordAt" + at, "N\r\n" + fieldWith(special, offset) + "\tB");
            add(std::string(name) + "InTranslationAt" + at,
                "N\r\nA\t" + fieldWith(special, offset) + "\r\nC\tD");
        }
    }
    // A three-byte character split between two blocks, in each of its two places.
    for (const std::size_t offset : {14, 15}) {
        add("ThreeBytesSplitAt" + std::to_string(offset),
            kMark8 + "N\r\n" + fieldWith("\xE2\x82\xAC", offset) + "\t" +
                fieldWith("\xEF\xBF\xBF", offset));
    }
    // A surrogate pair split between blocks of the decoded text and of the raw units.
    for (const std::size_t units : {7, 8, 15}) {
        add("SurrogatePairAfter" + std::to_string(units) + "Units",
            utf16(u"N\r\n" + std::u16string(units, u'x') + u"\U0001F600\t" +
                      std::u16string(units, u'y') + u"\U0001F600&",
                  false));
    }
    // UTF-16 decoded eight units at a time: an ASCII run and a Cyrillic run starting at each
    // place of a block, with a unit that leaves the fast forms (a three-byte character, a
    // surrogate, a Latin letter among Cyrillic, a Cyrillic one among Latin) in each lane,
    // both byte orders, and an odd final byte.
    for (const bool bigEndian : {false, true}) {
        const std::string order = bigEndian ? "BigEndian" : "LittleEndian";
        for (const std::size_t offset : {0, 7, 8, 15, 16}) {
            const std::string at = std::to_string(offset);
            const std::u16string lead(offset, u'я');
            add("Utf16AsciiRunAt" + at + order,
                utf16(u"N\r\n" + lead + u"plain ascii words, long enough\tx", bigEndian));
            add("Utf16CyrillicRunAt" + at + order,
                utf16(u"N\r\n" + std::u16string(offset, u'a') +
                          u"ЁЖИКИ-ЁЖИКИ-ЁЖИКИ-ЁЖИКИ\tёжик ёжик ёжик ёжик ёжик",
                      bigEndian) +
                    "B");
        }
        for (std::size_t lane = 0; lane < 8; ++lane) {
            const std::string at = std::to_string(lane);
            for (const auto& [name, unit] :
                 std::initializer_list<std::pair<const char*, char16_t>>{{"Euro", u'€'},
                                                                         {"LowSurrogate", 0xDC00},
                                                                         {"HighSurrogate", 0xD800},
                                                                         {"Ffff", 0xFFFF},
                                                                         {"Latin", u'q'},
                                                                         {"Cyrillic", u'Ж'}}) {
                // The name line, CR LF and the word take 8 units, so the translation starts a
                // block: one of ASCII, one of Cyrillic, each with `unit` in lane `lane`.
                std::u16string ascii(8, u'x');
                std::u16string cyrillic(8, u'ж');
                ascii[lane] = unit;
                cyrillic[lane] = unit;
                add(std::string("Utf16") + name + "InLane" + at + order,
                    utf16(u"Name\r\nW\t" + ascii + cyrillic + u"xxxxxxxx", bigEndian));
            }
        }
        // A surrogate pair across the edge of two blocks, after ASCII and after Cyrillic.
        add("Utf16PairAcrossBlocksAfterAscii" + order,
            utf16(u"Name\r\nW\txxxxxxx\U0001F600xxxxxxxyyyyyyyy", bigEndian));
        add("Utf16PairAcrossBlocksAfterCyrillic" + order,
            utf16(u"Name\r\nW\tжжжжжжж\U0001F600жжжжжжжжжжжжжжж", bigEndian));
    }
    // Ё, ё and the unassigned byte 98 of windows-1251 in every place of a block.
    for (const std::size_t offset : {0, 7, 15, 16, 31}) {
        const std::string at = std::to_string(offset);
        add("Windows1251YoAt" + at,
            "N\xFF\r\n" + fieldWith("\xA8\xB8", offset) + "\t" + fieldWith("\x98&", offset));
    }
    // Blocks of the code page's alphabet (А..я, C0..FF) and ASCII, decoded sixteen bytes at a
    // time, with a byte outside both (Ё, ё, 98, a dash, a byte of the alphabet's edges) in
    // each place: the name line, CR LF and the word take 16 bytes, so the translation starts
    // a block.
    for (std::size_t place = 0; place < 16; ++place) {
        const std::string at = std::to_string(place);
        for (const auto& [name, byte] :
             std::initializer_list<std::pair<const char*, char>>{{"Yo", '\xA8'},
                                                                 {"SmallYo", '\xB8'},
                                                                 {"Unassigned98", '\x98'},
                                                                 {"Dash", '\x97'},
                                                                 {"BelowAlphabet", '\xBF'},
                                                                 {"AlphabetFirst", '\xC0'},
                                                                 {"AlphabetLast", '\xFF'},
                                                                 {"Latin", 'q'}}) {
            std::string alphabet = "\xC6\xE8\xE7\xED\xFC \xEC\xE8\xF0 \xC4\xE0\xEB\xFC";
            std::string mixed = "a\xC6 b\xE8 c\xE7 d\xED e";  // letters of both, mixed
            alphabet.resize(16, '\xFF');
            mixed.resize(16, 'z');
            alphabet[place] = byte;
            mixed[place] = byte;
            add(std::string("Windows1251") + name + "InPlace" + at,
                "Name\xFF\r\nWordyyy\t" + alphabet + mixed + "\xE0\xE0\xE0\xE0\r\nA\tB");
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Edges, EveryForm, ::testing::ValuesIn(edgeCases()));

TEST(EveryForm, LargeWordListGivesTheSameCardFile) {
    std::string wordList = "Name \"&\" <x>\r\n";
    for (int i = 0; i < 40000; ++i) {
        wordList += std::string(static_cast<std::size_t>(i % 37), 'w') + (i % 5 == 0 ? "&" : "") +
                    "\t\xD0\xB6" + std::string(static_cast<std::size_t>(i % 23), 't') +
                    (i % 7 == 0 ? "\x01<" : "") + (i % 3 == 0 ? "\r\n" : "\n");
    }
    const auto [scalar, sse2, fastest] = convertInEveryForm(wordList);
    ASSERT_TRUE(scalar.result.status.ok());
    EXPECT_TRUE(sse2.document == scalar.document);
    EXPECT_TRUE(fastest.document == scalar.document);
}

}  // namespace
}  // namespace vyxtest
