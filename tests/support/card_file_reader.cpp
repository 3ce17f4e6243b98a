// SPDX-License-Identifier: MIT
#include "card_file_reader.h"

#include <cstdint>
#include <cstdlib>

#include "decode/utf8.h"

namespace vyxtest {

namespace {

// A cursor over one document: the reading calls move `at_` forward on success, and `at_` never
// goes past the end, so `substr(at_, ...)` cannot throw. Failures return false, which lets calls
// be chained with `&&` and stop at the first mismatch.
class Reader {
public:
    explicit Reader(std::string_view document) : text_(document) {}

    // Passes over `expected`, which must come next.
    bool take(std::string_view expected) {
        if (text_.substr(at_, expected.size()) != expected) {
            return fail("expected \"" + std::string(expected) + "\"");
        }
        at_ += expected.size();
        return true;
    }
    // Looks ahead without moving or recording an error, so a mismatch here can simply end a loop.
    bool next(std::string_view expected) const {
        return text_.substr(at_, expected.size()) == expected;
    }
    // The unescaped text up to `end` (not passed over), which holds neither `end`'s first
    // character nor '<'.
    bool text(char end, std::string& out) {
        out.clear();
        while (at_ < text_.size() && text_[at_] != end) {
            const char c = text_[at_];
            if (c == '<' || (end == '"' && c == '>')) {
                return fail("markup within a text");
            }
            if (c != '&') {
                out += c;
                ++at_;
                continue;
            }
            // `at_` stays on the '&' until the reference is decoded, so an error gives the place
            // where it starts. The longest code point, "&#x10FFFF;", has its semicolon 9 bytes on.
            // The limit of 10 also leaves at most 8 digits, too few to overflow the 32-bit
            // `value`.
            const std::size_t semicolon = text_.find(';', at_);
            if (semicolon == std::string_view::npos || semicolon - at_ > 10) {
                return fail("an unfinished reference");
            }
            const std::string_view entity = text_.substr(at_ + 1, semicolon - at_ - 1);
            std::uint32_t value = 0;
            if (entity == "amp") {
                value = '&';
            } else if (entity == "lt") {
                value = '<';
            } else if (entity == "gt") {
                value = '>';
            } else if (entity == "quot") {
                value = '"';
            } else if (entity == "apos") {
                value = '\'';
            } else if (entity.size() > 1 && entity[0] == '#') {
                const bool hex = entity[1] == 'x';
                const std::string digits(entity.substr(hex ? 2 : 1));
                char* stop = nullptr;
                value =
                    static_cast<std::uint32_t>(std::strtoul(digits.c_str(), &stop, hex ? 16 : 10));
                // `*stop` must be the terminator, or "&#12z;" would pass as 12.
                if (digits.empty() || *stop != '\0' || value == 0 || value > 0x10FFFF) {
                    return fail("a bad character reference");
                }
            } else {
                return fail("an unknown reference &" + std::string(entity) + ";");
            }
            // Four bytes are enough for any value up to 0x10FFFF; "&#233;" appends two.
            char bytes[4];
            out.append(bytes, static_cast<std::size_t>(vyx::appendUtf8(bytes, value) - bytes));
            at_ = semicolon + 1;
        }
        if (at_ == text_.size()) {
            return fail("the document ends within a text");
        }
        return true;
    }
    bool atEnd() const { return at_ == text_.size(); }
    bool fail(const std::string& what) {
        // Only the first failure is kept, with the offset where it happened.
        if (error_.empty()) {
            error_ = what + " at byte " + std::to_string(at_);
        }
        return false;
    }
    const std::string& error() const { return error_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::string error_;
};

}  // namespace

// Matches the exact layout, tabs and line ends included, not XML in general. On failure
// `result.cards` still holds the cards completed before it.
ReadCardFile readCardFile(std::string_view document) {
    ReadCardFile result;
    Reader reader(document);
    bool ok = reader.take(kHead) && reader.text('"', result.name) && reader.take("\">\n\t");
    // A list without cards is accepted. Anything other than another card leaves the loop and must
    // then match `kTail`.
    while (ok && reader.next("<card ")) {
        std::string first;
        std::string second;
        ok = reader.take("<card sides=\"2\">\n\t\t<side type=\"txt\">") &&
             reader.text('<', first) && reader.take("</side>\n\t\t<side type=\"txt\">") &&
             reader.text('<', second) && reader.take("</side>\n\t\t</card>\n\t");
        if (ok) {
            result.cards.emplace_back(std::move(first), std::move(second));
        }
    }
    // `fail` runs only when bytes remain after the tail, and its false makes `ok` false.
    ok = ok && reader.take(kTail) && (reader.atEnd() || reader.fail("text after the card list"));
    result.ok = ok;
    result.error = reader.error();
    return result;
}

}  // namespace vyxtest
