// SPDX-License-Identifier: MIT
#pragma once

// Walking a list that is not in the plain format (see ListShape): records of cells split at
// a separator, cells in "…" holding separators and line breaks where the list quotes them,
// Anki's header passed over and its HTML made text, and the first two cells left made a
// card's sides.

#include <cstdint>
#include <string>
#include <vector>

#include "decode/text_decoder.h"
#include "interfaces/word_list_handler.h"
#include "vyx/progress.h"
#include "walk/list_shape.h"
#include "walk/word_list_walker.h"

namespace vyx {

class RecordWalker {
public:
    // `options.name` names the list where it has no name line, or always where
    // `options.nameGiven`. `reported`: see WordListWalker.
    RecordWalker(TextDecoder& decoder, WordListHandler& handler, ProgressObserver* progress,
                 std::uint64_t& reported, const ListShape& shape, const WalkOptions& options);

    WalkResult walk();

private:
    bool fill();
    // The next record's cells; false at the end of the text (or on a failure).
    bool nextRecord(std::vector<std::string>& cells, std::uint64_t& start);
    void cardRead(std::string& word, std::string& translation);

    TextDecoder& decoder_;
    WordListHandler& handler_;
    ProgressObserver* progress_;
    std::uint64_t& reported_;
    const ListShape& shape_;
    const WalkOptions& options_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool tooLong_ = false;
    std::uint64_t offset_ = 0;  // decoded bytes consumed
    // The name line's text as it stands, besides its cells.
    bool keepRaw_ = false;
    std::string raw_;
};

}  // namespace vyx
