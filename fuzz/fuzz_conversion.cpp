// SPDX-License-Identifier: MIT
// libFuzzer target: any bytes, taken as a word list, either fail with one of the messages a
// word list can fail with, or give a card file that
//   - is exactly what a second, independent reading of the rules below expects (decoding by
//     mark, line ends, fields, the end of the text, escaping, forbidden characters);
//   - is well-formed XML to expat, whose card list holds as many cards as the conversion
//     reported, each with two text sides, and whose name and side texts are what the word
//     list reader handed out (after the parser's own line-end and attribute normalisation);
// in both side orders, byte for byte the same under every instruction set the fast loops
// have, and the same again when the bytes arrive a few at a time; with progress that keeps
// its promises (see checkProgress()). A cancelled run leaves the caller's document as it was.
//
// Each input is also tried turned into one that is valid UTF-8 for a while and then breaks,
// so that automatic reading takes it for UTF-8, walks and writes part of it, and has to start
// over in the code page; and now and then behind a long first line, so that what follows falls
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

#include "decode/ansi_code_page.h"
#include "decode/code_pages.h"
#include "decode/utf8.h"
#include "interfaces/byte_source.h"
#include "interfaces/output_sink.h"
#include "run.h"
#include "simd/byte_scan.h"
#include "simd/instruction_set.h"
#include "vyx/conversion.h"
#include "walk/read_word_list.h"

namespace {

const std::string kDisplayName = "fuzz/words.txt";

using vyx::simd::InstructionSet;
constexpr InstructionSet kEveryInstructionSet[] = {InstructionSet::Portable, InstructionSet::Sse2,
                                                   InstructionSet::Ssse3};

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

std::uint64_t hashOf(std::string_view bytes) {
    std::uint64_t hash = 1469598103934665603ULL;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return hash;
}

// --- The rules, read again from scratch --------------------------------------------------

using Text = std::u32string;  // code points; a UTF-16 decoding error is already U+FFFD

constexpr char32_t kReplacement = 0xFFFD;

// windows-1251, the ANSI code page a list without a mark that is not UTF-8 is read in here
// (LLVMFuzzerInitialize() makes sure): the library's table, which the code page tests hold
// against iconv, so that the model and the library cannot share a slip in it unnoticed.
const std::uint16_t* const kWindows1251High = vyx::codePageHighHalf(vyx::TextEncoding::Windows1251);

char32_t fromWindows1251(unsigned char byte) {
    return byte < 0x80 ? char32_t(byte) : char32_t(kWindows1251High[byte - 0x80]);
}

void appendUtf8(std::string& out, char32_t c) {
    char bytes[4];
    out.append(bytes, static_cast<std::size_t>(vyx::appendUtf8(bytes, c) - bytes));
}

std::string utf8(const Text& text) {
    std::string out;
    for (const char32_t c : text) {
        appendUtf8(out, c);
    }
    return out;
}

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

bool isValidUtf8(std::string_view bytes) {
    Text ignored;
    std::size_t bad = 0;
    return decodeUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), ignored,
                      bad);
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
    // The last card ends where the text ends: progress then ends on the size plus one.
    bool lastCardReachesTheEnd = false;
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
                text += fromWindows1251(bytes[i]);
            }
        }
    }
    if (size == mark) {
        e.message = "The word list " + quoted(kDisplayName) + " is empty";
        return e;
    }
    std::uint64_t length = 0;
    for (const char32_t c : text) {
        length += units(c);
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
    // A single unit left over (a final Ctrl-Z, say) is not a card.
    while (length - consumed > 1) {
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
        e.lastCardReachesTheEnd = at == text.size();
    }
    return e;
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

// The plain format, which the model describes.
vyx::ConversionOptions plain(vyx::SideOrder order) {
    vyx::ConversionOptions options;
    options.order = order;
    options.format = vyx::ListFormat::Plain;
    return options;
}

// The automatic reading (encodings guessed, lists of other programs): no model, but it never
// crashes, and what it writes is a well-formed card file, as many cards as it reports.
void checkAutomatic(std::string_view input) {
    std::string document;
    vyx::ConversionOptions options;
    options.nameGiven = (input.size() & 1) != 0;
    options.name = "n";
    const vyx::ConversionResult result = vyx::convertBytes(input, options, document);
    if (!result.status.ok()) {
        if (!document.empty()) {
            std::fprintf(stderr, "automatic reading failed but wrote %zu bytes\n", document.size());
            std::abort();
        }
        return;
    }
    const Parsed parsed = parseCardFile(document);
    if (!parsed.error.empty() || parsed.cards.size() != result.report.cardCount) {
        std::fprintf(stderr, "automatic reading: %s, %zu cards parsed of %llu\n",
                     parsed.error.c_str(), parsed.cards.size(),
                     static_cast<unsigned long long>(result.report.cardCount));
        std::abort();
    }
}

// A card the walk said was plain may hold no byte that the card file would have to escape: it
// is copied there as it stands.
bool plainField(std::string_view field) {
    for (const char c : field) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == '&' ||
            byte == '<' || byte == '>' || byte == 0xEF) {
            return false;
        }
    }
    return true;
}

// Every text handed out is followed by the padding the walk promises (see
// WordListHandler): read it, so that the address sanitizer sees a text that lacks it.
void touchPadding(std::string_view text) {
    volatile char sink = 0;
    for (std::size_t i = 0; i < vyx::scan::kPadding; ++i) {
        sink = sink ^ text.data()[text.size() + i];
    }
    (void)sink;
}

class Recorder final : public vyx::WordListHandler {
public:
    void nameRead(std::string_view name) override {
        touchPadding(name);
        names.emplace_back(name);
    }
    void cardRead(std::string_view word, std::string_view translation) override {
        touchPadding(word);
        touchPadding(translation);
        cards.emplace_back(std::string(word), std::string(translation));
    }
    void plainCardRead(std::string_view word, std::string_view translation) override {
        cardRead(word, translation);
        if (!plainField(word) || !plainField(translation)) {
            notPlain = printable(word) + " | " + printable(translation);
        }
    }
    std::vector<std::string> names;
    std::vector<std::pair<std::string, std::string>> cards;
    std::string notPlain;  // a card said to be plain that is not
};

// Every call, in order: "max N", "pos N".
class ProgressLog final : public vyx::ProgressObserver {
public:
    explicit ProgressLog(std::uint64_t cancelOnQuestion = 0) : cancelOn_(cancelOnQuestion) {}
    void maximumChanged(std::uint64_t maximum) override { events.push_back({true, maximum}); }
    void positionChanged(std::uint64_t position) override { events.push_back({false, position}); }
    bool cancelRequested() const override { return ++questions == cancelOn_; }

    struct Event {
        bool maximum;
        std::uint64_t value;
        friend bool operator==(const Event& a, const Event& b) {
            return a.maximum == b.maximum && a.value == b.value;
        }
    };
    std::vector<Event> events;
    mutable std::uint64_t questions = 0;

private:
    std::uint64_t cancelOn_;
};

std::string describe(const std::vector<ProgressLog::Event>& events) {
    std::string out;
    for (const ProgressLog::Event& event : events) {
        out += (event.maximum ? "max " : "") + std::to_string(event.value) + " ";
    }
    return out;
}

// What progress promises: the maximum (the size in bytes) once, before any position; positions
// that never go back, never beyond the size plus one, and at most one after each card; after a
// successful run 0 (from convertBytes()), just after the size plus one where the last card ends
// the text; no 0 after a run that failed or was cancelled, nor anywhere before the end.
void checkProgress(const ProgressLog& progress, std::uint64_t size, bool succeeded,
                   bool endsOnTheLastCard, const std::string& context) {
    const std::string detail = context + "\nprogress: " + describe(progress.events);
    const auto& events = progress.events;
    if (events.empty()) {
        CHECK(!succeeded, detail);  // an empty list fails before its size is known
        return;
    }
    CHECK(events[0].maximum && events[0].value == size, detail);
    std::size_t end = events.size();
    if (succeeded) {
        CHECK(events.size() >= 2 && !events.back().maximum && events.back().value == 0, detail);
        --end;
    }
    std::uint64_t last = 0;
    for (std::size_t i = 1; i < end; ++i) {
        CHECK(!events[i].maximum, detail);
        CHECK(events[i].value != 0 && events[i].value >= last && events[i].value <= size + 1,
              detail);
        last = events[i].value;
    }
    CHECK(end - 1 <= progress.questions, detail);
    if (succeeded && endsOnTheLastCard) {
        CHECK(last == size + 1, detail);
    }
}

struct Outcome {
    vyx::ConversionResult result;
    std::string document;
    ProgressLog progress;
};

bool sameReport(const vyx::ConversionReport& a, const vyx::ConversionReport& b) {
    return a.readAsAnsiCodePage == b.readAsAnsiCodePage &&
           a.validUtf8BeforeInvalid == b.validUtf8BeforeInvalid &&
           a.invalidUtf8Line == b.invalidUtf8Line && a.invalidUtf8Byte == b.invalidUtf8Byte &&
           a.ansiCodePageName == b.ansiCodePageName && a.byteCount == b.byteCount &&
           a.cardCount == b.cardCount && a.linesWithoutTab == b.linesWithoutTab &&
           a.firstLineWithoutTab == b.firstLineWithoutTab;
}

// The bytes of a list arriving a few at a time, as from a pipe or a slow disk: reads of sizes
// that `pattern` chooses, so that characters, line ends and UTF-16 units are cut anywhere.
class TrickleSource final : public vyx::ByteSource {
public:
    TrickleSource(std::string_view bytes, std::uint64_t pattern, std::size_t largest)
        : bytes_(bytes), pattern_(pattern), largest_(largest) {}

    std::int64_t read(void* buffer, std::size_t capacity) override {
        ++reads_;
        const std::size_t piece =
            1 + static_cast<std::size_t>((pattern_ >> (reads_ % 7 * 9)) % largest_);
        const std::size_t count = std::min({capacity, piece, bytes_.size() - offset_});
        if (count != 0) {
            std::memcpy(buffer, bytes_.data() + offset_, count);
        }
        offset_ += count;
        return static_cast<std::int64_t>(count);
    }
    bool rewind() override {
        offset_ = 0;
        return true;
    }
    bool state(vyx::FileState& state) override {
        state = vyx::FileState{};
        state.size = bytes_.size();
        return true;
    }
    std::string error() const override { return {}; }

private:
    std::string_view bytes_;
    std::uint64_t pattern_;
    std::size_t largest_;
    std::size_t offset_ = 0;
    std::uint64_t reads_ = 0;
};

// A string sink that counts how often the output was started (over).
class CountingSink final : public vyx::OutputSink {
public:
    vyx::Status open() override {
        ++opens;
        out.clear();
        return {};
    }
    vyx::Status write(const char* data, std::size_t size) override {
        out.append(data, size);
        return {};
    }
    std::string out;
    int opens = 0;
};

void checkCardFile(const std::string& document, const Expected& e, vyx::SideOrder order,
                   const Recorder& read, const std::string& context) {
    const std::string expected = expectedDocument(e, order);
    CHECK(document == expected,
          context + "\ncard file: " + printable(document) + "\nexpected:  " + printable(expected));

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

// The status's message once the word list is named, as convertFile() names it; a status
// from the library must not name anything yet.
std::string namedMessage(vyx::Status status, const std::string& context) {
    CHECK(status.path().empty(), context + "\npath: " + status.path());
    return status.orPath(kDisplayName).message();
}

void checkInput(std::string_view input) {
    const std::string context = "input: " + printable(input);
    const Expected e = expectedReading(input);
    const bool succeeds = e.message.empty();
    const std::uint64_t hash = hashOf(input);

    // What the reader hands out, under a set the input chooses (the conversions below go
    // through them all).
    vyx::simd::useForTesting(kEveryInstructionSet[hash % 3]);
    Recorder read;
    const vyx::Status status = vyx::readWordList(input, read);
    const std::string message = namedMessage(status, context);
    CHECK(status.ok() == succeeds, context + "\nstatus: " + message + "\nexpected: " + e.message);
    CHECK(message == e.message, context + "\nmessage:  " + message + "\nexpected: " + e.message);
    CHECK(read.notPlain.empty(), context + "\nsaid to be plain: " + read.notPlain);
    if (succeeds) {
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
    } else {
        CHECK(read.names.empty() && read.cards.empty(), context);
    }

    // The conversion under every instruction set: the fastest held to the model, the others
    // to the fastest, byte for byte, progress and all.
    Outcome fastest;
    {
        vyx::simd::useForTesting(vyx::simd::fastest());
        fastest.result = vyx::convertBytes(input, plain(vyx::SideOrder::Normal), fastest.document,
                                           &fastest.progress);
        const std::string converted = namedMessage(fastest.result.status, context);
        CHECK(fastest.result.status.ok() == succeeds && converted == e.message,
              context + "\nstatus: " + converted + "\nexpected: " + e.message);
        checkProgress(fastest.progress, input.size(), succeeds, e.lastCardReachesTheEnd, context);
        if (succeeds) {
            const vyx::ConversionReport& report = fastest.result.report;
            CHECK(report.byteCount == input.size(), context);
            CHECK(report.cardCount == e.cards.size(), context);
            CHECK(report.readAsAnsiCodePage == e.readAsAnsiCodePage &&
                      report.validUtf8BeforeInvalid == e.validUtf8BeforeInvalid &&
                      report.invalidUtf8Line == e.invalidUtf8Line &&
                      report.invalidUtf8Byte == e.invalidUtf8Byte &&
                      report.ansiCodePageName ==
                          (e.readAsAnsiCodePage ? "windows-1251" : std::string()),
                  context + "\ninvalid UTF-8 at line " + std::to_string(report.invalidUtf8Line) +
                      ", byte " + std::to_string(report.invalidUtf8Byte) + ", read as " +
                      report.ansiCodePageName);
            CHECK(report.linesWithoutTab == e.linesWithoutTab &&
                      report.firstLineWithoutTab == e.firstLineWithoutTab,
                  context + "\nlines without TAB: " + std::to_string(report.linesWithoutTab) +
                      " from " + std::to_string(report.firstLineWithoutTab));
            checkCardFile(fastest.document, e, vyx::SideOrder::Normal, read, context);
        } else {
            CHECK(fastest.document.empty(), context);
        }
    }
    for (const InstructionSet set : kEveryInstructionSet) {
        if (set >= vyx::simd::fastest()) {
            continue;
        }
        vyx::simd::useForTesting(set);
        Outcome other;
        other.result = vyx::convertBytes(input, plain(vyx::SideOrder::Normal), other.document,
                                         &other.progress);
        const std::string where = context + "\nunder " + vyx::simd::name(set) + ", not " +
                                  vyx::simd::name(vyx::simd::fastest());
        CHECK(other.result.status == fastest.result.status,
              where + "\nstatus: " + other.result.status.message());
        CHECK(other.document == fastest.document,
              where + "\ncard file: " + printable(other.document) +
                  "\nnot:       " + printable(fastest.document));
        CHECK(sameReport(other.result.report, fastest.result.report), where);
        CHECK(other.progress.events == fastest.progress.events,
              where + "\nprogress: " + describe(other.progress.events) +
                  "\nnot:      " + describe(fastest.progress.events));
    }

    // The other side order, under a set the input chooses, appended to what the caller holds.
    vyx::simd::useForTesting(kEveryInstructionSet[hash % 3]);
    {
        const std::string before = "held by the caller";
        std::string document = before;
        ProgressLog progress;
        const vyx::ConversionResult result =
            vyx::convertBytes(input, plain(vyx::SideOrder::Reverse), document, &progress);
        CHECK(result.status == fastest.result.status,
              context + "\nreverse: " + result.status.message());
        CHECK(!succeeds || sameReport(result.report, fastest.result.report), context);
        checkProgress(progress, input.size(), succeeds, e.lastCardReachesTheEnd, context);
        CHECK(document.compare(0, before.size(), before) == 0, context);
        if (succeeds) {
            checkCardFile(document.substr(before.size()), e, vyx::SideOrder::Reverse, read,
                          context);
        } else {
            CHECK(document == before, context);
        }
    }

    // The run itself over bytes that arrive a few at a time: the same outcome; the output is
    // started once, and once more where text taken for UTF-8 was not.
    {
        TrickleSource source(input, hash >> 8, std::max<std::size_t>(17, input.size() / 64));
        CountingSink sink;
        ProgressLog progress;
        const vyx::ConversionResult result =
            vyx::convert(source, plain(vyx::SideOrder::Normal), &progress, sink);
        CHECK(result.status == fastest.result.status,
              context + "\nin pieces: " + result.status.message());
        // A run that fails has walked as far as its pieces took it: only a whole report counts.
        CHECK(!succeeds || sameReport(result.report, fastest.result.report), context);
        if (succeeds) {
            CHECK(sink.out == fastest.document, context + "\nin pieces: " + printable(sink.out) +
                                                    "\nnot:       " + printable(fastest.document));
            progress.positionChanged(0);  // as convertBytes() ends a successful run
        }
        checkProgress(progress, input.size(), succeeds, e.lastCardReachesTheEnd, context);
        const bool empty = e.message.find(" is empty") != std::string::npos;
        const int opens = empty ? 0 : (e.readAsAnsiCodePage ? 2 : 1);
        CHECK(sink.opens == opens,
              context + "\nthe output was started " + std::to_string(sink.opens) + " times");
    }

    // Cancelled halfway (counting the questions of a walk that had to start over): an outcome
    // of its own, and the caller's document is untouched.
    if (succeeds && fastest.progress.questions != 0) {
        const std::uint64_t cancelOn = fastest.progress.questions / 2 + 1;
        std::string document = "untouched";
        ProgressLog progress(cancelOn);
        const vyx::ConversionResult result =
            vyx::convertBytes(input, plain(vyx::SideOrder::Normal), document, &progress);
        CHECK(result.status.cancelled() && !result.status.ok(), context);
        CHECK(document == "untouched", context);
        CHECK(progress.questions == cancelOn, context);
        checkProgress(progress, input.size(), false, false, context);
    }
    vyx::simd::useForTesting(vyx::simd::fastest());
}

// The input made into one that automatic reading takes for UTF-8 and that breaks only after a
// while: its first bytes as windows-1251 turned into UTF-8 (valid, and of more than one byte a
// character where they are not ASCII), then the rest as it is, with an invalid byte put in
// where the rest is valid UTF-8 itself. Empty where the input is too short to split.
std::string brokenLate(std::string_view input) {
    if (input.size() < 2) {
        return {};
    }
    const std::uint64_t hash = hashOf(input) * 0x9E3779B97F4A7C15ULL;
    const std::size_t split = 1 + static_cast<std::size_t>((hash >> 7) % (input.size() - 1));
    std::string out;
    for (const char c : input.substr(0, split)) {
        appendUtf8(out, fromWindows1251(static_cast<unsigned char>(c)));
    }
    std::string rest(input.substr(split));
    if (isValidUtf8(rest)) {
        const std::size_t at = static_cast<std::size_t>((hash >> 29) % (rest.size() + 1));
        // A byte that is never valid, or one that starts a sequence the next byte breaks.
        rest.insert(at, 1, (hash & 1) != 0 ? '\xFF' : '\xC3');
    }
    return out + rest;
}

// The input behind a first line long enough to move it across a boundary of the library's
// reading and decoding pieces (256 KiB of bytes; less for UTF-16 and windows-1251, which
// grow when decoded), or an empty string when the input is not tried that way.
std::string shifted(std::string_view input) {
    const std::uint64_t hash = hashOf(input);
    if (input.empty() || hash % 128 != 0) {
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

// The model reads a list that is not UTF-8 as windows-1251, which is the ANSI code page on
// POSIX: anywhere else the fuzzer would report differences that are none.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const vyx::AnsiCodePage codePage = vyx::systemAnsiCodePage();
    if (codePage.name != "windows-1251" || codePage.highHalf == nullptr ||
        !std::equal(codePage.highHalf, codePage.highHalf + 128, kWindows1251High)) {
        std::fprintf(stderr, "the ANSI code page is %s, not windows-1251\n", codePage.name.c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto check = [](std::string_view input) {
        checkInput(input);
        const std::string longer = shifted(input);
        if (!longer.empty()) {
            checkInput(longer);
        }
    };
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check(input);
    checkAutomatic(input);
    const std::string broken = brokenLate(input);
    if (!broken.empty()) {
        check(broken);
    }
    return 0;
}
