// SPDX-License-Identifier: MIT
#include "conversion.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "byte_source.h"
#include "card_document.h"
#include "file_messages.h"
#include "platform.h"
#include "scratch_file.h"
#include "text_decoding.h"
#include "word_list_walker.h"

namespace vyx {

namespace {

class ScratchSink final : public OutputSink {
public:
    explicit ScratchSink(platform::ScratchFile& file) : file_(file) {}
    Status write(const char* data, std::size_t size) override { return file_.write(data, size); }

private:
    platform::ScratchFile& file_;
};

constexpr std::size_t kCopyChunk = 256 * 1024;

// Copies standard input whole into `file`.
Status spoolStandardInput(platform::ScratchFile& file) {
    std::vector<char> chunk(kCopyChunk);
    while (!std::feof(stdin)) {
        const std::size_t count = std::fread(chunk.data(), 1, chunk.size(), stdin);
        if (count == 0) {
            if (std::ferror(stdin)) {
                return Status::failure(
                    messages::cannotReadStandardInput(platform::systemErrorText(errno)));
            }
            break;
        }
        Status written = file.write(chunk.data(), count);
        if (!written.ok()) {
            return written;
        }
    }
    if (!file.rewind()) {
        return Status::failure(messages::cannotReadStandardInput(file.error()));
    }
    return {};
}

// Copies `file` from its start to standard output.
Status copyToStandardOutput(platform::ScratchFile& file) {
    std::vector<char> chunk(kCopyChunk);
    if (!file.rewind()) {
        return Status::failure(messages::cannotWriteStandardOutput(file.error()));
    }
    for (;;) {
        const std::int64_t count = file.read(chunk.data(), chunk.size());
        if (count < 0) {
            return Status::failure(messages::cannotWriteStandardOutput(file.error()));
        }
        if (count == 0) {
            break;
        }
        const auto size = static_cast<std::size_t>(count);
        if (std::fwrite(chunk.data(), 1, size, stdout) != size) {
            return Status::failure(
                messages::cannotWriteStandardOutput(platform::systemErrorText(errno)));
        }
    }
    if (std::fflush(stdout) != 0) {
        return Status::failure(
            messages::cannotWriteStandardOutput(platform::systemErrorText(errno)));
    }
    return {};
}

// The card file, written under a temporary name and put in place by commit().
class FileSink final : public OutputSink {
public:
    FileSink(platform::AtomicFileWriter& writer, std::string target)
        : writer_(writer), target_(std::move(target)) {}
    Status open() override { return writer_.open(target_); }
    Status write(const char* data, std::size_t size) override { return writer_.write(data, size); }
    Status writeBuffer(std::vector<char>& buffer, std::size_t size) override {
        return writer_.writeBuffer(buffer, size);
    }

private:
    platform::AtomicFileWriter& writer_;
    std::string target_;
};

// The run: measures the text, opens the sink, then decodes and walks the text into the card
// document written to the sink.
ConversionResult convert(ByteSource& source, const std::string& displayName,
                         const ConversionOptions& options, ProgressObserver* progress,
                         OutputSink& sink) {
    ConversionResult result;
    TextInfo info;
    result.status = inspectText(source, displayName, options.encoding, info);
    if (!result.status.ok()) {
        return result;
    }
    result.report.textLength = info.utf16Length;
    static_cast<CodePageFallback&>(result.report) = info.fallback;
    if (progress != nullptr) {
        progress->maximumChanged(info.utf16Length);
    }
    result.status = sink.open();
    if (!result.status.ok()) {
        return result;
    }
    CardDocumentBuilder builder(sink, options.order);
    result.status = walkText(source, info, displayName, builder, progress, result.report);
    if (!builder.status().ok()) {
        result.status = builder.status();  // the walk stopped at the sink's failure
    } else if (result.status.ok()) {
        result.status = builder.finish();
    }
    return result;
}

}  // namespace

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
    platform::InputFile file;
    Status opened = file.open(wordListPath);
    if (!opened.ok()) {
        return {opened, {}};
    }
    FileSource source(file);
    platform::AtomicFileWriter writer;
    FileSink sink(writer, cardFilePath(wordListPath));
    ConversionResult result = convert(source, wordListPath, options, progress, sink);
    if (result.status.ok()) {
        result.status = writer.commit();
    }
    if (!result.status.ok()) {
        writer.discard();
        return result;
    }
    if (progress != nullptr) {
        progress->positionChanged(0);
    }
    return result;
}

ConversionResult convertBytes(std::string_view wordList, SideOrder order, std::string& document,
                              ProgressObserver* progress, const std::string& displayName) {
    ConversionOptions options;
    options.order = order;
    return convertBytes(wordList, options, document, progress, displayName);
}

ConversionResult convertBytes(std::string_view wordList, const ConversionOptions& options,
                              std::string& document, ProgressObserver* progress,
                              const std::string& displayName) {
    MemorySource source(wordList);
    std::string built;
    StringSink sink(built);
    ConversionResult result = convert(source, displayName, options, progress, sink);
    if (result.status.ok()) {
        if (document.empty()) {
            document = std::move(built);
        } else {
            document += built;
        }
        if (progress != nullptr) {
            progress->positionChanged(0);
        }
    }
    return result;
}

ConversionResult convertStandardInput(const ConversionOptions& options, ProgressObserver* progress,
                                      const std::string& displayName) {
    ConversionResult result;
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
    ScratchSource source(input);
    ScratchSink sink(output);
    result = convert(source, displayName, options, progress, sink);
    if (result.status.ok()) {
        result.status = copyToStandardOutput(output);
    }
    if (result.status.ok() && progress != nullptr) {
        progress->positionChanged(0);
    }
    return result;
}

}  // namespace vyx
