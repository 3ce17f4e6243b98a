// SPDX-License-Identifier: MIT
#pragma once

// Rows to cards: walks the records the tokenizer reads from a list that is not in the plain
// format, and makes cards of them as its shape says: the name line, column titles and Anki's
// header passed over, the two sides taken from their columns, the rest dropped or kept as
// written, empty rows skipped. Each decision that the user should hear of becomes a note.

#include <cstdint>

#include "decode/text_decoder.h"
#include "interfaces/word_list_handler.h"
#include "vyx/progress.h"
#include "vyx/report.h"
#include "vyx/status.h"
#include "walk/list_shape.h"
#include "walk/word_list_walker.h"

namespace vyx {

// Reads the text `decoder` decodes into `handler`, filling the report's counts, lines and row
// notes. Fails where text without a separator is left at the end, or where a field that must
// be held outgrows WordListWalker::kMaxFieldBytes, naming the line; stops with success where
// the handler failed, or where the decoder must start over, as walkText() does. A stray quote
// (ConversionReport::strayQuoteLine) stops the reading too: the caller reads the list again
// with quoted cells kept to their lines.
Status readRows(TextDecoder& decoder, WordListHandler& handler, ProgressObserver* progress,
                std::uint64_t& reported, ConversionReport& report, const ListShape& shape,
                const WalkOptions& options);

}  // namespace vyx
