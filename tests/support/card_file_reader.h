// SPDX-License-Identifier: MIT
#pragma once

// Reading a card file back into its name and cards, so that tests compare what a card file
// says rather than how its bytes are laid out. The card document's form is fixed: the mark,
// the XML declaration, <cardlist name="…">, then for each card
// <card sides="2"><side type="txt">…</side><side type="txt">…</side></card> with the
// whitespace the writer puts between them, and </cardlist>; texts XML-escaped.

#include <string>
#include <string_view>

#include "card_files.h"

namespace vyxtest {

struct ReadCardFile {
    bool ok = false;
    std::string error;  // where the document left its form, and how
    std::string name;
    Cards cards;
};

// The name and cards of `document`, their texts unescaped (&amp; &lt; &gt; &quot; &apos;
// and &#N; / &#xN; character references); `ok` false, with `error` set, for anything else.
ReadCardFile readCardFile(std::string_view document);

}  // namespace vyxtest
