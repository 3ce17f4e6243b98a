// SPDX-License-Identifier: MIT
#pragma once

// Walking the decoded text of a word list: the card-list name up to the first line end, then
// card lines of a word up to a TAB (across line ends) and a translation up to a line end.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conversion.h"
#include "text_decoding.h"
#include "word_list.h"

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
};

class WordListWalker {
public:
    // No single name, word or translation may be longer than this, so that a word list
    // without line ends or TABs cannot exhaust the memory.
    static constexpr std::size_t kMaxFieldBytes = std::size_t{512} << 20;

    // `progress` is told the reading position after each card when `reportPositions` holds,
    // and asked after each card whether to stop. Counting positions has a cost, so a caller
    // that shows none need not pay it.
    WordListWalker(TextDecoder& decoder, WordListHandler& handler, ProgressObserver* progress,
                   bool reportPositions = true);

    WalkResult walk();

private:
    bool fill();
    void ensure(std::size_t count);
    void consume(std::size_t count);
    // Brings consumedUnits_ up to the reading position.
    void countUnits();
    void consumeLineEnd();
    bool moreThanOneUnitRemains();
    enum class Delimiter { Tab, LineEnd };
    // Appends the text up to the delimiter to `field`; true when the delimiter was found.
    bool takeField(std::string& field, Delimiter delimiter);

    TextDecoder& decoder_;
    WordListHandler& handler_;
    ProgressObserver* progress_;
    bool reportPositions_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;    // next byte to read
    std::size_t end_ = 0;      // end of the decoded bytes in the buffer
    std::size_t counted_ = 0;  // bytes before this are counted in consumedUnits_
    bool atEnd_ = false;
    bool tooLong_ = false;
    std::uint64_t offset_ = 0;         // decoded bytes consumed
    std::uint64_t consumedUnits_ = 0;  // UTF-16 code units consumed
    std::string name_;
    std::string word_;
    std::string translation_;
};

// The line (counting from 1) on which the decoded byte at `offset` stands; CR LF, a lone CR
// and a lone LF each end a line. Decodes the text anew from its start.
std::uint64_t lineAtOffset(TextDecoder& decoder, std::uint64_t offset);

// Decodes and walks the whole text, from where inspectText() left `source`, into `handler`, and
// turns what the walk stopped on into the message the user sees. Tells `progress` (when not null)
// the position after each card and asks it whether to stop. Fills the report's card count and its
// lines without a TAB. A handler that failed stops the walk with success: its own status
// says why. Where TextInfo::checksumAll asks for it, `checksum` receives the checksum of every
// byte read.
Status walkText(ByteSource& source, const TextInfo& info, const std::string& displayName,
                WordListHandler& handler, ProgressObserver* progress, ConversionReport& report,
                std::uint64_t* checksum = nullptr);

}  // namespace vyx
