// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace vyxui {

// The application title for an executable (a UTF-8 path): its file name without the
// directory, cut at the first dot, the first letter in upper case and every letter after it
// in lower case ("/usr/bin/vyxgen" gives "Vyxgen"). Letter case is changed for the Latin,
// Greek and Cyrillic alphabets; other characters stay as they are.
std::string applicationTitle(const std::string& executablePath);

}  // namespace vyxui
