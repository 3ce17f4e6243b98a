// SPDX-License-Identifier: MIT
#include "PreviewModel.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "WindowMessages.h"
#include "vyx/encodings.h"
#include "vyx/messages.h"

namespace vyxui {

namespace {

// The encodings offered after "авто", in the library's stable order.
const std::vector<vyx::TextEncoding>& namedEncodings() {
    // Built once, on the first call. encodingAt() and encodingIndex() both count positions in this
    // list, so its order has to hold for as long as the windows keep their entries.
    static const std::vector<vyx::TextEncoding> encodings = [] {
        std::vector<vyx::TextEncoding> list;
        for (const std::string& name : vyx::encodingNames()) {
            vyx::TextEncoding encoding = vyx::TextEncoding::Automatic;
            // A name the library lists but does not turn into an encoding gets no entry.
            if (vyx::encodingFromName(name, encoding)) {
                list.push_back(encoding);
            }
        }
        return list;
    }();
    return encodings;
}

// The encoding a preview read its list in, as people write it.
std::string readEncoding(const vyx::ListPreview& preview) {
    // Where the reading reports no encoding of its own list, still Automatic, the code page's name
    // is what there is to show.
    return preview.encoding == vyx::TextEncoding::Automatic ? preview.codePageName
                                                            : encodingTitle(preview.encoding);
}

// The sides' columns, from 1: the first two that the reading does not drop.
std::size_t sideColumn(const vyx::ListPreview& preview, std::size_t side) {
    std::size_t column = 0;
    // Walks the columns until side + 1 kept ones have been met. With columns 1 and 3 dropped, side
    // 0 stops at column 2, and side 1 passes column 3 and stops at 4.
    for (std::size_t seen = 0; seen <= side;) {
        ++column;
        if (std::find(preview.droppedColumns.begin(), preview.droppedColumns.end(), column) ==
            preview.droppedColumns.end()) {
            ++seen;
        }
    }
    return column;
}

constexpr const char* kPlainFormat = "простой список";

// The columns offered by number at the least; more where the list has more.
constexpr std::size_t kColumnsOffered = 10;

// The entries after "авто (…)" of each choice, and the values they stand for.
struct Entry {
    const char* title;
    const char* separator;  // for the separators: what the entry sets ("" with "другой")
};
// "другой" has to stay last: choiceIndex() leaves the last entry out of its search and falls back
// on it, and takesText() knows it by its place.
constexpr Entry kSeparatorEntries[] = {
    {"табуляция", "\t"}, {"запятая", ","}, {"точка с запятой", ";"}, {"другой:", ""}};
constexpr Entry kRowSeparatorEntries[] = {
    {"конец строки", "\n"}, {"точка с запятой", ";"}, {"другой:", ""}};
constexpr const char* kFirstLineEntries[] = {"имя картотеки", "заголовок столбцов", "карточка"};
// Runs parallel to kFirstLineEntries: the title at a place and the value at the same place make
// one entry, so both change together. kHtmlEntries and kHtml are paired in the same way.
constexpr vyx::FirstLine kFirstLines[] = {vyx::FirstLine::Name, vyx::FirstLine::Header,
                                          vyx::FirstLine::Card};
constexpr const char* kHtmlEntries[] = {"да, теги убираются", "нет, как написано"};
constexpr vyx::HtmlCells kHtml[] = {vyx::HtmlCells::Html, vyx::HtmlCells::Text};

// The separators' entries of a choice, with their number.
std::pair<const Entry*, std::size_t> entriesOf(ReadingChoice choice) {
    if (choice == ReadingChoice::Separator) {
        return {kSeparatorEntries, std::size(kSeparatorEntries)};
    }
    return {kRowSeparatorEntries, std::size(kRowSeparatorEntries)};
}

// The separator between a word and its translation: the whole text where it is longer than
// the one character the reading gives for every kind of list.
std::string cellSeparatorOf(const vyx::ListPreview& preview) {
    // The size is in bytes, so a single character outside ASCII also comes from cellSeparator; one
    // byte or none falls back on the separator character.
    return preview.cellSeparator.size() > 1 ? preview.cellSeparator
                                            : std::string(1, preview.separator);
}

// What the first line is: a reading that knows no more than name or card says so with
// firstLineIsName alone.
vyx::FirstLine firstLineOf(const vyx::ListPreview& preview) {
    // Name with firstLineIsName unset therefore counts as a card, while Header and Card pass
    // through as they are.
    if (preview.firstLine == vyx::FirstLine::Name && !preview.firstLineIsName) {
        return vyx::FirstLine::Card;
    }
    return preview.firstLine;
}

// The sides' columns, from 1: as the reading gives them, or, where it gives the first two,
// the first two that it does not drop.
std::size_t columnOf(const vyx::ListPreview& preview, std::size_t side) {
    // Columns 1 and 2 may count a column that the reading drops. With column 1 dropped the sides
    // become 2 and 3; any other pair is taken as given.
    if (preview.wordColumn == 1 && preview.translationColumn == 2) {
        return sideColumn(preview, side);
    }
    return side == 0 ? preview.wordColumn : preview.translationColumn;
}

}  // namespace

void PreviewModel::load(const std::string& path, const vyx::ConversionOptions& options) {
    // Has to be worked out before path_ is overwritten. automaticKnown_ keeps a first load of an
    // empty path from passing for a repeated one.
    const bool samePath = path == path_ && automaticKnown_;
    path_ = path;
    // Set before the loop below, since choiceIndex() reads options_, and automaticValue() reads
    // the preview made from them.
    options_ = options;
    preview_ = vyx::previewFile(path, options, kPreviewCards);
    const bool encodingChosen = options.encoding != vyx::TextEncoding::Automatic;
    const bool formatChosen = options.format != vyx::ListFormat::Automatic;
    // With the encoding left to the reading, this preview already holds what automatic chose; the
    // format and the other choices are handled alike below.
    if (!encodingChosen) {
        automaticEncoding_ = automaticEncoding();
    }
    if (!formatChosen) {
        automaticFormat_ = preview_.status.ok() ? dialectTitle(preview_.dialect) : std::string();
    }
    bool choiceMade = false;
    for (const ReadingChoice choice : kReadingChoices) {
        // Entry 0 is "авто", so the value shown is the reading's own and is remembered. A choice
        // that was made leaves the remembered value alone, for this preview shows the choice
        // instead.
        if (choiceIndex(choice) == 0) {
            automaticChoices_[static_cast<std::size_t>(choice)] = automaticValue(choice);
        } else {
            choiceMade = true;
        }
    }
    // A second reading is needed for a new path alone: on the same path the values from earlier
    // loads still stand for whatever is now chosen.
    if ((encodingChosen || formatChosen || choiceMade) && !samePath) {
        // "авто" still names what automatic would choose, though another choice is made.
        vyx::ConversionOptions automatic = options;
        automatic.encoding = vyx::TextEncoding::Automatic;
        automatic.format = vyx::ListFormat::Automatic;
        automatic.choices = {};
        // With the encoding, the format and the choices all back to automatic, the inner load
        // takes no second look of its own, so this goes one level deep.
        PreviewModel look;
        look.load(path, automatic);
        // Takes over just the parts that were chosen. The others keep the values of this reading,
        // which was made under the choices in force and may differ from a wholly automatic one.
        if (encodingChosen) {
            automaticEncoding_ = look.automaticEncoding_;
        }
        if (formatChosen) {
            automaticFormat_ = look.automaticFormat_;
        }
        for (const ReadingChoice choice : kReadingChoices) {
            if (choiceIndex(choice) != 0) {
                const auto at = static_cast<std::size_t>(choice);
                automaticChoices_[at] = look.automaticChoices_[at];
            }
        }
    }
    // Set after a failed reading too; the empty strings it leaves make the boxes show a bare
    // "авто".
    automaticKnown_ = true;
}

std::string PreviewModel::automaticValue(ReadingChoice choice) const {
    // A preview that failed has no decisions to name, and the empty text makes choiceEntries()
    // leave out the brackets.
    if (!preview_.status.ok()) {
        return {};
    }
    switch (choice) {
        case ReadingChoice::Separator:
            return separator().value;
        case ReadingChoice::RowSeparator:
            return rowSeparator().value;
        case ReadingChoice::FirstLine:
            return firstLine().value;
        case ReadingChoice::WordColumn:
            return wordColumn().value;
        case ReadingChoice::TranslationColumn:
            return translationColumn().value;
        case ReadingChoice::Html:
            return html().value;
    }
    return {};
}

std::string PreviewModel::automaticEncoding() const {
    if (!preview_.status.ok()) {
        return {};
    }
    const std::string name = readEncoding(preview_);
    // The mark is looked at first, so a list with one is named by it even if some of its lines
    // were read in a code page.
    if (preview_.encodingSource == vyx::EncodingSource::Mark) {
        return name + ", по метке";
    }
    // A list of mixed lines names both encodings, as in "UTF-8 и строки в KOI8-R".
    if (preview_.report.codePageLines != 0) {
        return "UTF-8 и строки в " + name;
    }
    return name;
}

std::string PreviewModel::automaticChoice() const {
    return automaticEncoding_.empty() ? std::string("авто") : "авто (" + automaticEncoding_ + ")";
}

std::string PreviewModel::errorText() const {
    return windowErrorText(preview_.status);
}

PreviewDecision PreviewModel::encoding() const {
    std::string value;
    // Left to automatic, a mark is already named inside the brackets, because automaticEncoding()
    // adds it there.
    if (options_.encoding == vyx::TextEncoding::Automatic) {
        value = automaticChoice();
    } else if (preview_.encodingSource == vyx::EncodingSource::Mark) {
        // A byte-order mark decides over any choice.
        value = readEncoding(preview_) + ", по метке";
    } else {
        value = encodingTitle(options_.encoding);
    }
    return {"Кодировка:", value};
}

PreviewDecision PreviewModel::format() const {
    // Indexes the list by formatIndex(), so formatChoices(), formatAt() and formatIndex() have to
    // agree on the order: 0 for "авто", 1 for the plain list.
    return {"Формат:", formatChoices()[formatIndex(options_.format)]};
}

std::vector<std::string> PreviewModel::formatChoices() const {
    return {automaticFormat_.empty() ? std::string("авто") : "авто (" + automaticFormat_ + ")",
            kPlainFormat};
}

vyx::ListFormat PreviewModel::formatAt(std::size_t index) {
    return index == 1 ? vyx::ListFormat::Plain : vyx::ListFormat::Automatic;
}

std::size_t PreviewModel::formatIndex(vyx::ListFormat format) {
    return format == vyx::ListFormat::Plain ? 1 : 0;
}

PreviewDecision PreviewModel::separator() const {
    // This value also ends up inside "авто (…)" by way of automaticValue(), so the remark on
    // quoted cells appears in the box's first entry as well.
    std::string value = separatorTitle(cellSeparatorOf(preview_));
    if (preview_.quoted) {
        value += ", ячейки в кавычках";
    }
    return {"Разделитель:", value};
}

PreviewDecision PreviewModel::rowSeparator() const {
    return {"Между карточками:", separatorTitle(preview_.rowSeparator)};
}

PreviewDecision PreviewModel::firstLine() const {
    const vyx::FirstLine first = firstLineOf(preview_);
    std::string value = first == vyx::FirstLine::Header ? "заголовок столбцов"
                        : first == vyx::FirstLine::Card ? "карточка"
                                                        : "имя картотеки";
    // Three header lines before a card give "после заголовка Anki (строк: 3) — карточка".
    if (preview_.headerLines != 0) {
        // Anki's header lines come before the list's first line proper.
        value =
            "после заголовка Anki (строк: " + std::to_string(preview_.headerLines) + ") — " + value;
    }
    return {"Первая строка:", value};
}

PreviewDecision PreviewModel::wordColumn() const {
    return {"Столбец слова:", std::to_string(columnOf(preview_, 0))};
}

PreviewDecision PreviewModel::translationColumn() const {
    return {"Столбец перевода:", std::to_string(columnOf(preview_, 1))};
}

PreviewDecision PreviewModel::html() const {
    return {"HTML:", preview_.html ? "теги убираются" : "нет"};
}

PreviewDecision PreviewModel::cards() const {
    const std::size_t shown = preview_.cards.size();
    std::string value;
    // The table's size alone cannot tell whether the list ends there: 100 cards may be "все 100"
    // or "первые 100, в списке их больше".
    if (preview_.wholeList) {
        value = shown == 0 ? "нет" : "все " + std::to_string(shown);
    } else {
        value = "первые " + std::to_string(shown) + ", в списке их больше";
    }
    return {"Карточки:", value};
}

std::vector<std::string> PreviewModel::choiceEntries(ReadingChoice choice) const {
    const std::string& automatic = automaticChoices_[static_cast<std::size_t>(choice)];
    // Entry 0 for every choice; the entries added below start at 1, which is the offset
    // choiceIndex() and choose() count with.
    std::vector<std::string> entries{automatic.empty() ? std::string("авто")
                                                       : "авто (" + automatic + ")"};
    switch (choice) {
        case ReadingChoice::Separator:
        case ReadingChoice::RowSeparator: {
            const auto [list, count] = entriesOf(choice);
            for (std::size_t at = 0; at < count; ++at) {
                entries.emplace_back(list[at].title);
            }
            break;
        }
        case ReadingChoice::FirstLine:
            entries.insert(entries.end(), std::begin(kFirstLineEntries),
                           std::end(kFirstLineEntries));
            break;
        case ReadingChoice::WordColumn:
        case ReadingChoice::TranslationColumn: {
            // Every column the list is known to have, and a few more for one whose rows are
            // not all alike.
            std::size_t most =
                std::max({kColumnsOffered, columnOf(preview_, 0), columnOf(preview_, 1),
                          options_.choices.wordColumn, options_.choices.translationColumn});
            // Dropped columns count too, so that one can still be picked by hand: with column 12
            // dropped, the entries run at least to 12 instead of stopping at 10.
            for (const std::size_t dropped : preview_.droppedColumns) {
                most = std::max(most, dropped);
            }
            // Starting from 1 after "авто" makes an entry's index the column's own number.
            // choiceIndex() and choose() pass the number through on the strength of that.
            for (std::size_t column = 1; column <= most; ++column) {
                entries.push_back(std::to_string(column));
            }
            break;
        }
        case ReadingChoice::Html:
            entries.insert(entries.end(), std::begin(kHtmlEntries), std::end(kHtmlEntries));
            break;
    }
    return entries;
}

std::size_t PreviewModel::choiceIndex(ReadingChoice choice) const {
    const vyx::ReadingChoices& choices = options_.choices;
    switch (choice) {
        case ReadingChoice::Separator:
        case ReadingChoice::RowSeparator: {
            const std::string& separator =
                choice == ReadingChoice::Separator ? choices.separator : choices.rowSeparator;
            // An empty separator means the decision is the reading's, which is why "другой" with
            // nothing typed comes back as entry 0.
            if (separator.empty()) {
                return 0;
            }
            const auto [list, count] = entriesOf(choice);
            // Stops one short of the end, as the last entry has no separator of its own. "\t"
            // between cells gives 1, while "|" matches nothing and gives 4, or 3 between cards.
            for (std::size_t at = 0; at + 1 < count; ++at) {
                if (separator == list[at].separator) {
                    return at + 1;
                }
            }
            return count;  // "другой"
        }
        case ReadingChoice::FirstLine:
            for (std::size_t at = 0; at < std::size(kFirstLines); ++at) {
                if (choices.firstLine == kFirstLines[at]) {
                    return at + 1;
                }
            }
            return 0;
        case ReadingChoice::WordColumn:
            // 0 stands for automatic here, and a column's number is its entry.
            return choices.wordColumn;
        case ReadingChoice::TranslationColumn:
            return choices.translationColumn;
        case ReadingChoice::Html:
            for (std::size_t at = 0; at < std::size(kHtml); ++at) {
                if (choices.html == kHtml[at]) {
                    return at + 1;
                }
            }
            return 0;
    }
    return 0;
}

std::string PreviewModel::choiceText(ReadingChoice choice) const {
    // Past this test the choice is one of the two separators and its text matches no fixed entry,
    // so the choice below has just two cases.
    if (!takesText(choice, choiceIndex(choice))) {
        return {};
    }
    return choice == ReadingChoice::Separator ? options_.choices.separator
                                              : options_.choices.rowSeparator;
}

bool PreviewModel::takesText(ReadingChoice choice, std::size_t index) {
    if (choice != ReadingChoice::Separator && choice != ReadingChoice::RowSeparator) {
        return false;
    }
    // The entries are numbered from 1 after "авто", so the last one's index equals their number: 4
    // for the cells' separator, 3 for the cards'.
    return index == entriesOf(choice).second;
}

void PreviewModel::choose(ReadingChoice choice, std::size_t index, const std::string& text,
                          vyx::ReadingChoices& choices) {
    switch (choice) {
        case ReadingChoice::Separator:
        case ReadingChoice::RowSeparator: {
            std::string& separator =
                choice == ReadingChoice::Separator ? choices.separator : choices.rowSeparator;
            const auto [list, count] = entriesOf(choice);
            if (takesText(choice, index)) {
                // Text with a forbidden character is turned down whole, not trimmed. A typed ";"
                // is kept, but choiceIndex() then reports the fixed entry "точка с запятой"
                // instead of "другой".
                separator = text == separatorTyped(text) ? text : std::string();
            } else {
                // An index past the end falls back to automatic, as entry 0 does, and keeps
                // list[index - 1] in range.
                separator = index == 0 || index > count ? "" : list[index - 1].separator;
            }
            break;
        }
        case ReadingChoice::FirstLine:
            choices.firstLine = index == 0 || index > std::size(kFirstLines)
                                    ? vyx::FirstLine::Automatic
                                    : kFirstLines[index - 1];
            break;
        case ReadingChoice::WordColumn:
        case ReadingChoice::TranslationColumn: {
            const bool word = choice == ReadingChoice::WordColumn;
            (word ? choices.wordColumn : choices.translationColumn) = index;
            std::size_t& other = word ? choices.translationColumn : choices.wordColumn;
            // Choosing column 2 for the word while the translation has 2 sets the translation to
            // 0. The test for 0 lets both sides be automatic at once.
            if (index != 0 && other == index) {
                other = 0;
            }
            break;
        }
        case ReadingChoice::Html:
            choices.html = index == 0 || index > std::size(kHtml) ? vyx::HtmlCells::Automatic
                                                                  : kHtml[index - 1];
            break;
    }
}

std::string PreviewModel::separatorTyped(const std::string& typed) {
    std::string text;
    // Going byte by byte is sound for UTF-8, since these three characters are ASCII and cannot
    // occur inside a longer one.
    for (const char c : typed) {
        if (c != '"' && c != '\r' && c != '\n') {
            text += c;
        }
    }
    return text;
}

std::vector<std::string> PreviewModel::encodingChoices() const {
    // The automatic entry takes place 0, which shifts the named encodings by one; encodingAt() and
    // encodingIndex() undo and apply the same shift.
    std::vector<std::string> choices{automaticChoice()};
    for (const vyx::TextEncoding encoding : namedEncodings()) {
        choices.push_back(encodingTitle(encoding));
    }
    return choices;
}

vyx::TextEncoding PreviewModel::encodingAt(std::size_t index) {
    const std::vector<vyx::TextEncoding>& named = namedEncodings();
    return index == 0 || index > named.size() ? vyx::TextEncoding::Automatic : named[index - 1];
}

std::size_t PreviewModel::encodingIndex(vyx::TextEncoding encoding) {
    const std::vector<vyx::TextEncoding>& named = namedEncodings();
    const auto found = std::find(named.begin(), named.end(), encoding);
    // An encoding that is not in the list shows as entry 0, the automatic one.
    return found == named.end() ? 0 : static_cast<std::size_t>(found - named.begin()) + 1;
}

std::string PreviewModel::columnHeader(std::size_t column) {
    return column == 0 ? "Первая сторона" : "Вторая сторона";
}

// `row` has to be below rowCount(), as nothing here checks it. The reference points into preview_,
// so it does not outlast the next load().
const std::string& PreviewModel::cell(std::size_t row, std::size_t column) const {
    const vyx::PreviewCard& card = preview_.cards[row];
    const bool wordFirst = options_.order == vyx::SideOrder::Normal;
    // In the normal order column 0 is the word and column 1 the translation; in the other order
    // both comparisons turn round and the sides change places.
    return (column == 0) == wordFirst ? card.word : card.translation;
}

}  // namespace vyxui
