// SPDX-License-Identifier: MIT
#pragma once

// Writing vyxconv's texts (UTF-8) to its standard streams: as they are to a file or a pipe;
// to a Windows console as UTF-16, which shows every character whatever the console's code
// page.

#include <cstdio>
#include <string>

namespace vyxconv {

// Puts the standard streams in binary mode (no CR added before LF on Windows) and, where
// standard error is a Windows console, asks it to understand the terminal's control
// sequences. Call once before anything is written.
void setUpStandardStreams();

// Writes `text` whole and flushes; false when it could not be written.
bool writeText(std::FILE* stream, const std::string& text);

// Whether standard error can show a progress line that redraws itself: a terminal on POSIX,
// a console with virtual-terminal processing on Windows.
bool progressLineSupported();

}  // namespace vyxconv
