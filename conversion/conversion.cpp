// SPDX-License-Identifier: MIT
#include "vyx/conversion.h"

#include <new>

#include "decode/text_decoder.h"
#include "interfaces/byte_source.h"
#include "interfaces/output_sink.h"
#include "os/card_file_writer.h"
#include "os/input_file.h"
#include "os/scratch_file.h"
#include "run.h"
#include "standard_streams.h"
#include "walk/word_list_walker.h"
#include "write/card_document.h"

namespace vyx {

namespace {

// What a conversion that ran out of memory gives: a word it had to hold did not fit (ulimit -v),
// say. Whatever it had written is dropped as for any failure.
ConversionResult outOfMemory() {
    ConversionResult result;
    result.status = Status(ErrorKind::OutOfMemory);
    return result;
}

}  // namespace

ConversionResult convert(ByteSource& source, const ConversionOptions& options,
                         ProgressObserver* progress, OutputSink& sink) {
    ConversionResult result;
    TextDecoder decoder(source, options.encoding);
    result.status = decoder.open();
    if (!result.status.ok()) {
        return result;
    }
    result.report.byteCount = decoder.size();
    if (progress != nullptr) {
        progress->maximumChanged(decoder.size());
    }
    std::uint64_t reported = 0;
    for (;;) {
        result.status = sink.open();
        if (!result.status.ok()) {
            return result;
        }
        CardDocumentBuilder builder(sink, options.order);
        result.status = walkText(decoder, source, builder, progress, reported, result.report);
        if (decoder.restartNeeded()) {
            result.status = decoder.restartInCodePage();
            if (!result.status.ok()) {
                return result;
            }
            result.report = ConversionReport{};
            result.report.byteCount = decoder.size();
            continue;
        }
        static_cast<CodePageFallback&>(result.report) = decoder.fallback();
        if (!builder.status().ok()) {
            result.status = builder.status();  // the walk stopped at the sink's failure
        } else if (result.status.ok()) {
            result.status = builder.finish();
        }
        return result;
    }
}

std::string cardFilePath(const std::string& wordListPath) {
    const std::size_t keep = wordListPath.size() >= 4 ? wordListPath.size() - 4 : 0;
    return wordListPath.substr(0, keep) + ".vyx";
}

ConversionResult convertFile(const std::string& wordListPath, SideOrder order,
                             ProgressObserver* progress) {
    ConversionOptions options;
    options.order = order;
    return convertFile(wordListPath, options, progress);
}

ConversionResult convertFile(const std::string& wordListPath, const ConversionOptions& options,
                             ProgressObserver* progress) {
    ConversionResult result;
    try {
        platform::InputFile file;
        result.status = file.open(wordListPath);
        if (result.status.ok()) {
            platform::CardFileWriter writer(cardFilePath(wordListPath));
            result = convert(file, options, progress, writer);
            if (result.status.ok()) {
                result.status = writer.commit();
            }
            if (!result.status.ok()) {
                writer.discard();
            }
        }
    } catch (const std::bad_alloc&) {
        result = outOfMemory();  // the writer, gone, left nothing behind
    }
    if (!result.status.ok()) {
        result.status.orPath(wordListPath);
        return result;
    }
    if (progress != nullptr) {
        progress->positionChanged(0);
    }
    return result;
}

ConversionResult convertBytes(std::string_view wordList, SideOrder order, std::string& document,
                              ProgressObserver* progress) {
    ConversionOptions options;
    options.order = order;
    return convertBytes(wordList, options, document, progress);
}

ConversionResult convertBytes(std::string_view wordList, const ConversionOptions& options,
                              std::string& document, ProgressObserver* progress) {
    MemorySource source(wordList);
    StringSink sink(document);
    ConversionResult result;
    try {
        result = convert(source, options, progress, sink);
    } catch (const std::bad_alloc&) {
        result = outOfMemory();
    }
    if (!result.status.ok()) {
        sink.open();  // the document as it was
    } else if (progress != nullptr) {
        progress->positionChanged(0);
    }
    return result;
}

ConversionResult convertStandardInput(const ConversionOptions& options,
                                      ProgressObserver* progress) {
    ConversionResult result;
    try {
        platform::ScratchFile input;
        platform::ScratchFile output;
        result.status = input.create();
        if (result.status.ok()) {
            result.status = spoolStandardInput(input);
        }
        if (result.status.ok()) {
            result.status = output.create();
        }
        if (!result.status.ok()) {
            return result;
        }
        result = convert(input, options, progress, output);
        if (result.status.ok()) {
            result.status = copyToStandardOutput(output);
        }
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
    if (result.status.ok() && progress != nullptr) {
        progress->positionChanged(0);
    }
    return result;
}

}  // namespace vyx
