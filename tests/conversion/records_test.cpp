// SPDX-License-Identifier: MIT
// Lists that other programs write, read as records of cells: the tokenizer held to a plain
// model of its rules under every dialect, every way the text may arrive and every instruction
// set; and the cards each kind of list gives, with what the run tells of it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "card_file_reader.h"
#include "instruction_sets.h"
#include "record_model.h"
#include "records/dialects.h"
#include "simd/byte_scan.h"
#include "vyx/conversion.h"

namespace vyxtest {
namespace {

// Every dialect's format, and each with quoted cells kept to their lines.
std::vector<vyx::RecordFormat> everyFormat() {
    // Formats come out in table order, and each one with doubled quotes is followed at once by its
    // single-line twin. Formats without quoting get no twin, since the twin differs only in how
    // quoted cells are read.
    std::vector<vyx::RecordFormat> formats;
    std::size_t count = 0;
    const vyx::DialectEntry* entries = vyx::dialectEntries(count);
    for (std::size_t i = 0; i < count; ++i) {
        formats.push_back(entries[i].format);
        if (entries[i].format.quoting == vyx::Quoting::Doubled) {
            formats.push_back(entries[i].format);
            // Changes the copy pushed just above, so neither the dialect table nor the multi-line
            // entry before it is touched.
            formats.back().multilineQuotes = false;
        }
    }
    return formats;
}

// Text for failure traces only. It names a flag just where it departs from the plain case, so the
// twins made by everyFormat differ in the trace by " single-line". Separators are written raw, so
// a TAB or line break shows as itself.
std::string describedFormat(const vyx::RecordFormat& format) {
    return "cells '" + format.cellSeparator + "' records '" + format.recordSeparator + "'" +
           (format.quoting == vyx::Quoting::Doubled ? " quoted" : "") +
           (format.multilineQuotes ? "" : " single-line") + (format.trimBlanks ? " trimmed" : "");
}

// Texts where the rules meet: quotes doubled, closed, left open, followed by text; separators
// cut by the end; line ends of every kind inside and outside quotes.
std::vector<std::string> edgeTexts() {
    std::vector<std::string> texts = {
        "",
        "\n",
        "a",
        "a\tb\r\nc\td",
        "a\tb\rc\td\r",
        "\"a\"\"b\"\t\"c\nd\"\n\"e\"\tf",
        "\"a\"b\tc\nd\t\"e",
        "x\t\"unclosed\nmore\tlines\nend",
        "a,\"b,c\",d\n\"\"\n,\n",
        "  \"q\",  b\n",
        "apple - яблоко;bread - хлеб;",
        "a: b | c: d\r\n",
        "a - b - c\n - \n-\n",
        "\"a\r\nb\"\t\"\"\"\"\t\"\"\n",
        "a;\"b;c\";\"d\"\"e\"\n",
        "\"",
        "\"\"",
        "\"\"\"",
        "a\t\"b\"\r",
        "\"x\"\r\n\"y\"",
    };
    // Pseudo-random texts from the bytes that matter.
    const std::string alphabet = "a \"\t,;:-|=\r\nя";
    // A fixed seed gives the same 300 texts on each run, so a failure can be repeated. The
    // arithmetic is unsigned and wraps at 32 bits by definition.
    std::uint32_t state = 12345;
    for (int i = 0; i < 300; ++i) {
        std::string text;
        state = state * 1103515245u + 12345u;
        // Takes the upper half of the state because the low bits of such a generator repeat with
        // short periods. The length counts picks, from 0 to 47, so empty texts can occur and a
        // text with Cyrillic letters has more bytes than picks.
        const std::size_t length = (state >> 16) % 48;
        for (std::size_t j = 0; j < length; ++j) {
            state = state * 1103515245u + 12345u;
            // The last byte of the alphabet is the second half of the two-byte letter, and leaving
            // it out of the range keeps it from being picked alone. The alphabet has 14 bytes, so
            // picks run from 0 to 12; pick 12 is the lead byte D1, which the next line expands to
            // the whole letter. A new character must therefore go before that letter.
            const std::size_t pick = (state >> 16) % (alphabet.size() - 1);
            text += alphabet[pick] == '\xD1' ? std::string("я") : std::string(1, alphabet[pick]);
        }
        texts.push_back(text);
    }
    // A long quoted cell and a long record, across the tokenizer's buffer.
    texts.push_back("a\t\"" + std::string(300000, 'x') + "\"\"y\"\tb\nc\td\n");
    // Where a lone comma separates cells, the first record holds 300001 empty cells; where it does
    // not, the same commas are one long run of plain text.
    texts.push_back(std::string(300000, ',') + "\nz,w\n");
    return texts;
}

// The model reads each text once per format, and that single answer is the yardstick for each
// combination of instruction set, piece size and the simple flag. The assertions are fatal, so the
// first mismatch ends the test, with the traces naming its format and text.
TEST(RecordTokenizer, ReadsAsTheModelInEveryDialectFormAndPiece) {
    const std::vector<std::string> texts = edgeTexts();
    for (const vyx::RecordFormat& format : everyFormat()) {
        SCOPED_TRACE(describedFormat(format));
        for (const std::string& text : texts) {
            if (!format.multilineQuotes && text.size() > vyx::RecordTokenizer::kBufferSize) {
                continue;  // beyond the model: see record_model.h
            }
            // Keeps a failure from printing 300000 bytes. The random texts stay under 200 bytes
            // and are shown whole.
            SCOPED_TRACE(text.size() < 200 ? text : text.substr(0, 40) + "…");
            const ModelReading expected = modelRecords(text, format);
            for (const InstructionSet set : kEveryInstructionSet) {
                InstructionSetScope scope(set);
                // The sizes 1, 3 and 17 can part a CR from its LF, a doubled quote or the bytes of
                // one letter; 1 << 20 is larger than any text here, so nothing is cut.
                for (const std::size_t chunk :
                     {std::size_t{1}, std::size_t{3}, std::size_t{17}, std::size_t{1} << 20}) {
                    // Only the two long texts exceed 1000 bytes. They run with pieces of 17 and 1
                    // << 20, as smaller ones would mean 100000 pieces or more per reading.
                    if (text.size() > 1000 && chunk < 17) {
                        continue;
                    }
                    for (const bool simple : {false, true}) {
                        const ModelReading read = tokenizedRecords(text, format, chunk, simple);
                        ASSERT_EQ(read.records.size(), expected.records.size()) << chunk;
                        ASSERT_TRUE(read == expected) << "chunk " << chunk << " simple " << simple;
                    }
                }
            }
        }
    }
}

// The scalar form is the reference here, so this shows that the two agree, not that either follows
// the rule.
TEST(ByteScan, FindAnyFormsAgree) {
    // The padding lies beyond the largest size searched, 200, so kPadding readable bytes follow
    // the text at each size tried.
    std::string bytes(200 + vyx::scan::kPadding, 'a');
    vyx::scan::StopSet stops;
    stops.add(',');
    stops.add('"');
    stops.add('\n');
    // A step of 7 shares no factor with 16, so the 29 places from 0 to 196 cover each offset
    // within a 16-byte block.
    for (std::size_t at = 0; at < 200; at += 7) {
        // CR is not in the stop set, so it tries the case where nothing is found.
        for (const char c : {',', '"', '\n', '\r'}) {
            std::string text = bytes;
            text[at] = c;
            // The byte stands just past the end, last in the text, or inside it: for place 14 the
            // sizes are 14, 15 and 200. Place 0 also gives the empty text.
            for (std::size_t size : {at, at + 1, std::size_t{200}}) {
                const std::size_t expected = vyx::scan::findAnyScalar(stops, text.data(), size);
                EXPECT_EQ(vyx::scan::findAnyVector(stops, text.data(), size), expected)
                    << at << " " << c << " " << size;
            }
        }
    }
}

// One list and all that its conversion must give. The list is a std::string so that NUL bytes
// inside it count as content.
struct ListRow {
    const char* what;
    std::string list;
    std::string name;
    Cards cards;
    std::vector<vyx::Notice::Kind> notices;  // every notice, in order
};

using K = vyx::Notice::Kind;

// An empty name goes together with NameFromFile in these rows. A row with one empty side stays a
// card, as "moon," does, while a spreadsheet row of just a TAB gives neither card nor notice.
const ListRow kLists[] = {
    {"an Anki note whose back is empty keeps its card",
     "#separator:tab\n#html:true\ncat\tкошка\ndog\t\nbird\tптица\n",
     "",
     {{"cat", "кошка"}, {"dog", ""}, {"bird", "птица"}},
     {K::DialectRead, K::NameFromFile, K::EmptySidesKept}},
    {"a CSV row with an empty last cell",
     "cat,кошка\nmoon,\nsun,солнце\n",
     "",
     {{"cat", "кошка"}, {"moon", ""}, {"sun", "солнце"}},
     {K::DialectRead, K::FirstLineIsCard, K::NameFromFile, K::EmptySidesKept}},
    {"an empty quoted cell last in a spreadsheet's row",
     "\"Words\"\t\n\"moon\"\t\"\"\n\"sun\"\t\"солнце\"\n",
     "Words",
     {{"moon", ""}, {"sun", "солнце"}},
     {K::DialectRead, K::EmptySidesKept}},
    {"a line break in a quoted comma cell",
     "cat,кошка\n\"to run\n(ran)\",бежать\ndog,собака\n",
     "",
     {{"cat", "кошка"}, {"to run\n(ran)", "бежать"}, {"dog", "собака"}},
     {K::DialectRead, K::FirstLineIsCard, K::NameFromFile}},
    {"an empty spreadsheet row",
     "Words\ncat\tкошка\n\t\ndog\tсобака\n",
     "Words",
     {{"cat", "кошка"}, {"dog", "собака"}},
     {}},
    {"Quizlet on one line",
     "apple - яблоко;bread - хлеб",
     "",
     {{"apple", "яблоко"}, {"bread", "хлеб"}},
     {K::DialectRead, K::FirstLineIsCard, K::NameFromFile, K::SeparatorsFound}},
    {"a one-card CSV",
     "cat,кошка",
     "",
     {{"cat", "кошка"}},
     {K::DialectRead, K::FirstLineIsCard, K::NameFromFile}},
    {"a header row and a notes column",
     "Word\tTranslation\tNotes\ndog\tсобака\tnoun\ncat\tкошка\tnoun\n",
     "",
     {{"dog", "собака"}, {"cat", "кошка"}},
     {K::HeaderSkipped, K::NameFromFile, K::ColumnsDropped}},
    {"titles under a name line",
     "Урок 1\nEnglish,Русский\ndog,собака\n",
     "Урок 1",
     {{"dog", "собака"}},
     {K::DialectRead, K::HeaderSkipped}},
    {"titles over a notes column under a name line",
     "Урок 1\nWord\tTranslation\tNotes\ndog\tсобака\tnoun\ncat\tкошка\n",
     "Урок 1",
     {{"dog", "собака"}, {"cat", "кошка"}},
     {K::HeaderSkipped, K::ColumnsDropped}},
    // In the card programs' own format the line under the name is a card, whatever it says.
    {"a card that reads like titles under a name line",
     "Урок 1\nEnglish\tРусский\ndog\tсобака\n",
     "Урок 1",
     {{"English", "Русский"}, {"dog", "собака"}},
     {}},
    {"Gnumeric's quotes around cells with a blank",
     "Фразы\t\n\"to give up\"\tсдаваться\ncat\tкошка\n",
     "Фразы",
     {{"to give up", "сдаваться"}, {"cat", "кошка"}},
     {K::DialectRead}},
    {"a comma nobody quoted, blanks kept",
     "cheese,сыр, твёрдый\ndog,собака\n",
     "",
     {{"cheese", "сыр, твёрдый"}, {"dog", "собака"}},
     {K::DialectRead, K::FirstLineIsCard, K::NameFromFile, K::ExtraCellsJoined}},
    {"Anki's older export: HTML and a tags column",
     "<b>dog</b>\tсобака&nbsp;[sound:dog.mp3]\tanimals\ncat<br>\tкошка\tanimals pets\n",
     "",
     {{"dog", "собака"}, {"cat", "кошка"}},
     {K::DialectRead, K::FirstLineIsCard, K::NameFromFile, K::ColumnsDropped, K::HtmlRead}},
    {"sides in the second and third columns",
     "Words\n\tdog\tсобака\n\tcat\tкошка\n",
     "Words",
     {{"dog", "собака"}, {"cat", "кошка"}},
     {K::ColumnsChosen}},
    {"a name and nothing else", "Hello, world\n", "Hello, world", {}, {K::NoCards}},
    {"padding after a CSV list",
     "cat,кошка\ndog,собака\n" + std::string(5000, '\0'),
     "",
     {{"cat", "кошка"}, {"dog", "собака"}},
     {K::DialectRead, K::FirstLineIsCard, K::NameFromFile}},
    {"Ctrl-Z and a line of no-break spaces after Anki's notes",
     "#separator:comma\ncat,кошка\n\u00A0\u00A0\n\x1A",
     "",
     {{"cat", "кошка"}},
     {K::DialectRead, K::NameFromFile}},
    {"a stray quote past the look",
     "Lesson\n\"a \"\"b\"\"\"\tx\n" + std::string(70000, 'w') + "\tz\nword\t\"foo\ncat\tкошка\n",
     "Lesson",
     {{"a \"b\"", "x"}, {std::string(70000, 'w'), "z"}, {"word", "\"foo"}, {"cat", "кошка"}},
     {K::QuoteReadAsText, K::DialectRead}},
};

// Joins the kinds as numbers so that a mismatch prints both lists in full; the numbers are the
// enumerators' values. The blank after each keeps {1, 2} ("1 2 ") apart from {12} ("12 ").
std::string kindsText(const std::vector<vyx::Notice::Kind>& kinds) {
    std::string text;
    for (const vyx::Notice::Kind kind : kinds) {
        text += std::to_string(static_cast<int>(kind)) + " ";
    }
    return text;
}

// Name and cards are checked by reading the written document back, the count and notices from the
// report.
TEST(ReadingRecords, EveryKindGivesTheCardsItsAuthorMeantAndSaysHow) {
    for (const ListRow& row : kLists) {
        SCOPED_TRACE(row.what);
        std::string document;
        const vyx::ConversionResult result =
            vyx::convertBytes(row.list, vyx::ConversionOptions(), document);
        // Fatal, so a failed conversion ends the whole table, while the EXPECT checks below let
        // later rows run. A list with no cards must still succeed.
        ASSERT_TRUE(result.status.ok()) << result.status.message();
        const ReadCardFile read = readCardFile(document);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.name, row.name);
        EXPECT_EQ(read.cards, row.cards);
        EXPECT_EQ(result.report.cardCount, row.cards.size());
        std::vector<vyx::Notice::Kind> kinds;
        for (const vyx::Notice& notice : result.report.notices) {
            kinds.push_back(notice.kind);
        }
        // Order and repeats both matter: a notice given twice or out of turn fails the row.
        EXPECT_EQ(kindsText(kinds), kindsText(row.notices));
    }
}

}  // namespace
}  // namespace vyxtest
