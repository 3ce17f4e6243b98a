// SPDX-License-Identifier: MIT
#include "walk/html_text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "decode/utf8.h"
#include "simd/byte_scan.h"

namespace vyx {

namespace {

// Whether the tag `tag` (between < and >) breaks a line: a block's start or end, or <br>.
bool breaksLine(std::string_view tag) {
    std::size_t at = 0;
    while (at < tag.size() &&
           (tag[at] == ' ' || tag[at] == '\t' || tag[at] == '\r' || tag[at] == '\n')) {
        ++at;
    }
    if (at < tag.size() && tag[at] == '/') {
        ++at;
    }
    char name[8];
    std::size_t length = 0;
    for (; at < tag.size(); ++at) {
        const char c = tag[at];
        if (c == ' ' || c == '/' || c == '\t' || c == '\r' || c == '\n') {
            break;
        }
        if (length == sizeof name) {
            return false;  // longer than any name below
        }
        name[length++] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // br, p, div, li, tr, h1..h6, ul, ol, table.
    switch (length) {
        case 1:
            return name[0] == 'p';
        case 2: {
            const char a = name[0];
            const char b = name[1];
            return (a == 'b' && b == 'r') || (a == 'l' && b == 'i') || (a == 't' && b == 'r') ||
                   (a == 'u' && b == 'l') || (a == 'o' && b == 'l') ||
                   (a == 'h' && b >= '1' && b <= '6');
        }
        case 3:
            return std::string_view(name, 3) == "div";
        case 5:
            return std::string_view(name, 5) == "table";
        default:
            return false;
    }
}

struct NamedReference {
    std::string_view name;  // without & and ;
    std::string_view text;  // UTF-8
};

constexpr NamedReference kNamedReferences[] = {
#include "walk/html_entities.inc"
};

// The longest reference looked for, & and ; included: named ones are at most 32 characters,
// numeric ones may carry leading zeros ("&#x00000041;"). Looking no further keeps a field
// full of "&" without ";" linear.
constexpr std::size_t kLongestReference = 40;

// The character a numeric reference stands for (`digits` after "&#", without ";"), or 0: a
// decimal or (after x or X) hexadecimal number and nothing else, naming a Unicode scalar value.
std::uint32_t numericValue(std::string_view digits) {
    const bool hex = !digits.empty() && (digits[0] == 'x' || digits[0] == 'X');
    digits.remove_prefix(hex ? 1 : 0);
    if (digits.empty()) {
        return 0;
    }
    std::uint32_t value = 0;
    for (const char c : digits) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return 0;  // a blank, a sign, a letter: no reference ("&# 65;" stays as written)
        }
        value = value * (hex ? 16 : 10) + digit;
        if (value > 0x10FFFF) {
            return 0;
        }
    }
    return value >= 0xD800 && value < 0xE000 ? 0 : value;
}

// Appends the text of the reference `entity` (without & and ;) to `out`; false, appending
// nothing, where it is none.
bool appendReference(std::string_view entity, std::string& out) {
    if (!entity.empty() && entity[0] == '#') {
        const std::uint32_t value = numericValue(entity.substr(1));
        if (value == 0) {
            return false;
        }
        char bytes[4];
        out.append(bytes, static_cast<std::size_t>(appendUtf8(bytes, value) - bytes));
        return true;
    }
    if (entity.size() == 4 && entity[0] == 'n' && entity[1] == 'b' && entity[2] == 's' &&
        entity[3] == 'p') {
        out.append("\xC2\xA0");  // by far the most common, in Anki's fields
        return true;
    }
    const auto* end = std::end(kNamedReferences);
    const auto* found =
        std::lower_bound(std::begin(kNamedReferences), end, entity,
                         [](const NamedReference& reference, std::string_view name) {
                             return reference.name < name;
                         });
    if (found == end || found->name != entity) {
        return false;
    }
    out.append(found->text);
    return true;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Makes `html` text into `out`; `padded`: scan::kPadding readable bytes follow it.
template <bool padded>
void convertHtml(std::string_view html, std::string& out);

}  // namespace

std::string htmlToText(std::string_view html) {
    std::string out;
    htmlToText(html, out);
    return out;
}

void htmlToText(std::string_view html, std::string& out) {
    convertHtml<false>(html, out);
}

void paddedHtmlToText(std::string_view html, std::string& out) {
    convertHtml<true>(html, out);
}

namespace {

template <bool padded>
void convertHtml(std::string_view html, std::string& out) {
    out.clear();
    out.reserve(html.size());
    // Whether a "[sound:" is closed, without a search to the end for each one: where the
    // last "]" stands, looked for at the first "[".
    constexpr std::size_t kUnknown = std::string_view::npos - 1;
    std::size_t lastBracket = kUnknown;
    std::size_t i = 0;
    while (i < html.size()) {
        // Text up to the next tag, reference or sound, copied whole.
        std::size_t special = i;
        if constexpr (padded) {
            static const scan::StopSet stops = [] {
                scan::StopSet set;
                set.add('<');
                set.add('&');
                set.add('[');
                return set;
            }();
            special += scan::findAny(stops, html.data() + i, html.size() - i);
        } else {
            while (special < html.size() && html[special] != '<' && html[special] != '&' &&
                   html[special] != '[') {
                ++special;
            }
        }
        out.append(html.substr(i, special - i));
        if (special == html.size()) {
            break;
        }
        i = special;
        const char c = html[i];
        if (c == '<') {
            const std::size_t close = html.find('>', i);
            if (close == std::string_view::npos) {
                out.append(html.substr(i));
                break;
            }
            if (breaksLine(html.substr(i + 1, close - i - 1)) && !out.empty() &&
                out.back() != '\n') {
                out += '\n';
            }
            i = close + 1;
        } else if (c == '&') {
            const std::size_t semicolon = html.substr(i, kLongestReference).find(';');
            if (semicolon == std::string_view::npos ||
                !appendReference(html.substr(i + 1, semicolon - 1), out)) {
                out += c;
                ++i;
                continue;
            }
            i += semicolon + 1;
        } else if (html.substr(i, 7) == std::string_view("[sound:") &&
                   (lastBracket == kUnknown ? (lastBracket = html.rfind(']')) : lastBracket) !=
                       std::string_view::npos &&
                   lastBracket > i) {
            // Anki's sound: a player's name for a file, no text. Unclosed, it is text.
            i = html.find(']', i) + 1;
        } else {
            out += c;
            ++i;
        }
    }
    // Blanks at either end trimmed, a non-breaking space among them.
    const auto nbspAt = [&](std::size_t at) {
        return static_cast<unsigned char>(out[at]) == 0xC2 &&
               static_cast<unsigned char>(out[at + 1]) == 0xA0;
    };
    std::size_t first = 0;
    std::size_t last = out.size();
    while (first < last) {
        if (isBlank(out[first])) {
            ++first;
        } else if (last - first >= 2 && nbspAt(first)) {
            first += 2;
        } else {
            break;
        }
    }
    while (last > first) {
        if (isBlank(out[last - 1])) {
            --last;
        } else if (last - first >= 2 && nbspAt(last - 2)) {
            last -= 2;
        } else {
            break;
        }
    }
    out.resize(last);
    out.erase(0, first);
}

}  // namespace

}  // namespace vyx
