#include "card_document.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace vyx {

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;
// The longest replacement of one input byte: "&quot;".
constexpr std::size_t kMaxEscape = 6;
// Room past the end that escaping may write over (it stores whole eight-byte words).
constexpr std::size_t kSlack = 8;
constexpr std::uint64_t kPlainWord = 0x4141414141414141ULL;  // "AAAAAAAA"

constexpr std::string_view kHead =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><cardlist name=\"";
constexpr std::string_view kNameEnd = "\">\n\t";
constexpr std::string_view kCardStart = "<card sides=\"2\">\n\t\t<side type=\"txt\">";
constexpr std::string_view kBetweenSides = "</side>\n\t\t<side type=\"txt\">";
constexpr std::string_view kCardEnd = "</side>\n\t\t</card>\n\t";
constexpr std::string_view kTail = "</cardlist>";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Bytes that cannot be copied as they stand: the characters XML reserves, the control
// characters XML 1.0 forbids (TAB, LF and CR are allowed), and EF, which starts the
// non-characters U+FFFE and U+FFFF. In the name attribute TAB is written as a character
// reference too, since readers turn a raw TAB in an attribute value into a space.
using ByteTable = std::array<bool, 256>;

constexpr ByteTable specialBytes(bool attribute) {
    ByteTable table{};
    for (int c = 0; c < 0x20; ++c) {
        table[c] = c != '\t' && c != '\n' && c != '\r';
    }
    table['&'] = table['<'] = table['>'] = true;
    table['"'] = attribute;
    table['\t'] = attribute;
    table[0xEF] = true;
    return table;
}

constexpr ByteTable kAttributeSpecial = specialBytes(true);
constexpr ByteTable kElementSpecial = specialBytes(false);

char* copy(char* out, std::string_view bytes) {
    std::memcpy(out, bytes.data(), bytes.size());
    return out + bytes.size();
}

// The replacement for the special byte at `text[i]`, and how many bytes of `text` it stands
// for.
std::string_view replacementAt(std::string_view text, std::size_t i, std::size_t& consumed) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    consumed = 1;
    switch (bytes[i]) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return "&quot;";
        case '\t':
            return "&#9;";
        case 0xEF:
            if (i + 2 < text.size() && bytes[i + 1] == 0xBF && (bytes[i + 2] & 0xFE) == 0xBE) {
                consumed = 3;
                return kReplacementCharacter;
            }
            return text.substr(i, 1);
        default:
            return kReplacementCharacter;
    }
}

// Whether any of eight bytes may need escaping: one below 0x20 or one of " & < > and EF. May
// say yes for a word that needs nothing, never no for one that does.
bool mayNeedEscaping(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    auto hasByte = [&](unsigned char value) {
        const std::uint64_t difference = word ^ (kOnes * value);
        return (difference - kOnes) & ~difference;
    };
    const std::uint64_t below = (word - kOnes * 0x20) & ~word;
    return ((below | hasByte('"') | hasByte('&') | hasByte('<') | hasByte('>') | hasByte(0xEF)) &
            kHigh) != 0;
}

// Copies `text` escaped to `out`, which has room for kMaxEscape bytes for each of its bytes
// and kSlack more.
char* escape(char* out, std::string_view text, const ByteTable& special) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        // Eight plain bytes at a time; the last few padded with plain ones, of which only
        // the text's own are kept.
        const std::size_t count = std::min<std::size_t>(8, size - i);
        std::uint64_t word = kPlainWord;
        std::memcpy(&word, bytes + i, count);
        if (!mayNeedEscaping(word)) {
            std::memcpy(out, &word, 8);
            out += count;
            i += count;
            continue;
        }
        for (const std::size_t stop = i + count; i < stop;) {
            if (!special[bytes[i]]) {
                *out++ = static_cast<char>(bytes[i++]);
                continue;
            }
            std::size_t consumed;
            out = copy(out, replacementAt(text, i, consumed));
            i += consumed;
        }
    }
    return out;
}

}  // namespace

CardDocumentBuilder::CardDocumentBuilder(OutputSink& sink, SideOrder order)
    : sink_(sink), order_(order), buffer_(kBufferSize) {
    put(kHead);
}

void CardDocumentBuilder::nameRead(std::string_view name) {
    putEscaped(name, Context::Attribute);
    put(kNameEnd);
}

void CardDocumentBuilder::cardRead(std::string_view word, std::string_view translation) {
    const bool normal = order_ == SideOrder::Normal;
    const std::string_view first = normal ? word : translation;
    const std::string_view second = normal ? translation : word;
    // An ordinary card fits the buffer whatever its escaping: one check for all of it.
    const std::size_t largest = kCardStart.size() + kBetweenSides.size() + kCardEnd.size() +
                                (first.size() + second.size()) * kMaxEscape + kSlack;
    if (largest <= buffer_.size()) {
        reserve(largest);
        char* out = buffer_.data() + used_;
        out = copy(out, kCardStart);
        out = escape(out, first, kElementSpecial);
        out = copy(out, kBetweenSides);
        out = escape(out, second, kElementSpecial);
        out = copy(out, kCardEnd);
        used_ = static_cast<std::size_t>(out - buffer_.data());
        return;
    }
    put(kCardStart);
    putEscaped(first, Context::Element);
    put(kBetweenSides);
    putEscaped(second, Context::Element);
    put(kCardEnd);
}

Status CardDocumentBuilder::finish() {
    put(kTail);
    flush();
    return status_;
}

void CardDocumentBuilder::flush() {
    if (used_ != 0 && status_.ok()) {
        status_ = sink_.write(buffer_.data(), used_);
    }
    used_ = 0;
}

void CardDocumentBuilder::reserve(std::size_t size) {
    if (buffer_.size() - used_ < size) {
        flush();
    }
}

void CardDocumentBuilder::put(std::string_view bytes) {
    while (!bytes.empty()) {
        reserve(1);
        const std::size_t count = std::min(bytes.size(), buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, bytes.data(), count);
        used_ += count;
        bytes.remove_prefix(count);
    }
}

void CardDocumentBuilder::putEscaped(std::string_view text, Context context) {
    // Long texts go through the buffer in pieces; a piece never ends inside a character, so
    // U+FFFE and U+FFFF are always seen whole.
    const ByteTable& special = context == Context::Attribute ? kAttributeSpecial : kElementSpecial;
    const std::size_t pieceSize = (buffer_.size() - kSlack) / kMaxEscape;
    while (!text.empty()) {
        std::size_t size = std::min(text.size(), pieceSize);
        for (int back = 0; back < 3 && size < text.size() &&
                           (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80;
             ++back) {
            --size;
        }
        reserve(size * kMaxEscape + kSlack);
        used_ = static_cast<std::size_t>(
            escape(buffer_.data() + used_, text.substr(0, size), special) - buffer_.data());
        text.remove_prefix(size);
    }
}

}  // namespace vyx
