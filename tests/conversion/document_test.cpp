// SPDX-License-Identifier: MIT
// The card document's bytes: its fixed pieces, the side order, and escaping.

#include <gtest/gtest.h>

#include "word_lists.h"

namespace vyxtest {
namespace {

using vyx::SideOrder;

// A list holding a name line and no cards is a valid input: the card list comes out empty, yet its
// closing tag still stands on its own line after a TAB. The name is spelled out in UTF-8 bytes, so
// this comparison does not depend on how the compiler reads the source file.
TEST(CardDocument, NameWithoutCards) {
    const std::string words = kMark8 + "ИМЯ КАРТОТЕКИ\r\n";
    const Converted converted = convert(words);
    // ASSERT, not EXPECT: after a failed conversion there is no document worth comparing, and the
    // status message says more than a mismatch would.
    ASSERT_TRUE(converted.result.status.ok()) << converted.result.status.message();
    EXPECT_EQ(converted.document,
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>"
              "<cardlist name=\"\xD0\x98\xD0\x9C\xD0\xAF \xD0\x9A\xD0\x90\xD0\xA0\xD0\xA2\xD0\x9E"
              "\xD0\xA2\xD0\x95\xD0\x9A\xD0\x98\">\n\t</cardlist>");
    EXPECT_EQ(converted.result.report.cardCount, 0u);
    // The size of the input, its mark and CR LF included, not that of the document written.
    EXPECT_EQ(converted.result.report.byteCount, words.size());
}

// The input is UTF-16 and the document UTF-8, so this also covers the change of encoding.
// Reversing swaps the two sides within the card; the name stays as it is.
TEST(CardDocument, OneCardInEitherOrder) {
    const std::string wordList = utf16(u"Имя\r\nслово\tперевод\r\n", false);

    const Converted normal = convert(wordList, SideOrder::Normal);
    ASSERT_TRUE(normal.result.status.ok()) << normal.result.status.message();
    // Every byte of layout counts: no line break after the XML declaration, the closing card tag
    // one TAB deeper than its opening one, and no line end after the last tag.
    EXPECT_EQ(normal.document,
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><cardlist name=\"Имя\">\n"
              "\t<card sides=\"2\">\n"
              "\t\t<side type=\"txt\">слово</side>\n"
              "\t\t<side type=\"txt\">перевод</side>\n"
              "\t\t</card>\n"
              "\t</cardlist>");
    EXPECT_EQ(normal.result.report.cardCount, 1u);

    const Converted reverse = convert(wordList, SideOrder::Reverse);
    ASSERT_TRUE(reverse.result.status.ok()) << reverse.result.status.message();
    EXPECT_EQ(reverse.document,
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><cardlist name=\"Имя\">\n"
              "\t<card sides=\"2\">\n"
              "\t\t<side type=\"txt\">перевод</side>\n"
              "\t\t<side type=\"txt\">слово</side>\n"
              "\t\t</card>\n"
              "\t</cardlist>");
}

// A line without a TAB belongs to the word that goes on in the next line, so "A" and "B" make one
// word with the CR LF between them. The first TAB ends the word and later ones are part of the
// translation: D, then "E\tF". Three lines thus give two cards.
TEST(CardDocument, CardsInLineOrderWithLineEndsKeptInsideAWord) {
    const Converted converted = convert("N\r\nA\r\nB\tC\r\nD\tE\tF\r\n");
    ASSERT_TRUE(converted.result.status.ok()) << converted.result.status.message();
    EXPECT_EQ(converted.document,
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><cardlist name=\"N\">\n"
              "\t<card sides=\"2\">\n"
              "\t\t<side type=\"txt\">A\r\nB</side>\n"
              "\t\t<side type=\"txt\">C</side>\n"
              "\t\t</card>\n"
              "\t<card sides=\"2\">\n"
              "\t\t<side type=\"txt\">D</side>\n"
              "\t\t<side type=\"txt\">E\tF</side>\n"
              "\t\t</card>\n"
              "\t</cardlist>");
    EXPECT_EQ(converted.result.report.cardCount, 2u);
}

TEST(CardDocument, AppendedToWhatTheCallerHoldsOnlyOnSuccess) {
    std::string document = "kept";
    vyx::ConversionResult result = vyx::convertBytes("N", SideOrder::Normal, document);
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_EQ(document, "kept" + kHead + "N\">\n\t</cardlist>");

    // An empty input, a byte that UTF-8 never has in a list marked as UTF-8, and a last line
    // without a TAB. The last two fail after a good card A/B, so a converter that appended cards
    // as it read them would leave part of a document here.
    document = "kept";
    for (std::string_view failing :
         {std::string_view(""), std::string_view("\xEF\xBB\xBFN\r\nA\tB\r\n\xFF"),
          std::string_view("N\r\nA\tB\r\nxy")}) {
        result = vyx::convertBytes(failing, SideOrder::Normal, document);
        EXPECT_FALSE(result.status.ok());
        EXPECT_EQ(document, "kept");
    }
}

struct EscapeCase {
    const char* label;
    // A std::string because some lists hold NUL bytes, at which a plain C string would end.
    std::string wordList;
    std::string name;  // as it stands in the document
    Cards sides;       // as they stand in the document, normal order
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of EscapeCase;
// without it a failure would show the object's raw bytes.
void PrintTo(const EscapeCase& c, std::ostream* out) {
    *out << c.label;
}

class Escaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escaping, GivesWellFormedText) {
    const EscapeCase& c = GetParam();
    // Comes before the conversion because a list such as "N\x98" has no mark and is not UTF-8, and
    // the text expected for it holds for one reading of that byte only.
    VYX_SKIP_UNLESS_READ_AS_WINDOWS1251(c.wordList);
    const Converted converted = convert(c.wordList);
    ASSERT_TRUE(converted.result.status.ok()) << converted.result.status.message();
    // The name and sides are passed already escaped, as literals, so the expected text does not
    // rest on the library's own escaping.
    EXPECT_EQ(converted.document, cardDocument(c.name, c.sides));
}

// One stands for each forbidden character, not for each run or byte: "\x0B\x0C" gives two, the
// three bytes EF BF BE give one.
const std::string R = kReplacement;

// Name and sides differ in the quotation mark, which is escaped only in the attribute it would
// end; the apostrophe stays in both. An ampersand is escaped even where the input looks escaped
// already, so "x&amp;" becomes "x&amp;amp;". The surrogate case has a low one without a high one,
// a high one before a TAB and a high one at the end of the text. The control list needs its length
// of 11 to keep the final NUL.
INSTANTIATE_TEST_SUITE_P(
    Characters, Escaping,
    ::testing::Values(
        EscapeCase{"Reserved",
                   "a&b<c>d\"e'f\r\na&b<c>d\"e'f\tx&amp;<y>\"\r\n",
                   "a&amp;b&lt;c&gt;d&quot;e'f",
                   {{"a&amp;b&lt;c&gt;d\"e'f", "x&amp;amp;&lt;y&gt;\""}}},
        EscapeCase{"ForbiddenControls",
                   std::string("\x01N\x08\r\n\x0B\x0C\t\x0E\x1F\0", 11),
                   R + "N" + R,
                   {{R + R, R + R + R}}},
        // In the name attribute a TAB is a character reference, which readers keep as a TAB;
        // in the sides TAB, CR and LF stay as they are.
        EscapeCase{
            "TabCrLfStayInSides", "N\tM\r\nA\r\nB\tC\tD\r\n", "N&#9;M", {{"A\r\nB", "C\tD"}}},
        EscapeCase{"TabsInTheName", "\t\tN\t\r\nA\tB", "&#9;&#9;N&#9;", {{"A", "B"}}},
        EscapeCase{
            "NonCharactersFFFEAndFFFF", kMark8 + "\xEF\xBF\xBE\r\nA\t\xEF\xBF\xBF", R, {{"A", R}}},
        EscapeCase{"UnpairedSurrogate",
                   utf16({u'N', 0xDC00, u'\r', u'\n', 0xD800, u'\t', 0xDBFF}, false),
                   "N" + R,
                   {{R, R}}},
        EscapeCase{
            "NulFromUtf16", utf16({u'N', 0, u'\n', 0, u'\t', u'<'}, true), "N" + R, {{R, "&lt;"}}},
        // Allowed in XML 1.0, so kept: DEL, C1 controls, the edges of the allowed ranges.
        EscapeCase{"AllowedEdges",
                   "\x7F\xC2\x85\r\n\xED\x9F\xBF\xEE\x80\x80\t\xEF\xBF\xBD\xF4\x8F\xBF\xBF",
                   "\x7F\xC2\x85",
                   {{"\xED\x9F\xBF\xEE\x80\x80", "\xEF\xBF\xBD\xF4\x8F\xBF\xBF"}}},
        EscapeCase{"Windows1251Byte98", "N\x98\r\n&\t\x98", "N\xC2\x98", {{"&amp;", "\xC2\x98"}}}));

// A name given with line breaks in it (--name, a spreadsheet's name cell): in the attribute they
// are character references, which readers keep, where raw ones would be read as blanks.
TEST(Escaping, LineBreaksInAGivenNameAreCharacterReferences) {
    vyx::ConversionOptions options;
    // With a name given, the list's first line "N" is neither the name nor part of a word: the
    // only card is still A/B.
    options.nameGiven = true;
    options.name = "Lesson 1\r\nverbs\nand\rnouns\t!";
    std::string document;
    const vyx::ConversionResult result = vyx::convertBytes("N\r\nA\tB\r\n", options, document);
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    // CR LF becomes two references, one for each character, so a lone CR, a lone LF and the pair
    // stay distinct.
    EXPECT_EQ(document, cardDocument("Lesson 1&#13;&#10;verbs&#10;and&#13;nouns&#9;!", {{"A", "B"}}));
}

}  // namespace
}  // namespace vyxtest
