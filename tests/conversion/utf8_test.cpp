// SPDX-License-Identifier: MIT
// UTF-8 validation and measuring in its portable and vector forms: every kind of lead and
// continuation byte, valid and not, at each place around the 16-byte blocks, after ASCII and
// after two-byte characters; and whole conversions of UTF-8 through either form.

#include <gtest/gtest.h>

#include "decode/utf8.h"
#include "instruction_sets.h"
#include "word_lists.h"

namespace vyxtest {
namespace {

struct Sequence {
    const char* label;
    std::string bytes;
    // What validation makes of the sequence alone: how many of its bytes are valid, their
    // UTF-16 units, and whether an invalid byte stops it (false: valid, or cut off by the end).
    std::size_t validBytes;
    std::uint64_t units;
    bool invalid;
    bool atTheEnd = false;  // placed last, with nothing after it
};

const Sequence kSequences[] = {
    {"Ascii", "q", 1, 1, false},
    {"TwoBytes", "\xD0\x96", 2, 1, false},
    {"LowestTwoBytes", "\xC2\x80", 2, 1, false},
    {"HighestTwoBytes", "\xDF\xBF", 2, 1, false},
    {"ThreeBytes", "\xE2\x82\xAC", 3, 1, false},
    {"LowestThreeBytes", "\xE0\xA0\x80", 3, 1, false},
    {"LastBeforeSurrogates", "\xED\x9F\xBF", 3, 1, false},
    {"HighestThreeBytes", "\xEF\xBF\xBF", 3, 1, false},
    {"FourBytes", "\xF0\x9F\x98\x80", 4, 2, false},
    {"LowestFourBytes", "\xF0\x90\x80\x80", 4, 2, false},
    {"HighestFourBytes", "\xF4\x8F\xBF\xBF", 4, 2, false},
    {"LoneContinuation", "\x80", 0, 0, true},
    {"LastContinuationValue", "\xBF", 0, 0, true},
    {"OverlongC0", "\xC0\x80", 0, 0, true},
    {"OverlongC1", "\xC1\xBF", 0, 0, true},
    {"LeadThenAscii", "\xD0q", 0, 0, true},
    {"LeadThenLead", "\xD0\xD0\x96", 0, 0, true},
    {"ContinuationTooMany", "\xD0\x96\x80", 2, 1, true},
    {"OverlongThreeBytes", "\xE0\x9F\xBF", 0, 0, true},
    {"Surrogate", "\xED\xA0\x80", 0, 0, true},
    {"ThreeBytesThenAscii", "\xE2\x82q", 0, 0, true},
    {"OverlongFourBytes", "\xF0\x8F\xBF\xBF", 0, 0, true},
    {"AboveU10FFFF", "\xF4\x90\x80\x80", 0, 0, true},
    {"LeadF5", "\xF5\x80\x80\x80", 0, 0, true},
    {"LeadFE", "\xFE", 0, 0, true},
    {"LeadFF", "\xFF", 0, 0, true},
    {"FourBytesThenAscii", "\xF0\x9F\x98q", 0, 0, true},
    {"TwoBytesCutOff", "\xD0", 0, 0, false, true},
    {"ThreeBytesCutOff", "\xE2\x82", 0, 0, false, true},
    {"FourBytesCutOff", "\xF0\x9F\x98", 0, 0, false, true},
};

struct Placement {
    std::string label;
    std::string bytes;
    std::size_t validLength;
    std::uint64_t units;
    bool invalid;
};

void PrintTo(const Placement& p, std::ostream* out) {
    *out << p.label;
}

// Each sequence after `offset` bytes of ASCII or of two-byte characters (and one ASCII byte
// when `offset` is odd), followed by 40 more bytes of the same kind unless it is placed last.
std::vector<Placement> placements() {
    std::vector<Placement> all;
    for (const bool cyrillic : {false, true}) {
        for (const std::size_t offset : {0, 1, 14, 15, 16, 17, 30, 31, 32, 47}) {
            std::string before;
            std::uint64_t beforeUnits = 0;
            for (std::size_t i = 0; i + (cyrillic ? 1 : 0) < offset; i += cyrillic ? 2 : 1) {
                before += cyrillic ? "\xD0\xB4" : "a";
                ++beforeUnits;
            }
            if (before.size() < offset) {
                before += 'a';
                ++beforeUnits;
            }
            std::string filler;
            for (std::size_t i = 0; i < 20; ++i) {
                filler += cyrillic ? "\xD0\xB6" : "zz";
            }
            for (const Sequence& s : kSequences) {
                Placement p;
                p.label = std::string(s.label) + (cyrillic ? "AfterCyrillic" : "AfterAscii") +
                          std::to_string(offset);
                p.bytes = before + s.bytes;
                const bool wholeValid = !s.invalid && !s.atTheEnd;
                if (!s.atTheEnd) {
                    p.bytes += filler;
                }
                p.validLength = offset + s.validBytes + (wholeValid ? filler.size() : 0);
                p.units = beforeUnits + s.units + (wholeValid ? (cyrillic ? 20 : 40) : 0);
                p.invalid = s.invalid;
                all.push_back(std::move(p));
            }
        }
    }
    return all;
}

class Utf8Forms : public ::testing::TestWithParam<Placement> {};

TEST_P(Utf8Forms, BothFindTheValidPrefixAndItsUnits) {
    const Placement& p = GetParam();
    const ExactBytes exact(p.bytes);
    const auto* bytes = reinterpret_cast<const unsigned char*>(exact.view().data());
    for (const bool vector : {false, true}) {
        SCOPED_TRACE(vector ? "vector" : "scalar");
        bool invalid = !p.invalid;
        std::uint64_t units = 7;  // added to, not replaced
        const std::size_t valid =
            vector ? vyx::validUtf8PrefixVector(bytes, p.bytes.size(), invalid, units)
                   : vyx::validUtf8PrefixScalar(bytes, p.bytes.size(), invalid, units);
        EXPECT_EQ(valid, p.validLength);
        EXPECT_EQ(invalid, p.invalid);
        EXPECT_EQ(units, 7 + p.units);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, Utf8Forms, ::testing::ValuesIn(placements()),
                         [](const ::testing::TestParamInfo<Placement>& info) {
                             return info.param.label;
                         });

// Long runs: a lead at the last place of one block and its continuation in the next, block
// after block, and an invalid byte far into the text.
TEST(Utf8Forms, LongTextsGiveTheSameAnswer) {
    std::vector<std::string> texts;
    std::string mixed;
    for (int i = 0; i < 5000; ++i) {
        mixed += std::string(static_cast<std::size_t>(i % 17), 'w') + "\xD0\xB6" +
                 (i % 11 == 0 ? "\xE2\x82\xAC" : "") + (i % 29 == 0 ? "\xF0\x9F\x98\x80" : "");
    }
    texts.push_back(mixed);
    std::string shifted = "a";
    for (int i = 0; i < 5000; ++i) {
        shifted += "\xD1\x8F";
    }
    texts.push_back(shifted);
    texts.push_back(mixed + "\xC0" + mixed);
    texts.push_back(shifted + "\xD1");
    for (const std::string& text : texts) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        bool scalarInvalid = false;
        bool vectorInvalid = false;
        std::uint64_t scalarUnits = 0;
        std::uint64_t vectorUnits = 0;
        EXPECT_EQ(vyx::validUtf8PrefixScalar(bytes, text.size(), scalarInvalid, scalarUnits),
                  vyx::validUtf8PrefixVector(bytes, text.size(), vectorInvalid, vectorUnits));
        EXPECT_EQ(scalarInvalid, vectorInvalid);
        EXPECT_EQ(scalarUnits, vectorUnits);
    }
}

// The measured length, the warning's line and byte and the card file are the same whichever
// form checks the text.
class Utf8Conversions : public ::testing::TestWithParam<const char*> {};

TEST_P(Utf8Conversions, GiveTheSameResultInEitherForm) {
    const std::string wordList = GetParam();
    const Converted vector = convert(wordList);
    Converted scalar;
    {
        const InstructionSetScope portable(InstructionSet::Portable);
        scalar = convert(wordList);
    }
    EXPECT_EQ(vector.result.status.message(), scalar.result.status.message());
    EXPECT_EQ(vector.document, scalar.document);
    EXPECT_EQ(vector.result.report.invalidUtf8Line, scalar.result.report.invalidUtf8Line);
    EXPECT_EQ(vector.result.report.invalidUtf8Byte, scalar.result.report.invalidUtf8Byte);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Conversions,
    ::testing::Values("\xEF\xBB\xBFСловарь для проверки\r\nслово\tword\r\nещё слово\tmore\r\n",
                      "Словарь для проверки\r\nслово\tword\r\nещё \xC0\xC1 слово\tmore\r\n",
                      "\xEF\xBB\xBF\xD0\xA1\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x80\xD1\x8C "
                      "\xD1\x81\r\nslovo\tword \xD1\r\n"));

}  // namespace
}  // namespace vyxtest
