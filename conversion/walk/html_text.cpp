// SPDX-License-Identifier: MIT
#include "walk/html_text.h"

#include <cstdint>
#include <cstdlib>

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

// The character a reference stands for (`entity` without & and ;), or 0.
std::uint32_t entityValue(std::string_view entity) {
    if (!entity.empty() && entity[0] == '#') {
        const bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
        const std::string digits(entity.substr(hex ? 2 : 1));
        if (digits.empty()) {
            return 0;
        }
        char* end = nullptr;
        const unsigned long value = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        if (*end != '\0' || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) {
            return 0;
        }
        return static_cast<std::uint32_t>(value);
    }
    static const struct {
        const char* name;
        std::uint32_t value;
    } kNamed[] = {{"amp", '&'},      {"lt", '<'},       {"gt", '>'},        {"quot", '"'},
                  {"apos", '\''},    {"nbsp", 0xA0},    {"ndash", 0x2013},  {"mdash", 0x2014},
                  {"laquo", 0xAB},   {"raquo", 0xBB},   {"hellip", 0x2026}, {"copy", 0xA9},
                  {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C},  {"rdquo", 0x201D},
                  {"shy", 0xAD},     {"deg", 0xB0},     {"middot", 0xB7},   {"times", 0xD7}};
    for (const auto& named : kNamed) {
        if (entity == named.name) {
            return named.value;
        }
    }
    return 0;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string htmlToText(std::string_view html) {
    std::string out;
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
            const std::size_t semicolon = html.find(';', i);
            std::uint32_t value = 0;
            if (semicolon != std::string_view::npos && semicolon - i <= 10) {
                value = entityValue(html.substr(i + 1, semicolon - i - 1));
            }
            if (value == 0) {
                out += c;
                ++i;
                continue;
            }
            char bytes[4];
            out.append(bytes, static_cast<std::size_t>(appendUtf8(bytes, value) - bytes));
            i = semicolon + 1;
        } else if (c == '[' && html.compare(i, 7, "[sound:") == 0) {
            const std::size_t close = html.find(']', i);
            i = close == std::string_view::npos ? html.size() : close + 1;
        } else {
            out += c;
            ++i;
        }
    }
    std::size_t first = 0;
    while (first < out.size() && isBlank(out[first])) {
        ++first;
    }
    std::size_t last = out.size();
    while (last > first && isBlank(out[last - 1])) {
        --last;
    }
    // A non-breaking space at either end is a blank too.
    std::string text = out.substr(first, last - first);
    while (text.compare(0, 2, "\xC2\xA0") == 0) {
        text.erase(0, 2);
    }
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\xC2\xA0") == 0) {
        text.erase(text.size() - 2);
    }
    return text;
}

}  // namespace vyx
