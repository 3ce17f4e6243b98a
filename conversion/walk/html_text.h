// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace vyx {

// The text of a field that is HTML, as Anki exports it: tags removed, <br> and the boundaries
// of blocks (p, div, li, tr, h1..h6) become line breaks, character references and the usual
// named entities decoded (numeric ones, and every named one of HTML5), [sound:…] removed,
// blanks at either end trimmed. Linear in the field's length, whatever it holds.
std::string htmlToText(std::string_view html);
// The same into `out`, whose memory is used again (the cells of a long list, one by one).
void htmlToText(std::string_view html, std::string& out);
// The same for `html` followed by scan::kPadding readable bytes, which it searches a block at
// a time.
void paddedHtmlToText(std::string_view html, std::string& out);

}  // namespace vyx
