// SPDX-License-Identifier: MIT
#pragma once

// The words for every error a conversion reports, in one table, so that the window and the
// command line show the same text.

#include <string>

#include "vyx/status.h"

namespace vyx {

// The name a word list without a path goes by in messages.
inline constexpr const char* kStandardInputName = "(standard input)";

// The error's text without a final full stop (see messageForDisplay()); empty for success. A
// word list without a path is named kStandardInputName.
std::string errorText(const Status& status);

// Whether errorText() names the file the error concerns; where it does not ("The specified
// file was not found"), a command line puts the name in front, as GNU tools do.
bool errorTextNamesFile(const Status& status);

// The system's own text for an error code (errno on POSIX, GetLastError() on Windows), as the
// messages above quote it; for the windows' own errors (a directory that cannot be listed).
std::string systemErrorText(int code);

}  // namespace vyx
