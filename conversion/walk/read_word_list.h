// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "interfaces/word_list_handler.h"
#include "vyx/options.h"
#include "vyx/status.h"

namespace vyx {

inline ConversionOptions plainReading() {
    ConversionOptions options;
    options.format = ListFormat::Plain;
    return options;
}

// Decodes and walks a word list held in memory, read automatically (UTF-8, or the ANSI code
// page where it is not), into `handler`. Fails as a conversion would (empty text, invalid
// UTF-8 under the mark, a remainder without a TAB). For tests and the fuzzer, which look at
// the walk without a card document.
// Read as `options` say, the plain format by default.
Status readWordList(std::string_view bytes, WordListHandler& handler,
                    const ConversionOptions& options = plainReading());

}  // namespace vyx
