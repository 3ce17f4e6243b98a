// SPDX-License-Identifier: MIT
#pragma once

// Which encoding a word list without a byte-order mark is in, when it is not UTF-8: UTF-16
// without its mark, or one of the single-byte code pages its users' old files come in.

#include <cstddef>
#include <string_view>
#include <vector>

#include "vyx/options.h"

namespace vyx {

struct EncodingGuess {
    // UTF-16 LE or BE, windows-1251, windows-1252, KOI8-R, KOI8-U, cp866, ISO-8859-5 or Mac
    // Cyrillic: the reading whose letters look most like words.
    TextEncoding encoding = TextEncoding::Windows1251;
    // False when the letters do not tell that reading from every different one well enough: the
    // caller then reads the list in the ANSI code page, whatever `encoding` says. A list whose
    // bytes read alike in several encodings (say, plain ASCII) has nothing to tell, and is weak.
    bool confident = false;
};

// Only this much of a word list's start is looked at: some thousand lines, more letters than
// any decision needs; and all of it lies within the first block the decoder reads (256 KiB),
// so the guess needs no read of its own. Most lists are settled well before: the guess stops
// at a line's end once its best reading leads every other by far, and after 16 KiB of words
// at most, which bounds its time (about a millisecond) whatever the bytes.
inline constexpr std::size_t kEncodingGuessWindow = 64 * 1024;

// Guesses from the first kEncodingGuessWindow bytes of `bytes` (the whole list or its start).
// windows-1251 wins every close call, so that a windows-1251 list is read as one.
//
// UTF-16 without a mark often passes for UTF-8: Russian and English text in UTF-16 has no byte
// above 7F, only NULs and bytes 04. The caller asks here too when the start holds a NUL, which
// no list in a single-byte code page or UTF-8 has.
EncodingGuess guessEncoding(std::string_view bytes);

// As above, also giving the cost of each single-byte reading as it was weighed (-ln P in
// eighths of a nat, its prior included; lower is likelier), for measuring the guess. Empty
// when the bytes read as UTF-16.
struct ReadingCost {
    TextEncoding encoding;
    int cost;
};
EncodingGuess guessEncoding(std::string_view bytes, std::vector<ReadingCost>& costs);

}  // namespace vyx
