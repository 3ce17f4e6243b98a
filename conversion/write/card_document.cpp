// SPDX-License-Identifier: MIT
#include "write/card_document.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "simd/byte_scan.h"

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
        case '\n':
            return "&#10;";
        case '\r':
            return "&#13;";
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

// Copies a plain field (padded, see byte_scan.h) to `out`, which has kPadding bytes of room
// past it: a short one as two whole blocks, whatever follows it.
char* copyPlain(char* out, std::string_view text) {
    static_assert(scan::kPadding >= 32);
    if (text.size() <= 32) {
        std::memcpy(out, text.data(), 32);
    } else {
        std::memcpy(out, text.data(), text.size());
    }
    return out + text.size();
}

// Room for escaping `size` bytes: every byte may become the longest replacement, and the
// copying of plain runs stores whole blocks (see scan::copyUntil).
constexpr std::size_t escapedRoom(std::size_t size) {
    return size * kMaxEscape + scan::kPadding;
}

// Copies `text` (padded, see byte_scan.h) escaped to `out`, which has escapedRoom() for it:
// runs of plain bytes whole, each special byte by its replacement.
char* escape(char* out, std::string_view text, scan::Target target) {
    const char* bytes = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
    for (;;) {
        const std::size_t plain = scan::copyUntil(target, out, bytes + i, size - i);
        out += plain;
        i += plain;
        if (i == size) {
            return out;
        }
        std::size_t consumed;
        out = copy(out, replacementAt(text, i, consumed));
        i += consumed;
    }
}

}  // namespace

CardDocumentBuilder::CardDocumentBuilder(OutputSink& sink, SideOrder order)
    : sink_(sink), order_(order), buffer_(kBufferSize) {
    put(kHead);
}

void CardDocumentBuilder::nameRead(std::string_view name) {
    namePiece(name);
    nameEnd();
}

void CardDocumentBuilder::namePiece(std::string_view piece) {
    putEscaped(piece, Context::Attribute);
}

void CardDocumentBuilder::nameEnd() {
    put(kNameEnd);
}

void CardDocumentBuilder::cardStart(std::string_view word) {
    // The word comes first in the normal order; in the reverse order it waits for the
    // translation's end.
    word_ = word;
    put(kCardStart);
    if (order_ == SideOrder::Normal) {
        putEscaped(word_, Context::Element);
        put(kBetweenSides);
    }
}

void CardDocumentBuilder::translationPiece(std::string_view piece) {
    putEscaped(piece, Context::Element);
}

void CardDocumentBuilder::cardEnd() {
    if (order_ == SideOrder::Reverse) {
        put(kBetweenSides);
        putEscaped(word_, Context::Element);
    }
    put(kCardEnd);
    word_ = {};
}

template <typename PutField>
bool CardDocumentBuilder::putWholeCard(std::string_view word, std::string_view translation,
                                       std::size_t room, PutField putField) {
    const std::size_t largest = kCardStart.size() + kBetweenSides.size() + kCardEnd.size() + room;
    if (largest > buffer_.size()) {
        return false;
    }
    const bool normal = order_ == SideOrder::Normal;
    reserve(largest);
    char* out = buffer_.data() + used_;
    out = copy(out, kCardStart);
    out = putField(out, normal ? word : translation);
    out = copy(out, kBetweenSides);
    out = putField(out, normal ? translation : word);
    out = copy(out, kCardEnd);
    used_ = static_cast<std::size_t>(out - buffer_.data());
    return true;
}

void CardDocumentBuilder::cardRead(std::string_view word, std::string_view translation) {
    // An ordinary card fits the buffer whatever its escaping: one check for all of it.
    if (putWholeCard(word, translation, escapedRoom(word.size() + translation.size()),
                     [](char* out, std::string_view field) {
                         return escape(out, field, scan::Target::ElementSpecial);
                     })) {
        return;
    }
    const bool normal = order_ == SideOrder::Normal;
    put(kCardStart);
    putEscaped(normal ? word : translation, Context::Element);
    put(kBetweenSides);
    putEscaped(normal ? translation : word, Context::Element);
    put(kCardEnd);
}

void CardDocumentBuilder::plainCardRead(std::string_view word, std::string_view translation) {
    if (!putWholeCard(word, translation, word.size() + translation.size() + scan::kPadding,
                      copyPlain)) {
        cardRead(word, translation);
    }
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
    const scan::Target special = context == Context::Attribute ? scan::Target::AttributeSpecial
                                                               : scan::Target::ElementSpecial;
    const std::size_t pieceSize = (buffer_.size() - scan::kPadding) / kMaxEscape;
    while (!text.empty()) {
        std::size_t size = std::min(text.size(), pieceSize);
        for (int back = 0; back < 3 && size < text.size() &&
                           (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80;
             ++back) {
            --size;
        }
        reserve(escapedRoom(size));
        used_ = static_cast<std::size_t>(
            escape(buffer_.data() + used_, text.substr(0, size), special) - buffer_.data());
        text.remove_prefix(size);
    }
}

}  // namespace vyx
