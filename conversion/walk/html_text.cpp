// SPDX-License-Identifier: MIT
#include "walk/html_text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "decode/utf8.h"

namespace vyx {

namespace {

std::string lowerName(std::string_view tag) {
    std::string name;
    for (char c : tag) {
        if (c == ' ' || c == '/' || c == '>' || c == '\t' || c == '\r' || c == '\n') {
            if (!name.empty()) {
                break;
            }
            continue;
        }
        name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return name;
}

bool breaksLine(const std::string& name) {
    static const char* const kBlocks[] = {"br",  "p",   "/p",  "div", "/div",  "li",    "/li",
                                          "tr",  "/tr", "h1",  "/h1", "h2",    "/h2",   "h3",
                                          "/h3", "h4",  "/h4", "h5",  "/h5",   "h6",    "/h6",
                                          "ul",  "/ul", "ol",  "/ol", "table", "/table"};
    for (const char* block : kBlocks) {
        if (name == block) {
            return true;
        }
    }
    return false;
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

}  // namespace

std::string htmlToText(std::string_view html) {
    std::string out;
    // Whether a "[sound:" is closed, without a search to the end for each one.
    const std::size_t lastBracket = html.rfind(']');
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            const std::size_t close = html.find('>', i);
            if (close == std::string_view::npos) {
                out.append(html.substr(i));
                break;
            }
            if (breaksLine(lowerName(html.substr(i + 1, close - i - 1))) && !out.empty() &&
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
        } else if (c == '[' && html.compare(i, 7, "[sound:") == 0 &&
                   lastBracket != std::string_view::npos && lastBracket > i) {
            // Anki's sound: a player's name for a file, no text. Unclosed, it is text.
            i = html.find(']', i) + 1;
        } else {
            out += c;
            ++i;
        }
    }
    // Blanks at either end trimmed, a non-breaking space among them.
    const auto nbspAt = [&](std::size_t at) { return out.compare(at, 2, "\xC2\xA0") == 0; };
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
    return out.substr(first, last - first);
}

}  // namespace vyx
