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

// Passes progress on to the caller's observer, and stops the walk once the card document
// can no longer be written (a full disk need not wait for the end of a long word list).
class RunProgress final : public ProgressObserver {
public:
    RunProgress(ProgressObserver* caller, const CardDocumentBuilder* builder)
        : caller_(caller), builder_(builder) {}

    void positionChanged(std::uint64_t position) override {
        if (caller_ != nullptr) {
            caller_->positionChanged(position);
        }
    }
    bool cancelRequested() const override {
        return (builder_ != nullptr && !builder_->status().ok()) ||
               (caller_ != nullptr && caller_->cancelRequested());
    }

private:
    ProgressObserver* caller_;
    const CardDocumentBuilder* builder_;
};

// The second pass: decodes and walks the whole text into `handler`. Turns what the walk
// stopped on into the message the user sees.
Status walkText(ByteSource& source, const TextInfo& info, const std::string& displayName,
                WordListHandler& handler, ProgressObserver* progress, bool reportPositions,
                ConversionReport& report) {
    if (!source.rewind()) {
        return Status::failure(messages::cannotRead(displayName, source.error()));
    }
    TextDecoder decoder(source, info, displayName);
    WordListWalker walker(decoder, handler, progress, reportPositions);
    const WalkResult result = walker.walk();
    report.cardCount = result.cardCount;
    switch (result.kind) {
        case WalkResult::Kind::Finished:
            report.linesWithoutTab = result.linesWithoutTab;
            if (result.linesWithoutTab != 0) {
                // Its line, which only a fresh pass from the start can count.
                if (!source.rewind()) {
                    return Status::failure(messages::cannotRead(displayName, source.error()));
                }
                TextDecoder lineDecoder(source, info, displayName);
                report.firstLineWithoutTab = lineAtOffset(lineDecoder, result.firstLineWithoutTab);
            }
            return {};
        case WalkResult::Kind::Cancelled:
            return Status::cancellation();
        case WalkResult::Kind::Failed:
            return decoder.status();
        case WalkResult::Kind::MissingTab:
        case WalkResult::Kind::LineTooLong:
            break;
    }
    // Errors name the line, which only a fresh pass from the start can count.
    if (!source.rewind()) {
        return Status::failure(messages::cannotRead(displayName, source.error()));
    }
    TextDecoder lineDecoder(source, info, displayName);
    const std::uint64_t line = lineAtOffset(lineDecoder, result.offset);
    if (result.kind == WalkResult::Kind::MissingTab) {
        return Status::failure(messages::missingTab(displayName, line));
    }
    return Status::failure(
        messages::lineTooLong(displayName, line, WordListWalker::kMaxFieldBytes >> 20));
}

class ScratchSource final : public ByteSource {
public:
    explicit ScratchSource(platform::ScratchFile& file) : file_(file) {}
    std::int64_t read(void* buffer, std::size_t capacity) override {
        return file_.read(buffer, capacity);
    }
    bool rewind() override { return file_.rewind(); }
    std::string error() const override { return file_.error(); }

private:
    platform::ScratchFile& file_;
};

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

class FileSink final : public OutputSink {
public:
    explicit FileSink(platform::AtomicFileWriter& writer) : writer_(writer) {}
    Status write(const char* data, std::size_t size) override { return writer_.write(data, size); }

private:
    platform::AtomicFileWriter& writer_;
};

// Converts `source` into a document written to `sink`, once `openSink` has succeeded.
template <typename OpenSink>
ConversionResult convert(ByteSource& source, const std::string& displayName,
                         const ConversionOptions& options, ProgressObserver* progress,
                         OutputSink& sink, OpenSink openSink) {
    ConversionResult result;
    TextInfo info;
    result.status = inspectText(source, displayName, options.encoding, info);
    if (!result.status.ok()) {
        return result;
    }
    result.report.textLength = info.utf16Length;
    result.report.readAsAnsiCodePage = info.readAsAnsiCodePage;
    result.report.invalidUtf8Line = info.invalidUtf8Line;
    result.report.invalidUtf8Byte = info.invalidUtf8Byte;
    result.report.ansiCodePageName = info.ansiCodePageName;
    if (progress != nullptr) {
        progress->maximumChanged(info.utf16Length);
    }
    result.status = openSink();
    if (!result.status.ok()) {
        return result;
    }
    CardDocumentBuilder builder(sink, options.order);
    RunProgress runProgress(progress, &builder);
    result.status = walkText(source, info, displayName, builder, &runProgress, progress != nullptr,
                             result.report);
    if (!builder.status().ok()) {
        result.status = builder.status();
    }
    if (result.status.ok()) {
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
    FileSink sink(writer);
    const std::string target = cardFilePath(wordListPath);
    ConversionResult result =
        convert(source, wordListPath, options, progress, sink, [&] { return writer.open(target); });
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
    ConversionResult result =
        convert(source, displayName, options, progress, sink, [] { return Status(); });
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
    result = convert(source, displayName, options, progress, sink, [] { return Status(); });
    if (result.status.ok()) {
        result.status = copyToStandardOutput(output);
    }
    if (result.status.ok() && progress != nullptr) {
        progress->positionChanged(0);
    }
    return result;
}

Status readWordList(std::string_view bytes, WordListHandler& handler,
                    const std::string& displayName) {
    MemorySource source(bytes);
    TextInfo info;
    Status status = inspectText(source, displayName, TextEncoding::Automatic, info);
    if (!status.ok()) {
        return status;
    }
    ConversionReport report;
    return walkText(source, info, displayName, handler, nullptr, false, report);
}

}  // namespace vyx
