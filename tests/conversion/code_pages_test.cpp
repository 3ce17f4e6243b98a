// SPDX-License-Identifier: MIT
// The encodings users can name: the names and aliases they may write, and every single-byte
// table checked byte by byte against the system's iconv.

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "decode/code_pages.h"
#include "instruction_sets.h"
#include "simd/byte_scan.h"
#include "vyx/conversion.h"
#include "vyx/encodings.h"

namespace {

// Checks the names by which an encoding can be chosen, and the tables that turn the upper 128
// bytes of a single-byte encoding into UTF-16 code units. Name rows go through the lookup and must
// come out as the expected encoding, while the listed canonical names must also survive the trip
// back. Table rows pair an encoding with iconv's name for it and feed two tests: one compares the
// table with iconv byte by byte, the other converts a large word list under three instruction sets
// and compares the documents.
struct NameRow {
    const char* written;
    vyx::TextEncoding encoding;
};

class EncodingNameTest : public ::testing::TestWithParam<NameRow> {};

TEST_P(EncodingNameTest, FindsItsEncoding) {
    // Starts at a value that no row expects, so a lookup that returned true without setting the
    // result would fail the comparison below.
    vyx::TextEncoding found = vyx::TextEncoding::Automatic;
    ASSERT_TRUE(vyx::encodingFromName(GetParam().written, found));
    EXPECT_EQ(found, GetParam().encoding);
}

using E = vyx::TextEncoding;
INSTANTIATE_TEST_SUITE_P(
    NamesAndAliases, EncodingNameTest,
    ::testing::Values(
        NameRow{"utf-8", E::Utf8}, NameRow{"UTF8", E::Utf8}, NameRow{"utf_8", E::Utf8},
        NameRow{"UTF-16LE", E::Utf16LittleEndian}, NameRow{"utf16be", E::Utf16BigEndian},
        NameRow{"windows-1251", E::Windows1251}, NameRow{"CP1251", E::Windows1251},
        NameRow{"Windows1251", E::Windows1251}, NameRow{"cp1252", E::Windows1252},
        NameRow{"KOI8-R", E::Koi8R}, NameRow{"koi8r", E::Koi8R}, NameRow{"koi8-u", E::Koi8U},
        NameRow{"IBM866", E::Cp866}, NameRow{"866", E::Cp866}, NameRow{"ISO-8859-5", E::Iso8859_5},
        NameRow{"iso8859-5", E::Iso8859_5}, NameRow{"ISO_8859-5", E::Iso8859_5},
        NameRow{"cyrillic", E::Iso8859_5}, NameRow{"mac-cyrillic", E::MacCyrillic},
        NameRow{"x-mac-cyrillic", E::MacCyrillic}, NameRow{"MacCyrillic", E::MacCyrillic}));

TEST(EncodingNames, UnknownAndEmptyNamesAreRefused) {
    // Near misses matter here: "windows-125", "cp86" and "koi8" are beginnings of accepted names,
    // "utf-16" lacks its byte order, and "utf-8 " differs from a good name only by the trailing
    // space.
    for (const char* name : {"", "-", "auto", "utf-16", "latin1", "koi8", "windows-125", "cp86",
                             "iso-8859-1", "utf-8 "}) {
        SCOPED_TRACE(name);
        vyx::TextEncoding found = E::Koi8U;
        EXPECT_FALSE(vyx::encodingFromName(name, found));
    }
}

TEST(EncodingNames, EveryListedNameIsItsEncodingsCanonicalName) {
    const std::vector<std::string> names = vyx::encodingNames();
    // The order is compared as well as the contents, so a new encoding needs its name added here
    // at the same position as in the list.
    EXPECT_EQ(names, (std::vector<std::string>{"utf-8", "utf-16le", "utf-16be", "utf-32le",
                                               "utf-32be", "windows-1251", "windows-1252", "koi8-r",
                                               "koi8-u", "cp866", "iso-8859-5", "mac-cyrillic"}));
    for (const std::string& name : names) {
        vyx::TextEncoding found = E::Automatic;
        ASSERT_TRUE(vyx::encodingFromName(name, found)) << name;
        EXPECT_EQ(vyx::encodingName(found), name);
    }
}

// The character iconv decodes one byte to, as a UTF-16 code unit; -1 when iconv holds the
// byte unassigned.
int iconvDecode(const char* iconvName, unsigned char byte) {
    // The target comes first and the source second. Naming the byte order keeps iconv from putting
    // a byte-order mark in front, which would upset the two-byte check below.
    iconv_t converter = iconv_open("UTF-16LE", iconvName);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv does not know " << iconvName;
        return -1;
    }
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[8] = {};
    char* inPointer = in;
    char* outPointer = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    // iconv moves the pointers and lowers the counts as it goes, so the size of the buffer minus
    // what is left is the number of bytes written.
    const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    // Exactly two bytes means one UTF-16 code unit; anything else cannot be compared with a single
    // table entry.
    if (result == static_cast<std::size_t>(-1) || sizeof out - outLeft != 2) {
        return -1;
    }
    // Low byte first: 0xC0 in windows-1251 gives 0x10, 0x04, and 0x10 | 0x04 << 8 is 0x0410.
    return out[0] | out[1] << 8;
}

struct TableRow {
    E encoding;
    const char* iconvName;
};

class CodePageTableTest : public ::testing::TestWithParam<TableRow> {};

TEST_P(CodePageTableTest, MatchesIconvForEveryHighByte) {
    const std::uint16_t* table = vyx::codePageHighHalf(GetParam().encoding);
    // Has to stop the test, not just record a failure, because the loop indexes the table.
    ASSERT_NE(table, nullptr);
    int unassigned = 0;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const int expected = iconvDecode(GetParam().iconvName, static_cast<unsigned char>(byte));
        if (expected < 0) {
            // As Windows reads it: the C1 control of the same value.
            EXPECT_EQ(table[byte - 0x80], byte) << "unassigned byte " << std::hex << byte;
            ++unassigned;
        } else {
            EXPECT_EQ(table[byte - 0x80], expected) << "byte " << std::hex << byte;
        }
    }
    // Only windows-1252 (five bytes) and windows-1251 (one) leave bytes unassigned.
    EXPECT_LE(unassigned, 5);
}

INSTANTIATE_TEST_SUITE_P(SingleByteCodePages, CodePageTableTest,
                         ::testing::Values(TableRow{E::Windows1251, "WINDOWS-1251"},
                                           TableRow{E::Windows1252, "WINDOWS-1252"},
                                           TableRow{E::Koi8R, "KOI8-R"},
                                           TableRow{E::Koi8U, "KOI8-U"},
                                           TableRow{E::Cp866, "CP866"},
                                           TableRow{E::Iso8859_5, "ISO-8859-5"},
                                           TableRow{E::MacCyrillic, "MACCYRILLIC"}),
                         [](const ::testing::TestParamInfo<TableRow>& info) {
                             std::string name = vyx::encodingName(info.param.encoding);
                             for (char& c : name) {
                                 c = (c == '-') ? '_' : c;
                             }
                             return name;
                         });

// Every byte in every place of a block of the code page's alphabet, and of a block of ASCII,
// decoded the same by every form.
TEST_P(CodePageTableTest, EveryByteDecodesAlikeInEveryForm) {
    const std::uint16_t* table = vyx::codePageHighHalf(GetParam().encoding);
    ASSERT_NE(table, nullptr);
    // Sixteen letters of the upper half, the last ones that take two bytes in UTF-8.
    std::string alphabet;
    for (int byte = 0xFF; byte >= 0x80 && alphabet.size() < 16; --byte) {
        if (table[byte - 0x80] >= 0x80 && table[byte - 0x80] < 0x800) {
            alphabet += static_cast<char>(byte);
        }
    }
    // A full block is required, since the loop below writes to places 0 to 15 of a copy.
    ASSERT_EQ(alphabet.size(), 16u);
    std::string wordList = "Name\r\nWordyyy\t";  // 16 bytes: the translation starts a block
    for (int byte = 0; byte < 256; ++byte) {
        // These three are the separators of the word list itself and would break up the one long
        // translation.
        if (byte == '\t' || byte == '\r' || byte == '\n') {
            continue;
        }
        // Each pass adds 32 bytes, the altered alphabet and then the altered ASCII, so one byte
        // value takes 16 * 32 = 512 bytes and later blocks keep the same alignment.
        for (std::size_t place = 0; place < 16; ++place) {
            std::string block = alphabet;
            std::string ascii = "plain ascii text";
            block[place] = static_cast<char>(byte);
            ascii[place] = static_cast<char>(byte);
            wordList += block + ascii;
        }
    }
    wordList += "\r\nA\tB";
    vyx::ConversionOptions options;
    options.encoding = GetParam().encoding;
    std::string documents[3];
    for (int i = 0; i < 3; ++i) {
        // Lives until the end of the pass, so it has to be declared before the conversion it
        // applies to.
        const vyxtest::InstructionSetScope scope(vyxtest::kEveryInstructionSet[i]);
        const vyx::ConversionResult result = vyx::convertBytes(wordList, options, documents[i]);
        ASSERT_TRUE(result.status.ok()) << result.status.message();
    }
    // The documents are compared only with each other; whether the table is right is left to the
    // iconv test. Comparing inside EXPECT_TRUE keeps a mismatch from printing documents of well
    // over 100,000 bytes.
    EXPECT_TRUE(documents[1] == documents[0]);
    EXPECT_TRUE(documents[2] == documents[0]);
}

TEST(CodePageTables, MultiByteEncodingsHaveNone) {
    for (E encoding : {E::Automatic, E::Utf8, E::Utf16LittleEndian, E::Utf16BigEndian}) {
        EXPECT_EQ(vyx::codePageHighHalf(encoding), nullptr) << vyx::encodingName(encoding);
    }
}

}  // namespace
