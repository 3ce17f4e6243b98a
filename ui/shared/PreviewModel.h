// SPDX-License-Identifier: MIT
#pragma once

// What the preview window shows of a word list before it is converted, in the windows' words:
// each decision the reading takes (as the choices set it, or as the automatic reading chose),
// the choices offered, and the first cards in the side order. Both windows draw this; neither
// words anything itself, so they say the same.

#include <cstddef>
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

    // The table: the cards as their sides will be, first side first.
    static std::string columnHeader(std::size_t column);
    std::size_t rowCount() const { return preview_.cards.size(); }
    const std::string& cell(std::size_t row, std::size_t column) const;

private:
    std::string automaticEncoding() const;
    std::string automaticChoice() const;

    std::string path_;
    vyx::ConversionOptions options_;
    vyx::ListPreview preview_;
    // What "авто" stands for with this list, from the automatic reading of path_.
    std::string automaticEncoding_;
    std::string automaticFormat_;
    bool automaticKnown_ = false;
};

}  // namespace vyxui
