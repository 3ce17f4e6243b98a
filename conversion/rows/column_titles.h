// SPDX-License-Identifier: MIT
#pragma once

// Column titles: the words a sheet's first row holds over its columns ("English", "Перевод",
// "Term", "Notes"), in the languages the encoding statistics know.

#include <string_view>

namespace vyx {

// Whether `cell` is a column title: one of the known titles, or words that all are ("English
// word", "Перевод слова" is not), whatever their case.
bool isColumnTitle(std::string_view cell);

// Whether a column so titled holds neither side (notes, tags, examples…).
bool isNotesTitle(std::string_view cell);

}  // namespace vyx
