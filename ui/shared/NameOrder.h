// SPDX-License-Identifier: MIT
#pragma once

// The order in which both windows list names, and vyxconv.exe the files a wildcard matches,
// as people expect it rather than by character codes: letter case is ignored ("b.txt" after
// "A.txt"; Latin, Greek, Cyrillic and Armenian), "ё" goes with "е", the Ukrainian and
// Belarusian letters follow the ones they come after in those alphabets ("і" after "и"), and
// a run of digits counts by its value ("урок 2" before "урок 10", "7" and "007" side by side).
// Names equal in all that (differing in case or in leading zeros) follow their bytes, so
// that two different names are never equal and sorting gives one order.

#include <string_view>

namespace vyxui {

// Negative, zero or positive as `a` sorts before, with or after `b`; both are UTF-8 (a byte
// that is not comes after every character). Zero only for the same bytes.
int compareNames(std::string_view a, std::string_view b);

inline bool lessByName(std::string_view a, std::string_view b) {
    return compareNames(a, b) < 0;
}

}  // namespace vyxui
