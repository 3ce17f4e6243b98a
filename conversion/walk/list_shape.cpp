// SPDX-License-Identifier: MIT
#include "walk/list_shape.h"

#include <algorithm>
#include <cstdlib>

#include "decode/text_decoder.h"

namespace vyx {

namespace {

// The lines of `text`, without their line ends (CR LF, CR or LF).
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

bool blank(std::string_view line) {
    return line.find_first_not_of(" \t\f\v") == std::string_view::npos;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// The cells of the records in `text` as a spreadsheet reads them, with `separator` and cells
// in "…"; false where a cell that starts with a quote is not one that a spreadsheet wrote (no
// closing quote before the end of the look, or one not followed by a separator or line end).
// `needed` tells whether a quoted cell held what makes a spreadsheet quote it (a quote, the
// separator or a line break), `allQuoted` whether every non-empty cell was quoted.
bool consistentQuoting(std::string_view text, char separator, bool whole, bool& anyQuoted,
                       bool& needed, bool& allQuoted) {
    anyQuoted = false;
    needed = false;
    allQuoted = true;
    bool anyCell = false;
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool cellStart = true;
    while (i < n) {
        if (cellStart && text[i] == '"') {
            // A quoted cell: up to a quote not doubled.
            std::size_t j = i + 1;
            bool closed = false;
            while (j < n) {
                if (text[j] == '"') {
                    if (j + 1 < n && text[j + 1] == '"') {
                        needed = true;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                if (text[j] == separator || text[j] == '\r' || text[j] == '\n') {
                    needed = true;
                }
                ++j;
            }
            if (!closed) {
                // Cut off by the end of the look: no verdict on it unless the text ends here.
                return !whole && anyQuoted;
            }
            const std::size_t after = j + 1;
            if (after < n && text[after] != separator && text[after] != '\r' &&
                text[after] != '\n') {
                return false;
            }
            anyQuoted = true;
            anyCell = true;
            i = after;
            cellStart = false;
            continue;
        }
        // An unquoted cell, up to the separator or the line end.
        std::size_t j = i;
        while (j < n && text[j] != separator && text[j] != '\r' && text[j] != '\n') {
            if (text[j] == '"' && j == i) {
                break;
            }
            ++j;
        }
        if (j > i) {
            anyCell = true;
            allQuoted = false;
        }
        if (j < n && text[j] == separator) {
            i = j + 1;
            cellStart = true;
        } else if (j < n) {
            i = j + 1;  // a line end (CR LF takes two turns: an empty cell between)
            cellStart = true;
        } else {
            i = j;
        }
    }
    allQuoted = allQuoted && anyCell;
    return true;
}

// How many cells with text a line holds, split at `separator` outside quotes.
std::size_t cellsWithText(std::string_view line, char separator) {
    std::size_t cells = 0;
    bool inQuotes = false;
    bool text = false;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        const bool end = i == line.size();
        const char c = end ? separator : line[i];
        if (c == '"') {
            inQuotes = !inQuotes;  // "" alone is an empty cell
        } else if (c == separator && !inQuotes) {
            cells += text ? 1 : 0;
            text = false;
        } else if (c != ' ') {
            text = true;
        }
    }
    return cells;
}

bool holdsOutsideQuotes(std::string_view line, char separator) {
    bool inQuotes = false;
    for (char c : line) {
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == separator && !inQuotes) {
            return true;
        }
    }
    return false;
}

// Whether a separator outside quotes in `line` is followed by a blank ("dog, собака").
bool blankAfterSeparator(std::string_view line, char separator) {
    bool inQuotes = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            inQuotes = !inQuotes;
        } else if (line[i] == separator && !inQuotes && i + 1 < line.size() &&
                   (line[i + 1] == ' ' || line[i + 1] == '\t')) {
            return true;
        }
    }
    return false;
}

// Anki's header: `#key:value` lines at the start. False where the first line is none of them.
bool readAnkiHeader(const std::vector<std::string_view>& lines, ListShape& shape) {
    static const char* const kKeys[] = {"separator",   "html",     "tags column",     "deck",
                                        "deck column", "notetype", "notetype column", "guid column",
                                        "columns"};
    std::size_t count = 0;
    std::vector<std::size_t> dropped;
    for (const std::string_view line : lines) {
        if (line.empty() || line[0] != '#') {
            break;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            break;
        }
        const std::string key = lower(line.substr(1, colon - 1));
        const std::string_view value = line.substr(colon + 1);
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) {
            break;
        }
        ++count;
        if (key == "separator") {
            const std::string name = lower(trimmed(value));
            if (name == "tab") {
                shape.separator = '\t';
            } else if (name == "comma") {
                shape.separator = ',';
            } else if (name == "semicolon") {
                shape.separator = ';';
            } else if (name == "space") {
                shape.separator = ' ';
            } else if (name == "pipe") {
                shape.separator = '|';
            } else if (name == "colon") {
                shape.separator = ':';
            } else if (value.size() == 1) {
                shape.separator = value[0];
            }
        } else if (key == "html") {
            shape.html = lower(trimmed(value)) == "true";
        } else if (key == "deck") {
            shape.deck = std::string(trimmed(value));
        } else if (key.size() > 7 && key.compare(key.size() - 7, 7, " column") == 0) {
            const long column = std::strtol(std::string(trimmed(value)).c_str(), nullptr, 10);
            if (column >= 1) {
                dropped.push_back(static_cast<std::size_t>(column - 1));
            }
        }
    }
    if (count == 0) {
        return false;
    }
    shape.dialect = Dialect::Anki;
    shape.headerLines = count;
    shape.nameLine = false;
    // Anki quotes a field that holds the separator, a quote or a line break.
    shape.quoted = true;
    std::sort(dropped.begin(), dropped.end());
    dropped.erase(std::unique(dropped.begin(), dropped.end()), dropped.end());
    shape.droppedColumns = std::move(dropped);
    return true;
}

}  // namespace

ListShape listShape(std::string_view head, bool whole) {
    ListShape shape;
    if (!whole) {
        // Whole lines only.
        const std::size_t end = head.find_last_of("\r\n");
        head = end == std::string_view::npos ? std::string_view() : head.substr(0, end + 1);
    }
    const std::vector<std::string_view> lines = linesOf(head);
    if (lines.empty()) {
        return shape;
    }
    if (readAnkiHeader(lines, shape)) {
        return shape;
    }

    const bool tabs = head.find('\t') != std::string_view::npos;
    if (!tabs) {
        // No TAB anywhere: comma- or semicolon-separated where every card line holds one.
        std::size_t cardLines = 0;
        std::size_t withComma = 0;
        std::size_t withSemicolon = 0;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (blank(lines[i])) {
                continue;
            }
            ++cardLines;
            withComma += holdsOutsideQuotes(lines[i], ',') ? 1 : 0;
            withSemicolon += holdsOutsideQuotes(lines[i], ';') ? 1 : 0;
        }
        // A single line is a name line, commas or not ("Hello, world"), as the plain format
        // has always read it.
        if (cardLines == 0) {
            return shape;
        }
        if (withSemicolon == cardLines) {
            shape.dialect = Dialect::Semicolon;
            shape.separator = ';';
        } else if (withComma == cardLines) {
            shape.dialect = Dialect::Comma;
            shape.separator = ',';
        } else {
            return shape;
        }
        shape.quoted = true;
        // A first line of two cells is a card, unless it is written otherwise than the cards:
        // "Words, vol 1" over "dog,собака" names the list.
        std::size_t spaced = 0;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            spaced += !blank(lines[i]) && blankAfterSeparator(lines[i], shape.separator) ? 1 : 0;
        }
        const bool cardsSpaced = 2 * spaced > cardLines;
        shape.nameLine =
            cellsWithText(lines[0], shape.separator) < 2 ||
            (lines.size() > 1 && blankAfterSeparator(lines[0], shape.separator) != cardsSpaced);
        return shape;
    }

    // TAB-separated: a spreadsheet's quoting where it is consistent and plainly its.
    bool anyQuoted = false;
    bool needed = false;
    bool allQuoted = false;
    if (consistentQuoting(head, '\t', whole, anyQuoted, needed, allQuoted) && anyQuoted &&
        (needed || allQuoted)) {
        shape.dialect = Dialect::Spreadsheet;
        shape.quoted = true;
    }
    // A first line with text on both sides of a TAB is a card, not a name; in a spreadsheet's
    // text, a cell of "" is empty.
    const std::string_view first = lines[0];
    const std::size_t tab = first.find('\t');
    if (shape.quoted) {
        shape.nameLine = cellsWithText(first, '\t') < 2;
    } else if (tab != std::string_view::npos && !blank(first.substr(0, tab)) &&
               !blank(first.substr(tab + 1))) {
        shape.nameLine = false;
    }
    return shape;
}

ListShape lookAtShape(ByteSource& source, TextEncoding encoding, std::string& head) {
    TextDecoder decoder(source, encoding, true);
    head.assign(kShapeLook + TextDecoder::kMinimumCapacity, '\0');
    std::size_t filled = 0;
    bool whole = false;
    for (;;) {
        const std::size_t count = decoder.decode(head.data() + filled, head.size() - filled);
        if (count != 0) {
            filled += count;
            if (head.size() - filled < TextDecoder::kMinimumCapacity) {
                break;
            }
            continue;
        }
        if (decoder.restartNeeded() && decoder.restartInCodePage().ok()) {
            filled = 0;
            continue;
        }
        whole = decoder.status().ok();
        break;
    }
    head.resize(filled);
    source.rewind();
    return listShape(head, whole);
}

bool looksCommaSeparated(std::string_view head) {
    const std::vector<std::string_view> lines = linesOf(head);
    std::size_t cardLines = 0;
    std::size_t withComma = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (!blank(lines[i])) {
            ++cardLines;
            withComma += lines[i].find_first_of(",;") != std::string_view::npos ? 1 : 0;
        }
    }
    return cardLines != 0 && 2 * withComma > cardLines;
}

}  // namespace vyx
