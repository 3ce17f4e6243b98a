// SPDX-License-Identifier: MIT
#pragma once

// The order people expect a folder's file names in, as a file manager shows them: letter
// case ignored, and a run of digits taken as its number's value, so that "урок 2.txt" comes
// before "урок 10.txt". The same on every system, so that vyxconv and the windows list a
// folder alike.

#include <string_view>

namespace vyxconv {

// Whether the UTF-8 file name `a` comes before `b`. Letters are compared by their lower-case
// form (Latin, Greek, Cyrillic and Armenian), with Ё after Е and the other Cyrillic letters
// of Ukrainian and Belarusian after the letters they follow in those alphabets; other
// characters by their code points (accented Latin letters therefore come after "z"). Numbers
// are runs of the digits 0 to 9, compared by value. Names equal by all this are ordered by
// their bytes, so that the order is total: "A.txt" before "a.txt", "01.txt" before "1.txt".
bool fileNameLess(std::string_view a, std::string_view b);

}  // namespace vyxconv
