// SPDX-License-Identifier: MIT
#include "word_list.h"

#include "byte_source.h"
#include "text_decoding.h"
#include "word_list_walker.h"

namespace vyx {

// Inspects the in-memory bytes, then walks them into `handler`; a handler's own failure still
// returns success, so callers must check the handler too.
Status readWordList(std::string_view bytes, WordListHandler& handler,
                    const std::string& displayName) {
    MemorySource source(bytes);
    TextInfo info;
    Status status = inspectText(source, displayName, TextEncoding::Automatic, info);
    if (!status.ok()) {
        return status;
    }
    // Filled by the walk but dropped on return, so lines without a TAB go unreported.
    ConversionReport report;
    return walkText(source, info, displayName, handler, nullptr, report);
}

}  // namespace vyx
