// SPDX-License-Identifier: MIT
#include "walk/list_shape.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>

#include "decode/text_decoder.h"
#include "decode/utf8.h"
#include "records/cell_text.h"
#include "records/dialects.h"
#include "records/record_tokenizer.h"
#include "rows/column_titles.h"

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
    shape.format.cellSeparator = std::string(1, shape.separator);
    shape.format.quoting = Quoting::Doubled;
    shape.headerLines = count;
    shape.nameLine = false;
    // Anki quotes a field that holds the separator, a quote or a line break; its fields past
    // the first two are no side.
    shape.quoted = true;
    shape.dropExtraColumns = true;
    std::sort(dropped.begin(), dropped.end());
    dropped.erase(std::unique(dropped.begin(), dropped.end()), dropped.end());
    shape.droppedColumns = std::move(dropped);
    return true;
}

// A record of the look, its cells whole.
struct LookedRecord {
    std::vector<std::string> cells;
    std::vector<bool> quoted;
    std::uint64_t line = 0;

    std::size_t cellsWithText() const {
        return static_cast<std::size_t>(std::count_if(
            cells.begin(), cells.end(), [](const std::string& cell) { return showsText(cell); }));
    }
};

struct Look {
    std::vector<LookedRecord> records;
    std::uint64_t strayQuoteLine = 0;
    std::uint64_t textAfterQuotes = 0;
};

// The records of `head` as the run would read them with `format`. A head cut off by the end of
// the look may end inside a quoted cell: that record is left out, and its quote no stray.
Look lookAt(std::string_view head, const RecordFormat& format, bool whole) {
    StringFeed feed(head);
    RecordTokenizer tokenizer(feed, format, head.size() + RecordTokenizer::kMinimumCapacity);
    Look look;
    CellPiece piece;
    LookedRecord record;
    std::string cell;
    bool open = false;
    while (tokenizer.next(piece)) {
        if (!open) {
            record = LookedRecord();
            record.line = piece.recordLine;
            open = true;
        }
        cell += piece.text;
        if (piece.end != CellPiece::End::None) {
            record.cells.push_back(std::move(cell));
            record.quoted.push_back(piece.quoted);
            cell.clear();
            if (piece.end == CellPiece::End::Record) {
                look.records.push_back(std::move(record));
                open = false;
            }
        }
    }
    look.strayQuoteLine = tokenizer.strayQuoteLine();
    look.textAfterQuotes = tokenizer.textAfterQuotes();
    if (!whole && look.strayQuoteLine != 0 && !look.records.empty() &&
        look.records.back().line <= look.strayQuoteLine) {
        look.records.pop_back();
        look.strayQuoteLine = 0;
    }
    return look;
}

// Records past the first `skip` that show text.
std::vector<const LookedRecord*> withText(const Look& look, std::size_t skip) {
    std::vector<const LookedRecord*> records;
    for (std::size_t i = skip; i < look.records.size(); ++i) {
        if (look.records[i].cellsWithText() != 0) {
            records.push_back(&look.records[i]);
        }
    }
    return records;
}

bool numberLike(const std::string& cell) {
    return cell.find_first_not_of("0123456789.,-+ ") == std::string::npos;
}

// Quotes as a program writes them: closed where they should be, and around only the cells that
// need them, around every text cell, or around exactly the cells that hold a blank (Gnumeric).
bool quotedAsWritten(const Look& look) {
    if (look.strayQuoteLine != 0 || look.textAfterQuotes != 0) {
        return false;
    }
    bool any = false;
    bool needed = false;
    bool allQuoted = true;
    bool quotedHoldBlanks = true;
    bool unquotedBlank = false;
    for (const LookedRecord& record : look.records) {
        for (std::size_t i = 0; i < record.cells.size(); ++i) {
            const std::string& cell = record.cells[i];
            if (record.quoted[i]) {
                any = true;
                const bool need = cell.find_first_of("\"\t\r\n") != std::string::npos;
                needed = needed || need;
                quotedHoldBlanks =
                    quotedHoldBlanks && (need || cell.find(' ') != std::string::npos);
            } else if (!cell.empty()) {
                allQuoted = allQuoted && numberLike(cell);
                unquotedBlank = unquotedBlank || cell.find(' ') != std::string::npos;
            }
        }
    }
    // Gnumeric's quotes need a spreadsheet's row besides: one whose empty cells at its end
    // still have their separators, or more than a couple of such cells; "to be" alone may
    // be quoted as written.
    std::size_t quotedCells = 0;
    bool emptyCellsAtEnd = false;
    for (const LookedRecord& record : look.records) {
        quotedCells +=
            static_cast<std::size_t>(std::count(record.quoted.begin(), record.quoted.end(), true));
        emptyCellsAtEnd =
            emptyCellsAtEnd || (record.cells.size() > 1 && record.cellsWithText() != 0 &&
                                !showsText(record.cells.back()));
    }
    const bool gnumeric =
        quotedHoldBlanks && !unquotedBlank && (emptyCellsAtEnd || quotedCells > 2);
    return any && (needed || allQuoted || gnumeric);
}

// Whether a cell's first letter is a capital, as a sheet's titles are written ("Word",
// "Русский"); "слово⇥word" is more likely a card.
bool capitalised(const std::string& cell) {
    std::size_t at = cell.find_first_not_of(" \t\"");
    if (at == std::string::npos) {
        return false;
    }
    const std::uint32_t c = nextCodePoint(cell, at);
    return (c >= 'A' && c <= 'Z') || (c >= 0x400 && c <= 0x42F) || c == 0x490 ||
           (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

bool headerRecord(const LookedRecord& record) {
    if (record.cellsWithText() < 2) {
        return false;
    }
    for (const std::string& cell : record.cells) {
        if (showsText(cell) && (!isColumnTitle(cell) || !capitalised(cell))) {
            return false;
        }
    }
    return true;
}

// HTML as Anki leaves it in fields: tags and references it writes, and no `<` or `&` that is
// not one of them.
bool plainlyHtml(const Look& look) {
    static const char* const kTags[] = {
        "b",      "i",      "u",     "br", "div", "span", "p",     "font",       "img",   "em",
        "strong", "sub",    "sup",   "ul", "ol",  "li",   "hr",    "a",          "small", "big",
        "s",      "strike", "table", "tr", "td",  "th",   "tbody", "blockquote", "pre",   "code"};
    bool marks = false;
    for (const LookedRecord& record : look.records) {
        for (const std::string& cell : record.cells) {
            for (std::size_t at = cell.find_first_of("<&["); at != std::string::npos;
                 at = cell.find_first_of("<&[", at + 1)) {
                if (cell[at] == '[') {
                    marks = marks || cell.compare(at, 7, "[sound:") == 0;
                    continue;
                }
                if (cell[at] == '&') {
                    std::size_t end = at + 1;
                    if (end < cell.size() && cell[end] == '#') {
                        ++end;
                    }
                    const std::size_t name = end;
                    while (end < cell.size() &&
                           std::isalnum(static_cast<unsigned char>(cell[end]))) {
                        ++end;
                    }
                    if (end == name || end >= cell.size() || cell[end] != ';') {
                        return false;
                    }
                    marks = true;
                    continue;
                }
                std::size_t name = at + 1;
                if (name < cell.size() && cell[name] == '/') {
                    ++name;
                }
                std::size_t end = name;
                while (end < cell.size() && std::isalpha(static_cast<unsigned char>(cell[end]))) {
                    ++end;
                }
                const std::string tag = lower(std::string_view(cell).substr(name, end - name));
                if (std::find(std::begin(kTags), std::end(kTags), tag) == std::end(kTags) ||
                    cell.find('>', end) == std::string::npos ||
                    (end < cell.size() && cell[end] != '>' && cell[end] != ' ' &&
                     cell[end] != '/')) {
                    return false;
                }
                marks = true;
            }
        }
    }
    return marks;
}

// Whether a dialect's sign shows in the look.
bool signShows(const DialectEntry& entry, const Look& look, bool oneLine) {
    const std::vector<const LookedRecord*> records = withText(look, 0);
    if (records.empty()) {
        return false;
    }
    switch (entry.sign) {
        case DialectEntry::Sign::AnkiHeader:
            return false;  // read from the lines themselves
        case DialectEntry::Sign::QuotedCells:
            return quotedAsWritten(look);
        case DialectEntry::Sign::AnyRecord:
            return std::any_of(records.begin(), records.end(),
                               [](const LookedRecord* record) { return record->cells.size() > 1; });
        case DialectEntry::Sign::EveryRecord:
            break;
    }
    if (entry.oneLineOnly && (!oneLine || records.size() < 2)) {
        return false;
    }
    // The first record may be a name; every one after it holds the separator. A list of one
    // record is one card of two cells.
    if (records.size() == 1) {
        // Not prose: "Hello, world" names a list as it always has.
        const std::string& second = records[0]->cells.back();
        return records[0]->cells.size() == 2 && records[0]->cellsWithText() == 2 &&
               !(entry.format.trimBlanks && !second.empty() && second[0] == ' ');
    }
    return std::all_of(records.begin() + 1, records.end(),
                       [](const LookedRecord* record) { return record->cells.size() > 1; }) &&
           (!entry.oneLineOnly || records[0]->cells.size() > 1);
}

// The sides and the columns dropped, from the card records of the look.
void chooseColumns(const Look& look, std::size_t firstCard, const LookedRecord* header,
                   ListShape& shape) {
    const std::vector<const LookedRecord*> cards = withText(look, firstCard);
    std::size_t columns = 0;
    bool everyRowHasMore = !cards.empty();
    for (const LookedRecord* record : cards) {
        columns = std::max(columns, record->cells.size());
    }
    std::vector<bool> text(columns, false);
    for (const LookedRecord* record : cards) {
        for (std::size_t i = 0; i < record->cells.size(); ++i) {
            text[i] = text[i] || showsText(record->cells[i]);
        }
    }
    auto dropped = [&](std::size_t column) {
        return std::find(shape.droppedColumns.begin(), shape.droppedColumns.end(), column) !=
               shape.droppedColumns.end();
    };
    auto titled = [&](std::size_t column) {
        return header != nullptr && column < header->cells.size() &&
               showsText(header->cells[column]);
    };
    auto notes = [&](std::size_t column) {
        return titled(column) && isNotesTitle(header->cells[column]);
    };
    // The first two columns with text that are not notes; the first two where none have.
    std::vector<std::size_t> sides;
    for (std::size_t i = 0; i < columns && sides.size() < 2; ++i) {
        if (text[i] && !dropped(i) && !notes(i)) {
            sides.push_back(i);
        }
    }
    for (std::size_t i = 0; sides.size() < 2; ++i) {
        if (!dropped(i) && std::find(sides.begin(), sides.end(), i) == sides.end()) {
            sides.push_back(i);
            std::sort(sides.begin(), sides.end());
        }
    }
    shape.wordColumn = sides[0];
    shape.translationColumn = sides[1];
    shape.columnsFound =
        shape.dialect != Dialect::Anki && (shape.wordColumn != 0 || shape.translationColumn != 1);
    for (const LookedRecord* record : cards) {
        everyRowHasMore = everyRowHasMore && record->cells.size() > shape.translationColumn + 1;
    }
    std::size_t headerTitles = 0;
    if (header != nullptr) {
        headerTitles = header->cellsWithText();
    }
    shape.dropExtraColumns = shape.dropExtraColumns || headerTitles > 2 ||
                             (everyRowHasMore && cards.size() > 1) ||
                             shape.wordColumn > shape.translationColumn;
    shape.droppedCount = 0;
    shape.droppedTitles.clear();
    if (!shape.dropExtraColumns) {
        return;
    }
    for (std::size_t i = 0; i < std::max(columns, header != nullptr ? header->cells.size() : 0);
         ++i) {
        if (i == shape.wordColumn || i == shape.translationColumn ||
            (dropped(i) && shape.dialect == Dialect::Anki) || !(i < columns && text[i])) {
            continue;
        }
        ++shape.droppedCount;
        if (!shape.droppedTitles.empty()) {
            shape.droppedTitles += ", ";
        }
        shape.droppedTitles += titled(i) ? header->cells[i] : std::to_string(i + 1);
    }
}

std::string joinedCells(const LookedRecord& record) {
    std::string text;
    for (const std::string& cell : record.cells) {
        if (showsText(cell)) {
            text += text.empty() ? "" : " | ";
            text += cell;
        }
    }
    return text;
}

// The entry that reads `separator` and `rowSeparator` given as options; null where none does.
const DialectEntry* entryFor(const std::string& separator, const std::string& rowSeparator,
                             const std::string& head, bool whole) {
    std::size_t count = 0;
    const DialectEntry* entries = dialectEntries(count);
    for (std::size_t i = 0; i < count; ++i) {
        const DialectEntry& entry = entries[i];
        if (entry.sign == DialectEntry::Sign::AnkiHeader ||
            (!separator.empty() && entry.format.cellSeparator != separator) ||
            entry.format.recordSeparator != (rowSeparator == "\n" ? "" : rowSeparator)) {
            continue;
        }
        if (entry.sign == DialectEntry::Sign::QuotedCells &&
            !quotedAsWritten(lookAt(head, entry.format, whole))) {
            continue;
        }
        return &entry;
    }
    return nullptr;
}

}  // namespace

ListShape listShape(std::string_view head, bool whole, const ReadingChoices& choices) {
    ListShape shape;
    if (!whole) {
        // Whole lines only.
        const std::size_t end = head.find_last_of("\r\n");
        head = end == std::string_view::npos ? std::string_view() : head.substr(0, end + 1);
    }
    const std::string text(head);
    const std::vector<std::string_view> lines = linesOf(head);
    std::size_t linesWithText = 0;
    for (const std::string_view line : lines) {
        linesWithText += blank(line) ? 0 : 1;
    }
    const bool oneLine = linesWithText == 1;
    const bool tabs = head.find('\t') != std::string_view::npos;

    const bool separatorsGiven = !choices.separator.empty() || !choices.rowSeparator.empty();
    const bool anki = !separatorsGiven && readAnkiHeader(lines, shape);
    const DialectEntry* chosen = nullptr;
    if (separatorsGiven) {
        chosen = entryFor(choices.separator, choices.rowSeparator, text, whole);
        if (chosen == nullptr) {
            // Separators no entry has: read as given, quotes as any other text.
            shape.dialect = Dialect::Custom;
            shape.format = RecordFormat();
            shape.format.cellSeparator = choices.separator.empty() ? "\t" : choices.separator;
            shape.format.recordSeparator = choices.rowSeparator == "\n" ? "" : choices.rowSeparator;
            shape.format.trimBlanks = shape.format.cellSeparator != "\t";
        }
    } else if (!anki && !lines.empty()) {
        std::size_t count = 0;
        const DialectEntry* entries = dialectEntries(count);
        // A list on one line may be one of records split at a separator other than a line end.
        for (int pass = oneLine ? 0 : 1; pass < 2 && chosen == nullptr; ++pass) {
            for (std::size_t i = 0; i < count && chosen == nullptr; ++i) {
                const DialectEntry& entry = entries[i];
                if (entry.sign == DialectEntry::Sign::AnkiHeader ||
                    entry.oneLineOnly != (pass == 0) || (entry.withoutTabs && tabs) ||
                    (!entry.withoutTabs && !entry.oneLineOnly && !tabs)) {
                    continue;
                }
                if (signShows(entry, lookAt(head, entry.format, whole), oneLine)) {
                    chosen = &entry;
                }
            }
        }
        if (chosen == nullptr) {
            return shape;  // the plain reading, which tells what it cannot read
        }
    } else if (!anki) {
        return shape;
    }
    if (chosen != nullptr) {
        shape.dialect = chosen->kind;
        shape.format = chosen->format;
        shape.separatorsFound = chosen->kind == Dialect::Custom && !separatorsGiven;
    }
    Look look = lookAt(head, shape.format, whole);
    if (look.strayQuoteLine != 0 && shape.format.quoting == Quoting::Doubled) {
        // A quote no program wrote: every quote that does not close on its line is text.
        shape.strayQuoteLine = look.strayQuoteLine;
        shape.format.multilineQuotes = false;
        look = lookAt(head, shape.format, whole);
    }

    // The first line: the name, column titles, or a card.
    const std::size_t first = shape.headerLines;
    const LookedRecord* header = nullptr;
    if (!anki && first < look.records.size()) {
        const LookedRecord& record = look.records[first];
        const bool card =
            shape.dialect == Dialect::Plain
                ? record.cells.size() > 1 && showsText(record.cells[0]) &&
                      std::any_of(record.cells.begin() + 1, record.cells.end(),
                                  [](const std::string& cell) { return showsText(cell); })
                : record.cellsWithText() > 1;
        if (headerRecord(record) && !withText(look, first + 1).empty()) {
            shape.nameLine = false;
            shape.headerRow = true;
            header = &record;
        } else if (card) {
            shape.nameLine = false;
            shape.firstLineIsCard = true;
            if (shape.format.trimBlanks && shape.format.lineRecords() && lines.size() > 1) {
                // "Words, vol 1" over "dog,собака": a first line written otherwise than the
                // cards names the list.
                const std::string& separator = shape.format.cellSeparator;
                auto spaced = [&](std::string_view line) {
                    const std::size_t at = line.find(separator);
                    return at != std::string_view::npos && at + separator.size() < line.size() &&
                           line[at + separator.size()] == ' ';
                };
                std::size_t cardLines = 0;
                std::size_t spacedLines = 0;
                for (std::size_t i = 1; i < lines.size(); ++i) {
                    if (!blank(lines[i])) {
                        ++cardLines;
                        spacedLines += spaced(lines[i]) ? 1 : 0;
                    }
                }
                if (cardLines != 0 && spaced(lines[0]) != (2 * spacedLines > cardLines)) {
                    shape.nameLine = true;
                    shape.firstLineIsCard = false;
                }
            }
        }
        // Titles under a name line, with cards under them ("Слова" over "слово⇥перевод"
        // alone is a list of one card).
        // In the card programs' own format the line under the name is a card, whatever it
        // says ("СЛОВО⇥ПЕРЕВОД"): titles there only in another kind of list, or over a
        // notes column that format has not.
        if (shape.nameLine && first + 2 < look.records.size() &&
            headerRecord(look.records[first + 1]) && !withText(look, first + 2).empty() &&
            (shape.dialect != Dialect::Plain || look.records[first + 1].cellsWithText() > 2)) {
            shape.headerRow = true;
            header = &look.records[first + 1];
        }
    }
    switch (choices.firstLine) {
        case FirstLine::Automatic:
            break;
        case FirstLine::Name:
            shape.nameLine = true;
            shape.headerRow = false;
            shape.firstLineIsCard = false;
            header = nullptr;
            break;
        case FirstLine::Header:
            shape.nameLine = false;
            shape.headerRow = true;
            shape.firstLineIsCard = false;
            header = first < look.records.size() ? &look.records[first] : nullptr;
            break;
        case FirstLine::Card:
            shape.nameLine = false;
            shape.headerRow = false;
            shape.firstLineIsCard = false;
            header = nullptr;
            break;
    }
    if (header != nullptr) {
        shape.headerText = joinedCells(*header);
    }
    const std::size_t firstCard = first + (shape.nameLine ? 1 : 0) + (shape.headerRow ? 1 : 0);
    chooseColumns(look, firstCard, header, shape);
    if (choices.wordColumn != 0 || choices.translationColumn != 0) {
        // A side given alone takes the other from the look, or the next column where the
        // look's is the one given.
        std::size_t word = choices.wordColumn != 0 ? choices.wordColumn - 1 : shape.wordColumn;
        std::size_t translation = choices.translationColumn != 0 ? choices.translationColumn - 1
                                                                 : shape.translationColumn;
        if (word == translation) {
            if (choices.wordColumn != 0) {
                translation = word + 1;
            } else {
                word = translation == 0 ? 1 : 0;
            }
        }
        shape.wordColumn = word;
        shape.translationColumn = translation;
        shape.columnsFound = false;
        shape.dropExtraColumns = true;
        shape.droppedColumns.clear();
    }

    // HTML: as Anki's header says, as given, or where the cells plainly hold it.
    if (choices.html != HtmlCells::Automatic) {
        shape.html = choices.html == HtmlCells::Html;
    } else if (!anki && shape.format.cellSeparator == "\t" && plainlyHtml(look)) {
        shape.html = true;
        shape.htmlFound = true;
        shape.dialect = Dialect::Anki;  // Anki's export without its header
    }

    shape.separator = shape.format.cellSeparator[0];
    shape.quoted = shape.format.quoting == Quoting::Doubled;
    shape.records = shape.dialect != Dialect::Plain || shape.headerRow || shape.html ||
                    shape.wordColumn != 0 || shape.translationColumn != 1 ||
                    (shape.dropExtraColumns && shape.droppedCount != 0) ||
                    choices.firstLine == FirstLine::Header;
    return shape;
}

ListShape lookAtShape(ByteSource& source, TextEncoding encoding, std::string& head,
                      const ReadingChoices& choices, bool& rewound) {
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
    rewound = source.rewind();
    return listShape(head, whole, choices);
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
