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
// The second column and the name are cut too, at what a wide terminal shows on a line: a list
// of one line of a million commas is named by it.
constexpr std::size_t kWidestText = 80;

// Fills up with spaces to a number of columns on the terminal, not bytes: "кот" is six bytes but
// three columns wide, so padding it to 5 adds two spaces. Text already wider gets none; without
// std::min() the unsigned subtraction would wrap round to a huge count.
std::string padded(const std::string& text, std::size_t columns) {
    return text + std::string(columns - std::min(columns, displayWidth(text)), ' ');
}

// The encoding's name, followed by how it was arrived at. Automatic left in the result means that
// none of the named encodings applies, and the code page's own name is used.
std::string encodingLine(const vyx::ListPreview& preview) {
    std::string name = preview.encoding == vyx::TextEncoding::Automatic
                           ? preview.codePageName
                           : vyx::encodingName(preview.encoding);
    // Here the encoding found is that of the stray lines alone; the rest of the list is UTF-8.
    if (preview.report.codePageLines != 0) {
        name = "utf-8, with lines in " + name;
    }
    // Three of the sources explain themselves and return. Plain leaves the switch, because its
    // explanation depends on what the text turned out to be.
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
    // A mixed list is neither wholly UTF-8 nor wholly in the code page, so both explanations below
    // would be wrong for it.
    if (preview.report.codePageLines != 0) {
        return name + " (automatic)";
    }
    return name + (preview.encoding == vyx::TextEncoding::Utf8
                       ? " (automatic: the text is UTF-8)"
                       : " (automatic: the text is not UTF-8, so the ANSI code page)");
}

std::string separatorLine(const vyx::ListPreview& preview) {
    // A separator of more than one character (" - ") is known by its whole text alone.
    std::string text = preview.cellSeparator.size() > 1 ? "\"" + preview.cellSeparator + "\""
                       : preview.separator == ','       ? "comma"
                       : preview.separator == ';'       ? "semicolon"
                                                        : "TAB";
    // Added to whichever separator was named, as quoting is found separately from it.
    if (preview.quoted) {
        text += ", cells in quotes where they hold one";
    }
    return text;
}

// Tells what the first line is taken for. Column titles are tested before the name, so they win if
// both are set. Header lines are counted apart from it: two of them before a first card give "2
// header lines passed over, then a card".
std::string firstLineText(const vyx::ListPreview& preview) {
    std::string text = preview.firstLine == vyx::FirstLine::Header ? "column titles, passed over"
                       : preview.firstLineIsName                   ? "the card list's name"
                                                                   : "a card";
    if (preview.headerLines != 0) {
        text = std::to_string(preview.headerLines) + " header line" +
               (preview.headerLines == 1 ? "" : "s") + " passed over, then " + text;
    }
    return text;
}

std::string nameLine(const vyx::ListPreview& preview) {
    // Escaped before it is cut, so that the width counts what will be displayed: a control byte
    // written as \033 takes four columns, not one.
    const std::string name = "\"" + fitToWidth(escapeControls(preview.name), kWidestText) + "\"";
    switch (preview.nameSource) {
        case vyx::ListPreview::NameSource::FirstLine:
            return name + " (its first line)";
        case vyx::ListPreview::NameSource::Given:
            return name + " (--name)";
        case vyx::ListPreview::NameSource::File:
            // A name taken from the file may be empty; the line then says how to give one instead
            // of showing a pair of empty quotes.
            return preview.name.empty() ? std::string("none (--name gives one)")
                                        : name + " (the file's name)";
        case vyx::ListPreview::NameSource::Deck:
            return name + " (its #deck: line)";
    }
    return name;
}

// Tells whether the cards shown are all there are. With 10 asked for and the whole list read, 7
// cards give "all 7". If the list was not read to its end, 10 shown means that the request was
// filled, while 7 means that the part looked at ran out first.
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

std::string previewText(const std::string& name, const vyx::ListPreview& preview,
                        vyx::SideOrder order, std::size_t asked) {
    // The decisions are gathered as label and value first and written out in one loop below, so
    // that indenting and escaping happen in one place.
    std::vector<std::pair<std::string, std::string>> lines = {
        {"encoding", encodingLine(preview)},
        {"format",
         dialectText(preview.dialect) +
             (preview.format == vyx::ListFormat::Plain ? " (--format=plain)" : " (automatic)")},
        {"separator", separatorLine(preview)},
        {"first line", firstLineText(preview)},
        {"name", nameLine(preview)},
    };
    // Said only where they are not what every list has: cards on lines, the first two columns.
    if (preview.rowSeparator != "\n") {
        // Position 3 is right after encoding, format and separator, and before the first line. It
        // counts the entries of the list above, so a change to their order has to be made here as
        // well.
        lines.insert(
            lines.begin() + 3,
            {"row separator", preview.rowSeparator == ";" ? std::string("semicolon")
                                                          : "\"" + preview.rowSeparator + "\""});
    }
    // Column numbers count from 1, as --columns does; 1 and 2 are the usual pair and go unsaid.
    if (preview.wordColumn != 1 || preview.translationColumn != 2) {
        lines.push_back({"columns", "the word from " + std::to_string(preview.wordColumn) +
                                        ", the translation from " +
                                        std::to_string(preview.translationColumn)});
    }
    if (preview.dialect == vyx::Dialect::Anki) {
        lines.push_back({"html", preview.html ? "fields made plain text" : "none"});
    }
    if (!preview.droppedColumns.empty()) {
        std::string columns;
        for (const std::size_t column : preview.droppedColumns) {
            // The comma goes before each number but the first: columns 3 and 5 give "3, 5".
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
        // Some values, such as the name, were escaped before. Doing it again changes nothing,
        // because a backslash is printable and passes through as it is.
        out += "  " + key + ": " + escapeControls(value) + "\n";
    }
    for (const vyx::Notice& notice : preview.report.notices) {
        // Notes are left out here; warnings are shown between the decisions and the cards.
        if (notice.warning) {
            out += "  " + noticeLine(name, notice) + "\n";
        }
    }
    // Two passes are needed: the first column's width is known only once all the cards have been
    // escaped and cut.
    std::vector<std::pair<std::string, std::string>> cards;
    std::size_t firstWidth = 0;
    for (const vyx::PreviewCard& card : preview.cards) {
        const bool normal = order == vyx::SideOrder::Normal;
        // The cut goes with the place, not with the content: whichever side comes first is held to
        // 40 columns and the second to 80, in either order.
        std::string first =
            fitToWidth(escapeControls(normal ? card.word : card.translation), kWidestColumn);
        std::string second =
            fitToWidth(escapeControls(normal ? card.translation : card.word), kWidestText);
        firstWidth = std::max(firstWidth, displayWidth(first));
        cards.emplace_back(std::move(first), std::move(second));
    }
    for (const auto& [first, second] : cards) {
        // Where the widest first side takes 7 columns, one of 3 gets four spaces, then the two
        // that part the columns.
        out += "    " + padded(first, firstWidth) + "  " + second + "\n";
    }
    return out;
}

}  // namespace vyxconv
