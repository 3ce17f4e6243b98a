// SPDX-License-Identifier: MIT
#include "preview_text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "terminal_text.h"
#include "vyx/encodings.h"

namespace vyxconv {

namespace {

// A column wider than this is cut, so that one long field does not push the other off the
// line.
constexpr std::size_t kWidestColumn = 40;

std::uint32_t decodeAt(const std::string& text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    length = std::min(length, text.size() - at);
    std::uint32_t value = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) {
        value = value << 6 | (byte(at + i) & 0x3F);
    }
    at += length;
    return value;
}

bool wide(std::uint32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool combining(std::uint32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0xFEFF;
}

// `text` cut to `columns` at most, "…" standing for what was cut.
std::string fitted(const std::string& text, std::size_t columns) {
    if (displayWidth(text) <= columns) {
        return text;
    }
    std::size_t width = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next = at;
        const std::uint32_t c = decodeAt(text, next);
        const std::size_t w = combining(c) ? 0 : wide(c) ? 2 : 1;
        if (width + w > columns - 1) {
            break;
        }
        width += w;
        at = next;
    }
    return text.substr(0, at) + "\xE2\x80\xA6";
}

std::string padded(const std::string& text, std::size_t columns) {
    return text + std::string(columns - std::min(columns, displayWidth(text)), ' ');
}

std::string encodingLine(const vyx::ListPreview& preview) {
    std::string name = preview.encoding == vyx::TextEncoding::Automatic
                           ? preview.codePageName
                           : vyx::encodingName(preview.encoding);
    if (preview.report.codePageLines != 0) {
        name = "utf-8, with lines in " + name;
    }
    switch (preview.encodingSource) {
        case vyx::EncodingSource::Mark:
            return name + " (its byte-order mark)";
        case vyx::EncodingSource::Chosen:
            return name + " (--encoding)";
        case vyx::EncodingSource::Guessed:
            return name + " (automatic: guessed from the text)";
        case vyx::EncodingSource::Plain:
            break;
    }
    if (preview.report.codePageLines != 0) {
        return name + " (automatic)";
    }
    return name + (preview.encoding == vyx::TextEncoding::Utf8
                       ? " (automatic: the text is UTF-8)"
                       : " (automatic: the text is not UTF-8, so the ANSI code page)");
}

std::string separatorLine(const vyx::ListPreview& preview) {
    std::string text = preview.separator == ','   ? "comma"
                       : preview.separator == ';' ? "semicolon"
                                                  : "TAB";
    if (preview.quoted) {
        text += ", cells in quotes where they hold one";
    }
    return text;
}

std::string firstLineText(const vyx::ListPreview& preview) {
    std::string text = preview.firstLineIsName ? "the card list's name" : "a card";
    if (preview.headerLines != 0) {
        text = std::to_string(preview.headerLines) + " header line" +
               (preview.headerLines == 1 ? "" : "s") + " passed over, then " + text;
    }
    return text;
}

std::string nameLine(const vyx::ListPreview& preview) {
    const std::string name = "\"" + preview.name + "\"";
    switch (preview.nameSource) {
        case vyx::ListPreview::NameSource::FirstLine:
            return name + " (its first line)";
        case vyx::ListPreview::NameSource::Given:
            return name + " (--name)";
        case vyx::ListPreview::NameSource::File:
            return preview.name.empty() ? std::string("none (--name gives one)")
                                        : name + " (the file's name)";
        case vyx::ListPreview::NameSource::Deck:
            return name + " (its #deck: line)";
    }
    return name;
}

std::string cardsLine(const vyx::ListPreview& preview, std::size_t asked) {
    const std::size_t shown = preview.cards.size();
    if (preview.wholeList) {
        return shown == 0   ? std::string("none")
               : shown == 1 ? std::string("the only one")
                            : "all " + std::to_string(shown);
    }
    if (shown == asked) {
        return "the first " + std::to_string(shown) + " (there are more)";
    }
    return "the first " + std::to_string(shown) + " (the list goes on past the part looked at)";
}

}  // namespace

std::size_t displayWidth(const std::string& text) {
    std::size_t width = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::uint32_t c = decodeAt(text, at);
        width += combining(c) ? 0 : wide(c) ? 2 : 1;
    }
    return width;
}

std::string previewText(const std::string& name, const vyx::ListPreview& preview,
                        vyx::SideOrder order, std::size_t asked) {
    std::vector<std::pair<std::string, std::string>> lines = {
        {"encoding", encodingLine(preview)},
        {"format",
         dialectText(preview.dialect) +
             (preview.format == vyx::ListFormat::Plain ? " (--format=plain)" : " (automatic)")},
        {"separator", separatorLine(preview)},
        {"first line", firstLineText(preview)},
        {"name", nameLine(preview)},
    };
    if (preview.dialect == vyx::Dialect::Anki) {
        lines.push_back({"html", preview.html ? "fields made plain text" : "none"});
    }
    if (!preview.droppedColumns.empty()) {
        std::string columns;
        for (const std::size_t column : preview.droppedColumns) {
            columns += (columns.empty() ? "" : ", ") + std::to_string(column);
        }
        lines.push_back({"columns dropped", columns});
    }
    if (preview.report.blankLinesSkipped != 0) {
        lines.push_back(
            {"blank lines", std::to_string(preview.report.blankLinesSkipped) + " passed over"});
    }
    lines.push_back({"cards", cardsLine(preview, asked)});

    std::string out = escapeControls(name) + ":\n";
    for (const auto& [key, value] : lines) {
        out += "  " + key + ": " + escapeControls(value) + "\n";
    }
    for (const vyx::Notice& notice : preview.report.notices) {
        if (notice.warning) {
            out += "  " + noticeLine(name, notice) + "\n";
        }
    }
    std::vector<std::pair<std::string, std::string>> cards;
    std::size_t firstWidth = 0;
    for (const vyx::PreviewCard& card : preview.cards) {
        const bool normal = order == vyx::SideOrder::Normal;
        std::string first =
            fitted(escapeControls(normal ? card.word : card.translation), kWidestColumn);
        std::string second = escapeControls(normal ? card.translation : card.word);
        firstWidth = std::max(firstWidth, displayWidth(first));
        cards.emplace_back(std::move(first), std::move(second));
    }
    for (const auto& [first, second] : cards) {
        out += "    " + padded(first, firstWidth) + "  " + second + "\n";
    }
    return out;
}

}  // namespace vyxconv
