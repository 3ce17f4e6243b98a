// SPDX-License-Identifier: MIT
#pragma once

#include "decode/text_decoder.h"
#include "interfaces/byte_source.h"
#include "interfaces/output_sink.h"
#include "vyx/conversion.h"
#include "walk/list_shape.h"

namespace vyx {

// The run behind every conversion: one pass over `source`, decoding, walking and writing the
// card document to `sink` as it goes. Text taken for UTF-8 that turns out not to be starts over
// in the ANSI code page, output and all. Errors carry no path; the caller names the word list.
// `listName` names a list that has no name line (and no name in the options).
ConversionResult convert(ByteSource& source, const ConversionOptions& options,
                         ProgressObserver* progress, OutputSink& sink,
                         const std::string& listName = std::string());

// What a run tells of how it read the list: the encoding, its fallback and guess, the lines in
// a code page, the dialect, a name taken from the file. After the walk, from the decoder that
// read the text and the shape it was walked in.
void describeReading(ConversionReport& report, const TextDecoder& decoder, const ListShape& shape,
                     const ConversionOptions& options);

// The report's notices, from what describeReading() and the walk filled in; `name` is the name
// a list without a name line was given.
void addNotices(ConversionReport& report, const std::string& name);

// The name a list without a name line takes from its file: the file's name without its
// directory and its last four characters (".txt", ".csv", ".tsv").
std::string listNameOf(const std::string& path);

}  // namespace vyx
