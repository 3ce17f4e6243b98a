// SPDX-License-Identifier: MIT
#pragma once

// What the preview window shows of a word list before it is converted, in the windows' words:
// each decision the reading takes (as the choices set it, or as the automatic reading chose),
// the choices offered, and the first cards in the side order. Both windows draw this; neither
// words anything itself, so they say the same.

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "vyx/options.h"
#include "vyx/preview.h"

namespace vyxui {

// How many cards the preview's table shows at most.
inline constexpr std::size_t kPreviewCards = 100;

// A decision as a label and the value the control shows ("Кодировка:", "авто (KOI8-R)").
struct PreviewDecision {
    std::string label;
    std::string value;
    std::string text() const { return label + " " + value; }
};

// The choices of the reading's that the window offers beside the encoding and the format,
// each in a box whose first entry is "авто (…)", naming what the automatic reading chose.
enum class ReadingChoice {
    Separator,          // between the word and the translation; "другой" takes typed text
    RowSeparator,       // between cards; "другой" takes typed text
    FirstLine,          // the card list's name, column titles or a card
    WordColumn,         // "авто (…)", then the columns by number
    TranslationColumn,  // likewise
    Html,               // whether the cells are HTML, made plain text
};
inline constexpr ReadingChoice kReadingChoices[] = {
    ReadingChoice::Separator,  ReadingChoice::RowSeparator,      ReadingChoice::FirstLine,
    ReadingChoice::WordColumn, ReadingChoice::TranslationColumn, ReadingChoice::Html,
};

class PreviewModel {
public:
    // Looks at the list at `path` (UTF-8) as a conversion with `options` would read it. Cheap
    // enough to call again on every change of a choice: only the list's start is read, and
    // what the automatic reading chose for the encoding is remembered for the path.
    void load(const std::string& path, const vyx::ConversionOptions& options);

    const std::string& path() const { return path_; }
    const vyx::ConversionOptions& options() const { return options_; }
    const vyx::ListPreview& preview() const { return preview_; }

    // Whether the list can be read; errorText() says why not, without a final full stop.
    bool ok() const { return preview_.status.ok(); }
    std::string errorText() const;

    // The card list's name as the card file would hold it (the name given, where one was).
    const std::string& name() const { return preview_.name; }

    // The decisions, in the order the window lists them. The encoding's and the format's
    // values name what the automatic reading chose when it was left to it.
    PreviewDecision encoding() const;
    PreviewDecision format() const;
    PreviewDecision separator() const;
    PreviewDecision rowSeparator() const;
    PreviewDecision firstLine() const;
    PreviewDecision wordColumn() const;
    PreviewDecision translationColumn() const;
    PreviewDecision html() const;
    // How many cards the table holds, and whether the list has more.
    PreviewDecision cards() const;

    // The formats offered: "авто (…)" with the kind of list the automatic reading took this
    // one for, and "простой список", the card programs' own reading of every list (as
    // vyxconv --format=plain); formatAt() is the choice an entry stands for.
    std::vector<std::string> formatChoices() const;
    static vyx::ListFormat formatAt(std::size_t index);
    static std::size_t formatIndex(vyx::ListFormat format);

    // The encodings offered, "авто (…)" first with what automatic chose for this list, then
    // each one by the name people write; encodingAt() is the choice an entry stands for, and
    // encodingIndex() the entry of a choice.
    std::vector<std::string> encodingChoices() const;
    static vyx::TextEncoding encodingAt(std::size_t index);
    static std::size_t encodingIndex(vyx::TextEncoding encoding);

    // The reading's choices: whether they can be made (not with the plain format, which has
    // none), each box's entries ("авто (…)" first), the entry options().choices stands for,
    // and the text a "другой" entry of the separators' holds.
    bool choicesOffered() const { return options_.format == vyx::ListFormat::Automatic; }
    std::vector<std::string> choiceEntries(ReadingChoice choice) const;
    std::size_t choiceIndex(ReadingChoice choice) const;
    std::string choiceText(ReadingChoice choice) const;
    // Whether the entry takes text typed beside its box (the separators' "другой").
    static bool takesText(ReadingChoice choice, std::size_t index);
    // Sets `choices` to entry `index` of `choice`, with `text` for an entry that takes text: a
    // text that is empty, or holds a quote or a line break (see separatorTyped()), leaves the
    // decision to the reading. A column already the other side's leaves that side to the
    // reading, so that the two sides are never one column.
    static void choose(ReadingChoice choice, std::size_t index, const std::string& text,
                       vyx::ReadingChoices& choices);
    // What can be typed as a separator: `typed` without quotes and line breaks, which a
    // separator cannot hold (a quote starts a quoted cell; line ends are the row separator's
    // "конец строки").
    static std::string separatorTyped(const std::string& typed);

    // The table: the cards as their sides will be, first side first.
    static std::string columnHeader(std::size_t column);
    std::size_t rowCount() const { return preview_.cards.size(); }
    const std::string& cell(std::size_t row, std::size_t column) const;

private:
    std::string automaticEncoding() const;
    // What the preview shows for `choice`, as "авто (…)" names it.
    std::string automaticValue(ReadingChoice choice) const;
    std::string automaticChoice() const;

    std::string path_;
    vyx::ConversionOptions options_;
    vyx::ListPreview preview_;
    // What "авто" stands for with this list, from the automatic reading of path_.
    std::string automaticEncoding_;
    std::string automaticFormat_;
    // What automatic chose for each of the reading's choices, by ReadingChoice.
    std::string automaticChoices_[std::size(kReadingChoices)];
    bool automaticKnown_ = false;
};

}  // namespace vyxui
