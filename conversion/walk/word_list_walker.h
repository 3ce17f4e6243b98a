// SPDX-License-Identifier: MIT
#pragma once

// Walking the decoded text of a word list: the card-list name up to the first line end, then
// card lines of a word up to a TAB (across line ends) and a translation up to a line end.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "decode/text_decoder.h"
#include "interfaces/byte_source.h"
#include "interfaces/word_list_handler.h"
#include "vyx/progress.h"
#include "vyx/report.h"
#include "vyx/status.h"
#include "walk/list_shape.h"

namespace vyx {

struct WalkResult {
    enum class Kind {
        Finished,
        MissingTab,   // text without a TAB remains; `offset` is its first visible character
        LineTooLong,  // a field outgrew kMaxFieldBytes; `offset` is where the field starts
        Cancelled,
        Failed,         // the decoder failed; its status says why
        HandlerFailed,  // the handler failed (see WordListHandler::failed())
    };
    Kind kind = Kind::Finished;
    std::uint64_t offset = 0;  // in bytes of the decoded UTF-8 text
    std::uint64_t cardCount = 0;
    // Card lines without a TAB, which ran on into the next card's word: how many, and where
    // the first of those cards starts (in bytes of the decoded text).
    std::uint64_t linesWithoutTab = 0;
    std::uint64_t firstLineWithoutTab = 0;
    // Blank lines between cards passed over (see WalkOptions::tidy): how many, and where the
    // first one starts.
    std::uint64_t blankLines = 0;
    std::uint64_t firstBlankLine = 0;
    // The lines (from 1, the name line being line 1) on which `offset`, `firstLineWithoutTab`
    // and `firstBlankLine` stand, where the walk counted them as it went; 0 where it did not,
    // and the text is decoded again to find them.
    std::uint64_t line = 0;
    std::uint64_t firstLineWithoutTabLine = 0;
    std::uint64_t firstBlankLineLine = 0;
};

// How the walk reads a plain list besides the design's rules.
struct WalkOptions {
    // Lines holding only blanks between cards are passed over, and empty cells at the end of
    // a line (TABs that end it) dropped, instead of running into the next word and the
    // translation.
    bool tidy = false;
    // The first line is a card: the list is named `name` instead.
    bool firstLineIsCard = false;
    // The list is named `name` whatever its name line says.
    bool nameGiven = false;
    std::string name;
};

// What the walk holds, and what it streams. A handler with a FieldStream (the card document
// builder) gets the name and each translation in pieces as they are read: they are never held,
// whatever their length. A word is held until its TAB, as only the TAB shows it to be a card
// rather than trailing text (and in the reverse order it is written after its translation):
// up to kMaxFieldBytes, past which a TAB makes it a line too long. The blank and control
// characters that trailing text may be made of are held only as far as they must be: a run
// of one ASCII blank or control byte (NUL padding) at the start of a word is counted, not
// held, and text past kMaxFieldBytes without a TAB is only looked at for a visible character,
// so padding of any length after the last card is passed over in a few MB. A handler without
// a FieldStream gets every field whole, each held up to kMaxFieldBytes.
class WordListWalker {
public:
    // No field that must be held may be longer than this, so that a word list without line
    // ends or TABs cannot exhaust the memory.
    static constexpr std::size_t kMaxFieldBytes = std::size_t{512} << 20;

    // `progress` (when not null) is told the reading position after each card, and within a
    // field streamed in pieces, in bytes of the word list (see TextDecoder::rawPosition()),
    // and asked whether to stop. `reported` is the last position told: a walk that starts
    // over tells none below it.
    WordListWalker(TextDecoder& decoder, WordListHandler& handler, ProgressObserver* progress,
                   std::uint64_t& reported, const WalkOptions& options = WalkOptions());

    WalkResult walk();

private:
    static constexpr std::uint64_t kNowhere = ~std::uint64_t{0};

    bool fill();
    void ensure(std::size_t count);
    void consume(std::size_t count);
    void consumeLineEnd();
    bool moreThanOneUnitRemains();
    // Passes over a line of nothing but spaces and TABs (a blank line, a spreadsheet's empty
    // row); false, having passed over nothing, if the text there is not one.
    bool skipBlankLine();
    // Tells the progress observer the position, if it moved on; false when it asks to stop.
    bool reportProgress();
    enum class Delimiter { Tab, LineEnd };
    // Appends the text up to the delimiter to `field`; true when the delimiter was found.
    bool takeField(std::string& field, Delimiter delimiter);
    // Hands the text up to the line end to `stream_` in pieces through `piece` (or passes it
    // over, for a null `piece`); true when the line end was found. A tidy walk drops the TABs
    // that end it. Stops early, false, when the handler failed or the observer asked
    // to stop (cancelled_).
    bool streamField(void (FieldStream::*piece)(std::string_view));
    enum class WordEnd { Tab, TextEnd, TooLong };
    // Takes the word up to its TAB into word_ (the TAB left unread), held as the class comment
    // says. At TextEnd, visible_ is where the first visible character of the text taken
    // stands, or kNowhere, and visibleLine_ its line (0 where the text was too long to hold).
    WordEnd takeWord(std::uint64_t start);

    TextDecoder& decoder_;
    WordListHandler& handler_;
    FieldStream* stream_;
    ProgressObserver* progress_;
    std::uint64_t& reported_;
    WalkOptions options_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;  // next byte to read
    std::size_t end_ = 0;    // end of the decoded bytes in the buffer
    bool atEnd_ = false;
    bool tooLong_ = false;
    bool cancelled_ = false;
    std::uint64_t offset_ = 0;  // decoded bytes consumed
    // The line the next byte stands on: the line ends consumed, those within words included,
    // counted as the walk goes, so that a message naming a line needs no second reading.
    std::uint64_t line_ = 1;
    std::uint64_t visible_ = kNowhere;
    std::uint64_t visibleLine_ = 0;
    std::string name_;
    std::string word_;
    std::string translation_;
};

// Walks the text `decoder` decodes from `source` into `handler`, and turns what the walk stopped
// on into the status: the line of a line without a TAB at the end, or of a field too long, is
// the one the walk counted, or where it has none (a walk of records; trailing text too long to
// hold), found by decoding the text again from its start. Tells `progress` the position after each
// card (see WordListWalker) and asks it whether to stop. Fills the report's card count and its
// lines without a TAB. A handler that failed stops the walk with success: its own status says why;
// so does a decoder that must start over (TextDecoder::restartNeeded()).
// Lists of another shape than the plain one (see ListShape) are walked as records.
Status walkText(TextDecoder& decoder, ByteSource& source, WordListHandler& handler,
                ProgressObserver* progress, std::uint64_t& reported, ConversionReport& report,
                const ListShape& shape = ListShape(), const WalkOptions& options = WalkOptions());

}  // namespace vyx
