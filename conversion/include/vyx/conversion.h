// SPDX-License-Identifier: MIT
#pragma once

// Turning a word list into its card file: the library's whole interface.

#include <string>
#include <string_view>

#include "vyx/options.h"
#include "vyx/progress.h"
#include "vyx/report.h"
#include "vyx/status.h"

namespace vyx {

struct ConversionResult {
    Status status;
    ConversionReport report;
};

// The card file path for a word list: the path without its last four characters (".txt"),
// plus ".vyx".
std::string cardFilePath(const std::string& wordListPath);

// Converts the word list at `wordListPath` (UTF-8 path) into its card file beside it. The
// card file appears whole or not at all; on failure the previous card file is unchanged.
// Errors about the word list carry its path.
ConversionResult convertFile(const std::string& wordListPath, SideOrder order,
                             ProgressObserver* progress = nullptr);
ConversionResult convertFile(const std::string& wordListPath, const ConversionOptions& options,
                             ProgressObserver* progress = nullptr);

// Converts a word list held in memory into the card document's bytes (appended to
// `document` only on success). Errors about the word list carry no path.
ConversionResult convertBytes(std::string_view wordList, SideOrder order, std::string& document,
                              ProgressObserver* progress = nullptr);
ConversionResult convertBytes(std::string_view wordList, const ConversionOptions& options,
                              std::string& document, ProgressObserver* progress = nullptr);

// Converts the word list on standard input and writes its card document to standard output,
// only when the conversion succeeded. Both go through temporary files that have no name (the
// system removes them when they are closed), so a word list of any size takes little memory.
// Errors about the word list carry no path.
ConversionResult convertStandardInput(const ConversionOptions& options,
                                      ProgressObserver* progress = nullptr);

}  // namespace vyx
