// SPDX-License-Identifier: MIT
#pragma once

#include "interfaces/byte_source.h"
#include "interfaces/output_sink.h"
#include "vyx/conversion.h"

namespace vyx {

// The run behind every conversion: one pass over `source`, decoding, walking and writing the
// card document to `sink` as it goes. Text taken for UTF-8 that turns out not to be starts over
// in the ANSI code page, output and all. Errors carry no path; the caller names the word list.
// `listName` names a list that has no name line (and no name in the options).
ConversionResult convert(ByteSource& source, const ConversionOptions& options,
                         ProgressObserver* progress, OutputSink& sink,
                         const std::string& listName = std::string());

// The name a list without a name line takes from its file: the file's name without its
// directory and its last four characters (".txt", ".csv", ".tsv").
std::string listNameOf(const std::string& path);

}  // namespace vyx
