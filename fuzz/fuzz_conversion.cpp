// SPDX-License-Identifier: MIT
// libFuzzer target: any bytes, taken as a word list, either fail with one of the messages a
// word list can fail with, or give a card file that
//   - is exactly what a second, independent reading of the rules below expects (decoding by
//     mark, line ends, fields, the end of the text, escaping, forbidden characters);
//   - is well-formed XML to expat, whose card list holds as many cards as the conversion
//     reported, each with two text sides, and whose name and side texts are what the word
//     list reader handed out (after the parser's own line-end and attribute normalisation);
// in both side orders, with progress reported as the rules say. A cancelled run leaves the
// caller's document as it was.
//
// Now and then an input is also tried behind a long first line, so that what follows falls
// across the boundaries at which the library reads and decodes in pieces.

#include <expat.h>
#include <sanitizer/allocator_interface.h>
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "vyx/conversion.h"
#include "walk/read_word_list.h"

namespace {

const std::string kDisplayName = "fuzz/words.txt";

[[noreturn]] void failCheck(const char* what, const std::string& detail) {
    std::fprintf(stderr, "CHECK FAILED: %s\n%s\n", what, detail.c_str());
    std::abort();
}

#define CHECK(condition, detail)           \
    do {                                   \
        if (!(condition)) {                \
            failCheck(#condition, detail); \
        }                                  \
    } while (0)

std::string printable(std::string_view bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes.substr(0, 400)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    if (bytes.size() > 400) {
        out += "... (" + std::to_string(bytes.size()) + " bytes)";
    }
    return out;
}

// --- The rules, read again from scratch --------------------------------------------------

using Text = std::u32string;  // code points; a UTF-16 decoding error is already U+FFFD

constexpr char32_t kReplacement = 0xFFFD;

// windows-1251 bytes 80..BF; C0..FF are U+0410..U+044F. 98 is unassigned and stays U+0098.
constexpr char32_t kWindows1251[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Strict UTF-8. On failure `bad` is the index of the first byte of the first sequence that
// is not a whole, shortest-form encoding of a scalar value.
bool decodeUtf8(const unsigned char* bytes, std::size_t size, Text& text, std::size_t& bad) {
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            text += lead;
            ++i;
            continue;
        }
        std::size_t length;
        char32_t codePoint;
        char32_t smallest;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, codePoint = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, codePoint = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, codePoint = lead & 0x07, smallest = 0x10000;
        } else {
            bad = i;
            return false;
        }
        if (size - i < length) {
            bad = i;
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                bad = i;
                return false;
            }
            codePoint = (codePoint << 6) | (bytes[i + k] & 0x3F);
        }
        if (codePoint < smallest || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            bad = i;
            return false;
        }
        text += codePoint;
        i += length;
    }
    return true;
}

Text decodeUtf16(const unsigned char* bytes, std::size_t size, bool bigEndian) {
    Text text;
    char32_t high = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const char32_t unit =
            bigEndian ? (bytes[i] << 8 | bytes[i + 1]) : (bytes[i] | bytes[i + 1] << 8);
        if (high != 0) {
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                text += 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00);
                high = 0;
                continue;
            }
            text += kReplacement;
            high = 0;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            high = unit;
        } else {
            text += unit >= 0xDC00 && unit <= 0xDFFF ? kReplacement : unit;
        }
    }
    if (high != 0) {
        text += kReplacement;
    }
    if (size % 2 != 0) {
        text += kReplacement;
    }
    return text;
}

std::uint64_t units(char32_t c) {
    return c >= 0x10000 ? 2 : 1;
}

struct Expected {
    std::string message;  // empty when the conversion succeeds
    Text name;
    std::vector<std::pair<Text, Text>> cards;
    std::uint64_t length = 0;              // UTF-16 code units
    std::vector<std::uint64_t> positions;  // after each card
    // The report's warnings.
    bool readAsAnsiCodePage = false;
    bool validUtf8BeforeInvalid = false;
    std::uint64_t invalidUtf8Line = 0;
    std::uint64_t invalidUtf8Byte = 0;
    std::uint64_t linesWithoutTab = 0;
    std::uint64_t firstLineWithoutTab = 0;
};

// The line (from 1) and the byte within it (from 1) of bytes[index]; CR LF, CR and LF each
// end a line.
std::pair<std::uint64_t, std::uint64_t> lineAndByte(const unsigned char* bytes, std::size_t index) {
    std::uint64_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < index; ++i) {
        if (bytes[i] == '\r' || (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))) {
            ++line;
        }
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            lineStart = i + 1;
        }
    }
    return {line, index - lineStart + 1};
}

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

bool isLineEnd(char32_t c) {
    return c == U'\r' || c == U'\n';
}

// Neither a White_Space character nor a control character (Cc): may not be left over
// without a TAB.
bool isVisible(char32_t c) {
    static constexpr char32_t kWhiteSpace[] = {0x85,   0xA0,   0x1680, 0x2028,
                                               0x2029, 0x202F, 0x205F, 0x3000};
    if (c <= 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x2000 && c <= 0x200A)) {
        return false;
    }
    for (const char32_t w : kWhiteSpace) {
        if (c == w) {
            return false;
        }
    }
    return true;
}

std::uint64_t lineOf(const Text& text, std::size_t index) {
    std::uint64_t line = 1;
    for (std::size_t i = 0; i < index; ++i) {
        if (text[i] == U'\r' || (text[i] == U'\n' && (i == 0 || text[i - 1] != U'\r'))) {
            ++line;
        }
    }
    return line;
}

Expected expectedReading(std::string_view input) {
    Expected e;
    const auto* bytes = reinterpret_cast<const unsigned char*>(input.data());
    const std::size_t size = input.size();
    Text text;
    std::size_t mark = 0;
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        mark = 3;
        std::size_t bad = 0;
        if (!decodeUtf8(bytes + 3, size - 3, text, bad)) {
            const auto [line, byte] = lineAndByte(bytes + 3, bad);
            e.message = quoted(kDisplayName) + " is not valid UTF-8 (line " + std::to_string(line) +
                        ", byte " + std::to_string(byte) + ")";
            return e;
        }
    } else if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        mark = 2;
        text = decodeUtf16(bytes + 2, size - 2, false);
    } else if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        mark = 2;
        text = decodeUtf16(bytes + 2, size - 2, true);
    } else {
        std::size_t bad = 0;
        if (!decodeUtf8(bytes, size, text, bad)) {
            e.readAsAnsiCodePage = true;
            e.validUtf8BeforeInvalid =
                std::any_of(bytes, bytes + bad, [](unsigned char b) { return b >= 0x80; });
            std::tie(e.invalidUtf8Line, e.invalidUtf8Byte) = lineAndByte(bytes, bad);
            text.clear();
            for (std::size_t i = 0; i < size; ++i) {
                text += bytes[i] < 0xC0
                            ? (bytes[i] < 0x80 ? char32_t(bytes[i]) : kWindows1251[bytes[i] - 0x80])
                            : char32_t(0x0410 + bytes[i] - 0xC0);
            }
        }
    }
    if (size == mark) {
        e.message = "The word list " + quoted(kDisplayName) + " is empty";
        return e;
    }
    for (const char32_t c : text) {
        e.length += units(c);
    }

    std::size_t at = 0;
    std::uint64_t consumed = 0;
    auto advance = [&] { consumed += units(text[at++]); };
    auto passLineEnd = [&] {
        const bool carriageReturn = text[at] == U'\r';
        advance();
        if (carriageReturn && at < text.size() && text[at] == U'\n') {
            advance();
        }
    };

    while (at < text.size() && !isLineEnd(text[at])) {
        e.name += text[at];
        advance();
    }
    if (at < text.size()) {
        passLineEnd();
    }
    while (e.length - consumed > 1) {
        Text word;
        while (at < text.size() && text[at] != U'\t') {
            word += text[at];
            advance();
        }
        if (at == text.size()) {
            const std::size_t start = text.size() - word.size();
            for (std::size_t i = start; i < text.size(); ++i) {
                if (isVisible(text[i])) {
                    e.message = "Line " + std::to_string(lineOf(text, i)) + " of " +
                                quoted(kDisplayName) +
                                " has no TAB between the word and its translation";
                    e.cards.clear();
                    e.positions.clear();
                    return e;
                }
            }
            break;
        }
        // Each line end in the word ends a line without a TAB.
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (word[i] == U'\r' || (word[i] == U'\n' && (i == 0 || word[i - 1] != U'\r'))) {
                if (e.linesWithoutTab++ == 0) {
                    e.firstLineWithoutTab = lineOf(text, at - word.size());
                }
            }
        }
        advance();  // the TAB
        Text translation;
        while (at < text.size() && !isLineEnd(text[at])) {
            translation += text[at];
            advance();
        }
        if (at < text.size()) {
            passLineEnd();
        }
        e.cards.emplace_back(std::move(word), std::move(translation));
        e.positions.push_back(consumed + 1);
    }
    return e;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string utf8(const Text& text) {
    std::string out;
    for (const char32_t c : text) {
        appendUtf8(out, c);
    }
    return out;
}

bool forbiddenInXml(char32_t c) {
    return (c < 0x20 && c != U'\t' && c != U'\n' && c != U'\r') || c == 0xFFFE || c == 0xFFFF ||
           (c >= 0xD800 && c <= 0xDFFF);
}

std::string escaped(const Text& text, bool attribute) {
    std::string out;
    for (const char32_t c : text) {
        if (c == U'&') {
            out += "&amp;";
        } else if (c == U'<') {
            out += "&lt;";
        } else if (c == U'>') {
            out += "&gt;";
        } else if (c == U'"' && attribute) {
            out += "&quot;";
        } else if (c == U'\t' && attribute) {
            out += "&#9;";
        } else {
            appendUtf8(out, forbiddenInXml(c) ? kReplacement : c);
        }
    }
    return out;
}

std::string expectedDocument(const Expected& e, vyx::SideOrder order) {
    std::string document =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><cardlist name=\"" +
        escaped(e.name, true) + "\">\n\t";
    for (const auto& [word, translation] : e.cards) {
        const bool normal = order == vyx::SideOrder::Normal;
        document += "<card sides=\"2\">\n\t\t<side type=\"txt\">" +
                    escaped(normal ? word : translation, false) +
                    "</side>\n\t\t<side type=\"txt\">" +
                    escaped(normal ? translation : word, false) + "</side>\n\t\t</card>\n\t";
    }
    return document + "</cardlist>";
}

// What an XML parser hands back for a text the card file holds: forbidden characters
// replaced, CR LF and a lone CR read as LF, and in an attribute every LF a space (a TAB there
// is written as a character reference, which stays a TAB).
std::string asParsed(const Text& text, bool attribute) {
    Text out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = forbiddenInXml(text[i]) ? kReplacement : text[i];
        if (c == U'\r') {
            if (i + 1 < text.size() && text[i + 1] == U'\n') {
                ++i;
            }
            c = U'\n';
        }
        if (attribute && c == U'\n') {
            c = U' ';
        }
        out += c;
    }
    return utf8(out);
}

// --- The card file as expat reads it -------------------------------------------------------

struct Parsed {
    int depth = 0;
    bool sawRoot = false;
    std::string name;
    std::vector<std::vector<std::string>> cards;  // the side texts of each card
    bool inSide = false;
    std::string error;
};

bool attributesAre(const XML_Char** attributes, const char* key, const char* value) {
    return attributes[0] != nullptr && std::strcmp(attributes[0], key) == 0 &&
           std::strcmp(attributes[1], value) == 0 && attributes[2] == nullptr;
}

void XMLCALL startElement(void* data, const XML_Char* element, const XML_Char** attributes) {
    auto& p = *static_cast<Parsed*>(data);
    if (p.depth == 0 && !p.sawRoot && std::strcmp(element, "cardlist") == 0 &&
        attributes[0] != nullptr && std::strcmp(attributes[0], "name") == 0 &&
        attributes[2] == nullptr) {
        p.sawRoot = true;
        p.name = attributes[1];
    } else if (p.depth == 1 && std::strcmp(element, "card") == 0 &&
               attributesAre(attributes, "sides", "2")) {
        p.cards.emplace_back();
    } else if (p.depth == 2 && std::strcmp(element, "side") == 0 &&
               attributesAre(attributes, "type", "txt")) {
        p.cards.back().emplace_back();
        p.inSide = true;
    } else if (p.error.empty()) {
        p.error =
            "unexpected element <" + std::string(element) + "> at depth " + std::to_string(p.depth);
    }
    ++p.depth;
}

void XMLCALL endElement(void* data, const XML_Char*) {
    auto& p = *static_cast<Parsed*>(data);
    p.inSide = false;
    --p.depth;
}

void XMLCALL characterData(void* data, const XML_Char* text, int length) {
    auto& p = *static_cast<Parsed*>(data);
    if (p.inSide) {
        p.cards.back().back().append(text, static_cast<std::size_t>(length));
        return;
    }
    for (int i = 0; i < length; ++i) {
        if (text[i] != '\n' && text[i] != '\t' && p.error.empty()) {
            p.error = "text outside a side";
        }
    }
}

Parsed parseCardFile(const std::string& document) {
    Parsed parsed;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &parsed);
    XML_SetElementHandler(parser, startElement, endElement);
    XML_SetCharacterDataHandler(parser, characterData);
    if (XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE) !=
        XML_STATUS_OK) {
        parsed.error = std::string("not well-formed: ") +
                       XML_ErrorString(XML_GetErrorCode(parser)) + " at byte " +
                       std::to_string(XML_GetCurrentByteIndex(parser));
    }
    XML_ParserFree(parser);
    return parsed;
}

// --- The library ---------------------------------------------------------------------------

class Recorder final : public vyx::WordListHandler {
public:
    void nameRead(std::string_view name) override { names.emplace_back(name); }
    void cardRead(std::string_view word, std::string_view translation) override {
        cards.emplace_back(std::string(word), std::string(translation));
    }
    std::vector<std::string> names;
    std::vector<std::pair<std::string, std::string>> cards;
};

class ProgressLog final : public vyx::ProgressObserver {
public:
    explicit ProgressLog(std::uint64_t cancelAfterCard = 0) : cancelAfter_(cancelAfterCard) {}
    void maximumChanged(std::uint64_t maximum) override { maxima.push_back(maximum); }
    void positionChanged(std::uint64_t position) override { positions.push_back(position); }
    bool cancelRequested() const override { return ++questions == cancelAfter_; }

    std::vector<std::uint64_t> maxima;
    std::vector<std::uint64_t> positions;
    mutable std::uint64_t questions = 0;

private:
    std::uint64_t cancelAfter_;
};

std::string describe(const std::vector<std::uint64_t>& values) {
    std::string out;
    for (const std::uint64_t v : values) {
        out += std::to_string(v) + " ";
    }
    return out;
}

void checkCardFile(const std::string& document, const Expected& e, vyx::SideOrder order,
                   const Recorder& read, const std::string& context) {
    const std::string expected = expectedDocument(e, order);
    CHECK(document == expected,
          context + "\ncard file: " + printable(document) + "\nexpected:  " + printable(expected));

    static const std::string kStart =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><cardlist name=\"";
    static const std::string kEnd = "</cardlist>";
    CHECK(document.compare(0, kStart.size(), kStart) == 0, context);
    CHECK(document.size() >= kStart.size() + kEnd.size() &&
              document.compare(document.size() - kEnd.size(), kEnd.size(), kEnd) == 0,
          context);

    const Parsed parsed = parseCardFile(document);
    CHECK(parsed.error.empty(), context + "\n" + parsed.error + "\n" + printable(document));
    CHECK(parsed.sawRoot, context);
    CHECK(parsed.cards.size() == read.cards.size(), context);
    CHECK(parsed.name == asParsed(e.name, true),
          context + "\nparsed name: " + printable(parsed.name));
    for (std::size_t i = 0; i < parsed.cards.size(); ++i) {
        const auto& sides = parsed.cards[i];
        CHECK(sides.size() == 2, context + "\ncard " + std::to_string(i));
        const bool normal = order == vyx::SideOrder::Normal;
        const Text& first = normal ? e.cards[i].first : e.cards[i].second;
        const Text& second = normal ? e.cards[i].second : e.cards[i].first;
        CHECK(sides[0] == asParsed(first, false),
              context + "\ncard " + std::to_string(i) + " side 1: " + printable(sides[0]));
        CHECK(sides[1] == asParsed(second, false),
              context + "\ncard " + std::to_string(i) + " side 2: " + printable(sides[1]));
    }
}

void checkInput(std::string_view input) {
    const std::string context = "input: " + printable(input);
    const Expected e = expectedReading(input);
    const bool succeeds = e.message.empty();

    // What the reader hands out.
    Recorder read;
    const vyx::Status status = vyx::readWordList(input, read, kDisplayName);
    CHECK(status.ok() == succeeds,
          context + "\nstatus: " + status.message() + "\nexpected: " + e.message);
    if (!succeeds) {
        CHECK(status.message() == e.message,
              context + "\nmessage:  " + status.message() + "\nexpected: " + e.message);
    } else {
        CHECK(read.names.size() == 1 && read.names[0] == utf8(e.name),
              context + "\nname: " + (read.names.empty() ? "(none)" : printable(read.names[0])));
        CHECK(read.cards.size() == e.cards.size(),
              context + "\ncards: " + std::to_string(read.cards.size()) + ", expected " +
                  std::to_string(e.cards.size()));
        for (std::size_t i = 0; i < read.cards.size(); ++i) {
            CHECK(read.cards[i].first == utf8(e.cards[i].first) &&
                      read.cards[i].second == utf8(e.cards[i].second),
                  context + "\ncard " + std::to_string(i) + ": " + printable(read.cards[i].first) +
                      " | " + printable(read.cards[i].second));
        }
    }

    // The conversion, in both side orders; the second one appends to what the caller holds.
    for (const vyx::SideOrder order : {vyx::SideOrder::Normal, vyx::SideOrder::Reverse}) {
        const std::string before = order == vyx::SideOrder::Normal ? "" : "held by the caller";
        std::string document = before;
        ProgressLog progress;
        const vyx::ConversionResult result =
            vyx::convertBytes(input, order, document, &progress, kDisplayName);
        CHECK(result.status.ok() == succeeds, context + "\nstatus: " + result.status.message());
        CHECK(!result.status.cancelled(), context);
        if (!succeeds) {
            CHECK(result.status.message() == e.message, context + "\n" + result.status.message());
            CHECK(document == before, context);
            CHECK(progress.positions.empty() || progress.positions.back() != 0, context);
            continue;
        }
        CHECK(result.report.cardCount == e.cards.size(), context);
        CHECK(result.report.textLength == e.length, context);
        CHECK(result.report.readAsAnsiCodePage == e.readAsAnsiCodePage &&
                  result.report.validUtf8BeforeInvalid == e.validUtf8BeforeInvalid &&
                  result.report.invalidUtf8Line == e.invalidUtf8Line &&
                  result.report.invalidUtf8Byte == e.invalidUtf8Byte,
              context + "\ninvalid UTF-8 at line " + std::to_string(result.report.invalidUtf8Line) +
                  ", byte " + std::to_string(result.report.invalidUtf8Byte));
        CHECK(result.report.linesWithoutTab == e.linesWithoutTab &&
                  result.report.firstLineWithoutTab == e.firstLineWithoutTab,
              context + "\nlines without TAB: " + std::to_string(result.report.linesWithoutTab) +
                  " from " + std::to_string(result.report.firstLineWithoutTab));
        CHECK(progress.maxima.size() == 1 && progress.maxima[0] == e.length,
              context + "\nmaxima: " + describe(progress.maxima));
        std::vector<std::uint64_t> positions = e.positions;
        positions.push_back(0);
        CHECK(progress.positions == positions, context +
                                                   "\npositions: " + describe(progress.positions) +
                                                   "\nexpected:  " + describe(positions));
        CHECK(document.compare(0, before.size(), before) == 0, context);
        checkCardFile(document.substr(before.size()), e, order, read, context);
    }

    // Cancelled halfway: an outcome of its own, and the caller's document is untouched.
    if (succeeds && !e.cards.empty()) {
        std::string document = "untouched";
        ProgressLog progress(e.cards.size() / 2 + 1);
        const vyx::ConversionResult result =
            vyx::convertBytes(input, vyx::SideOrder::Normal, document, &progress, kDisplayName);
        CHECK(result.status.cancelled() && !result.status.ok(), context);
        CHECK(document == "untouched", context);
        CHECK(progress.positions.size() == e.cards.size() / 2 + 1, context);
    }
}

// The input behind a first line long enough to move it across a boundary of the library's
// reading and decoding pieces (256 KiB of bytes; less for UTF-16 and windows-1251, which
// grow when decoded), or an empty string when the input is not tried that way.
std::string shifted(std::string_view input) {
    std::uint64_t hash = 1469598103934665603ULL;
    for (const char c : input) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    if (input.empty() || hash % 64 != 0) {
        return {};
    }
    static constexpr std::size_t kBoundaries[] = {256 * 1024, 174760, 87381};
    const std::size_t boundary = kBoundaries[(hash >> 8) % 3];
    const std::size_t filler =
        boundary - static_cast<std::size_t>((hash >> 16) % (input.size() + 8));

    const auto* bytes = reinterpret_cast<const unsigned char*>(input.data());
    const bool utf16 = input.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) ||
                                             (bytes[0] == 0xFE && bytes[1] == 0xFF));
    const bool utf8Mark =
        input.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    const std::size_t mark = utf16 ? 2 : (utf8Mark ? 3 : 0);
    std::string out(input.substr(0, mark));
    if (utf16) {
        const std::string unit = bytes[0] == 0xFF ? std::string("a\0", 2) : std::string("\0a", 2);
        for (std::size_t i = 0; i < filler / 2; ++i) {
            out += unit;
        }
    } else {
        out.append(filler, 'a');
    }
    out.append(input.substr(mark));
    return out;
}

}  // namespace

// --- Large blocks kept for reuse ------------------------------------------------------------
//
// The library reads and writes through buffers of a few hundred KiB. Under AddressSanitizer
// each of those is a fresh mapping whose pages fault in on first touch, which makes up most of
// the time of a run. Blocks of that size are therefore kept when freed, poisoned so that a
// use after free is still reported, and handed out again for a request of exactly the same
// size (so the allocator's red zone after the block still fits).
namespace {

constexpr std::size_t kKeptBlockSize = 64 * 1024;
constexpr std::size_t kKeptBlockCount = 32;

struct KeptBlock {
    void* address;
    std::size_t size;
};
KeptBlock keptBlocks[kKeptBlockCount];
std::size_t keptCount = 0;

void* allocate(std::size_t size) {
    if (size >= kKeptBlockSize) {
        for (std::size_t i = 0; i < keptCount; ++i) {
            if (keptBlocks[i].size == size) {
                void* address = keptBlocks[i].address;
                std::memmove(keptBlocks + i, keptBlocks + i + 1,
                             sizeof keptBlocks[0] * (--keptCount - i));
                ASAN_UNPOISON_MEMORY_REGION(address, size);
                return address;
            }
        }
    }
    void* address = std::malloc(size == 0 ? 1 : size);
    if (address == nullptr) {
        throw std::bad_alloc();
    }
    return address;
}

void release(void* address) {
    if (address == nullptr) {
        return;
    }
    const std::size_t size = __sanitizer_get_allocated_size(address);
    if (size < kKeptBlockSize) {
        std::free(address);
        return;
    }
    // Full: the block kept longest goes, so that sizes no longer asked for do not stay.
    if (keptCount == kKeptBlockCount) {
        std::free(keptBlocks[0].address);
        std::memmove(keptBlocks, keptBlocks + 1, sizeof keptBlocks[0] * --keptCount);
    }
    ASAN_POISON_MEMORY_REGION(address, size);
    keptBlocks[keptCount++] = {address, size};
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* address) noexcept {
    release(address);
}
void operator delete[](void* address) noexcept {
    release(address);
}
void operator delete(void* address, std::size_t) noexcept {
    release(address);
}
void operator delete[](void* address, std::size_t) noexcept {
    release(address);
}
void operator delete(void* address, const std::nothrow_t&) noexcept {
    release(address);
}
void operator delete[](void* address, const std::nothrow_t&) noexcept {
    release(address);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    checkInput(input);
    const std::string longer = shifted(input);
    if (!longer.empty()) {
        checkInput(longer);
    }
    return 0;
}
