// SPDX-License-Identifier: MIT
// Files that are no word list, dropped on the window or named to vyxconv by mistake, refused by
// the automatic reading instead of read as hundreds of nonsense cards; lists that merely look a
// little like them converted; and UTF-32, with its mark or without.

#include <gtest/gtest.h>

#include <random>

#include "card_file_reader.h"
#include "scratch_directory.h"
#include "vyx/encodings.h"
#include "word_lists.h"

namespace vyxtest {
namespace {

using namespace std::string_literals;

Converted convertAutomatically(std::string_view bytes) {
    return convert(bytes, vyx::SideOrder::Normal, nullptr, "w.txt", vyx::ListFormat::Automatic);
}

std::string randomBytes(std::size_t size) {
    std::mt19937 generator(27);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

// A head as the program that writes the kind would, then what such files hold.
std::string withBody(std::string head) {
    return head + randomBytes(4096);
}

struct ForeignCase {
    const char* label;
    std::string bytes;
    std::string kind;  // the status's detail: "" for binary data of no known kind
};

void PrintTo(const ForeignCase& c, std::ostream* out) {
    *out << c.label;
}

class ForeignFile : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignFile, IsRefusedByTheAutomaticReadingAndNamed) {
    const ForeignCase& c = GetParam();
    const Converted converted = convertAutomatically(c.bytes);
    EXPECT_EQ(converted.result.status.kind(), vyx::ErrorKind::NotText)
        << converted.result.status.message();
    EXPECT_EQ(converted.result.status.detail(), c.kind);
    EXPECT_TRUE(converted.document.empty());
}

// The plain format reads whatever bytes it is given, as it always did.
TEST_P(ForeignFile, IsReadByThePlainFormatAsBefore) {
    const Converted converted = convert(GetParam().bytes);
    EXPECT_NE(converted.result.status.kind(), vyx::ErrorKind::NotText);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ForeignFile,
    ::testing::Values(
        ForeignCase{"Png", readFile(VYX_IMAGES "/vyxgen-48.png"), "PNG"},
        ForeignCase{"Gif", withBody("GIF89a\x10\0\x10\0"s), "GIF"},
        ForeignCase{"Jpeg", withBody("\xFF\xD8\xFF\xE0\0\x10JFIF\0"s), "JPEG"},
        ForeignCase{"Pdf", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< >>\nendobj\n"s, "PDF"},
        ForeignCase{"Zip", withBody("PK\x03\x04\x14\0\0\0\x08\0"s), "ZIP"},
        ForeignCase{"EmptyZip", "PK\x05\x06"s + std::string(18, '\0'), "ZIP"},
        ForeignCase{"OldOfficeDocument", withBody("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"s),
                    "Microsoft Office"},
        ForeignCase{"Gzip", withBody("\x1F\x8B\x08\0\0\0\0\0"s), "gzip"},
        ForeignCase{"Elf",
                    withBody("\x7F"
                             "ELF\x02\x01\x01\0"s +
                             std::string(8, '\0')),
                    "ELF"},
        ForeignCase{"WindowsProgram",
                    "MZ\x90\0\x03\0\0\0\x04\0\0\0\xFF\xFF\0\0"s + std::string(48, '\0') +
                        "This program cannot be run in DOS mode.\r\r\n$" + std::string(64, '\0'),
                    "Windows program"},
        ForeignCase{"Sqlite", withBody("SQLite format 3\0"s), "SQLite"},
        ForeignCase{"Mp4",
                    withBody("\0\0\0\x20"
                             "ftypisom"s),
                    "MP4"},
        // Of no known kind: random bytes, and a program's data.
        ForeignCase{"RandomBytes", randomBytes(1 << 20), ""},
        ForeignCase{"RandomBytesShort", randomBytes(300), ""},
        ForeignCase{"Records", "\x01\0\0\0\xC8\x02\0\0word\0\0\0\0\x03\0\x90\0"s, ""}),
    [](const ::testing::TestParamInfo<ForeignCase>& info) {
        return std::string(info.param.label);
    });

// Lists that hold a stray control, NUL padding or a start that a signature also has: text,
// converted with no refusal.
TEST(ForeignFile, ListsThatLookALittleLikeOneConvert) {
    const std::string cards = "cat\tкошка\r\ndog\tсобака\r\nbird\tптица\r\n";
    const struct {
        const char* label;
        std::string bytes;
    } rows[] = {
        {"StrayControls", "Lesson\r\n" + cards + "a\x01\tb\x02\r\nc\tdel\x7F\r\ne\x08\tf\r\n"},
        {"NulPadding", "Lesson\r\n" + cards + std::string(100000, '\0')},
        {"CtrlZAtTheEnd", "Lesson\r\n" + cards + "\x1A"},
        {"EscapesOfATerminal", "Lesson\r\n\x1B[1mcat\x1B[0m\tкошка\r\n" + cards},
        {"FormFeeds", "Lesson\r\n" + cards + "\f" + cards + "\f"},
        {"MzAsAWord", "MZ\tмз\r\nBZh\tбжх\r\nID3\tтег\r\n" + cards},
        {"RiffAsAName", "RIFF\r\n" + cards},
        // Controls and NULs in every line, but in UTF-8 text.
        {"ControlsInUtf8Text", "Lesson\r\n" + cards + "a\x01б\tв\x02\r\nг\x03\tд\x04\r\n"},
        {"NulsInUtf8Text", "Lesson\r\n" + cards + "a\0б\tв\0\r\nг\0\tд\0\r\nе\0\tё\0\r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const Converted converted = convertAutomatically(row.bytes);
        EXPECT_TRUE(converted.result.status.ok()) << converted.result.status.message();
        EXPECT_GE(converted.result.report.cardCount, 3u);
    }
}

TEST(ForeignFile, TheMessageNamesTheFileAndWhatItHolds) {
    vyx::Status status(vyx::ErrorKind::NotText);
    status.setPath("deck.txt");
    EXPECT_EQ(vyx::messageForDisplay(status.message()),
              "\"deck.txt\" is not a word list: it holds binary data, not text.");
    status.setDetail("PNG");
    EXPECT_EQ(vyx::messageForDisplay(status.message()),
              "\"deck.txt\" is not a word list: it holds PNG data.");
}

// UTF-32, as iconv writes it: with its mark read by it, without one where every unit is a
// character; a unit that is none and a cut-off last unit become U+FFFD.
std::string utf32(std::u32string_view text, bool bigEndian, bool mark = true) {
    std::string bytes;
    const auto put = [&](char32_t c) {
        for (int i = 0; i < 4; ++i) {
            const int shift = bigEndian ? 24 - 8 * i : 8 * i;
            bytes += static_cast<char>((static_cast<std::uint32_t>(c) >> shift) & 0xFF);
        }
    };
    if (mark) {
        put(U'\uFEFF');
    }
    for (const char32_t c : text) {
        put(c);
    }
    return bytes;
}

const std::u32string kList = U"Урок\r\ncat\tкошка\r\n\U0001F600\tсмайлик\r\n";
const Cards kListCards = {{"cat", "кошка"}, {"\xF0\x9F\x98\x80", "смайлик"}};

struct Utf32Case {
    const char* label;
    std::string bytes;
    vyx::TextEncoding encoding;
    bool guessed;
    Cards cards;
};

void PrintTo(const Utf32Case& c, std::ostream* out) {
    *out << c.label;
}

class Utf32 : public ::testing::TestWithParam<Utf32Case> {};

TEST_P(Utf32, IsReadInItsByteOrder) {
    const Utf32Case& c = GetParam();
    const Converted converted = convertAutomatically(c.bytes);
    ASSERT_TRUE(converted.result.status.ok()) << converted.result.status.message();
    EXPECT_EQ(converted.result.report.encoding, c.encoding);
    EXPECT_EQ(converted.result.report.encodingGuessed, c.guessed);
    const ReadCardFile read = readCardFile(converted.document);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.cards, c.cards);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, Utf32,
    ::testing::Values(Utf32Case{"LittleEndian", utf32(kList, false),
                                vyx::TextEncoding::Utf32LittleEndian, false, kListCards},
                      Utf32Case{"BigEndian", utf32(kList, true), vyx::TextEncoding::Utf32BigEndian,
                                false, kListCards},
                      Utf32Case{"LittleEndianWithoutMark", utf32(kList, false, false),
                                vyx::TextEncoding::Utf32LittleEndian, true, kListCards},
                      Utf32Case{"BigEndianWithoutMark", utf32(kList, true, false),
                                vyx::TextEncoding::Utf32BigEndian, true, kListCards},
                      Utf32Case{"NoCharacterAndACutUnit",
                                utf32(U"N\r\na\tb\r\nc\t", false) + "\x00\xD8\x00\x00\x41\x00"s,
                                vyx::TextEncoding::Utf32LittleEndian,
                                false,
                                {{"a", "b"}, {"c", kReplacement + kReplacement}}}),
    [](const ::testing::TestParamInfo<Utf32Case>& info) { return std::string(info.param.label); });

TEST(Utf32, CanBeChosenByName) {
    vyx::TextEncoding encoding = vyx::TextEncoding::Automatic;
    ASSERT_TRUE(vyx::encodingFromName("UTF-32LE", encoding));
    EXPECT_EQ(encoding, vyx::TextEncoding::Utf32LittleEndian);
    ASSERT_TRUE(vyx::encodingFromName("utf32be", encoding));
    EXPECT_EQ(encoding, vyx::TextEncoding::Utf32BigEndian);

    vyx::ConversionOptions options;
    options.encoding = vyx::TextEncoding::Utf32BigEndian;
    std::string document;
    const vyx::ConversionResult result =
        vyx::convertBytes(utf32(kList, true, false), options, document);
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_EQ(readCardFile(document).cards, kListCards);
}

// The plain format knows the marks of UTF-8 and UTF-16 alone: UTF-32's little-endian mark is
// UTF-16's and a NUL there, as the card programs' own lists have always been read.
TEST(Utf32, ThePlainFormatReadsItsMarkAsUtf16) {
    const Walk walked = walk(utf32(U"N\r\n", false));
    ASSERT_TRUE(walked.status.ok()) << walked.status.message();
    ASSERT_EQ(walked.names.size(), 1u);
    EXPECT_EQ(walked.names[0].substr(0, 1), std::string(1, '\0'));
}

}  // namespace
}  // namespace vyxtest
