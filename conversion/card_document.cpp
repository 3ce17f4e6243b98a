#include "card_document.h"

#include <array>
#include <cstring>

namespace vyx {

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;
// The longest replacement of one input byte: "&quot;".
constexpr std::size_t kMaxEscape = 6;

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
// non-characters U+FFFE and U+FFFF.
using ByteTable = std::array<bool, 256>;

constexpr ByteTable specialBytes(bool quote) {
    ByteTable table{};
    for (int c = 0; c < 0x20; ++c) {
        table[c] = c != '\t' && c != '\n' && c != '\r';
    }
    table['&'] = table['<'] = table['>'] = true;
    table['"'] = quote;
    table[0xEF] = true;
    return table;
}

constexpr ByteTable kAttributeSpecial = specialBytes(true);
constexpr ByteTable kElementSpecial = specialBytes(false);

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
    put(kCardStart);
    putEscaped(normal ? word : translation, Context::Element);
    put(kBetweenSides);
    putEscaped(normal ? translation : word, Context::Element);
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
    const ByteTable& special = context == Context::Attribute ? kAttributeSpecial : kElementSpecial;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const std::size_t runStart = i;
        while (i < size && !special[bytes[i]]) {
            ++i;
        }
        put(text.substr(runStart, i - runStart));
        if (i == size) {
            break;
        }
        reserve(kMaxEscape);
        const unsigned char byte = bytes[i];
        std::string_view replacement;
        std::size_t consumed = 1;
        switch (byte) {
            case '&':
                replacement = "&amp;";
                break;
            case '<':
                replacement = "&lt;";
                break;
            case '>':
                replacement = "&gt;";
                break;
            case '"':
                replacement = "&quot;";
                break;
            case 0xEF:
                if (i + 2 < size && bytes[i + 1] == 0xBF && (bytes[i + 2] & 0xFE) == 0xBE) {
                    replacement = kReplacementCharacter;
                    consumed = 3;
                } else {
                    replacement = text.substr(i, 1);
                }
                break;
            default:
                replacement = kReplacementCharacter;
                break;
        }
        std::memcpy(buffer_.data() + used_, replacement.data(), replacement.size());
        used_ += replacement.size();
        i += consumed;
    }
}

}  // namespace vyx
