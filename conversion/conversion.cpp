#include "conversion.h"

#include "byte_source.h"
#include "card_document.h"
#include "file_messages.h"
#include "platform.h"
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
                std::uint64_t& cardCount) {
    if (!source.rewind()) {
        return Status::failure(messages::cannotRead(displayName, source.error()));
    }
    TextDecoder decoder(source, info, displayName);
    WordListWalker walker(decoder, handler, progress, reportPositions);
    const WalkResult result = walker.walk();
    cardCount = result.cardCount;
    switch (result.kind) {
        case WalkResult::Kind::Finished:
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

class FileSink final : public OutputSink {
public:
    explicit FileSink(platform::AtomicFileWriter& writer) : writer_(writer) {}
    Status write(const char* data, std::size_t size) override { return writer_.write(data, size); }

private:
    platform::AtomicFileWriter& writer_;
};

// Converts `source` into a document written to `sink`, once `openSink` has succeeded.
template <typename OpenSink>
ConversionResult convert(ByteSource& source, const std::string& displayName, SideOrder order,
                         ProgressObserver* progress, OutputSink& sink, OpenSink openSink) {
    ConversionResult result;
    TextInfo info;
    result.status = inspectText(source, displayName, info);
    if (!result.status.ok()) {
        return result;
    }
    result.report.textLength = info.utf16Length;
    if (progress != nullptr) {
        progress->maximumChanged(info.utf16Length);
    }
    result.status = openSink();
    if (!result.status.ok()) {
        return result;
    }
    CardDocumentBuilder builder(sink, order);
    RunProgress runProgress(progress, &builder);
    result.status = walkText(source, info, displayName, builder, &runProgress, progress != nullptr,
                             result.report.cardCount);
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
    const SideOrder order = options.order;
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
        convert(source, wordListPath, order, progress, sink, [&] { return writer.open(target); });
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
    MemorySource source(wordList);
    std::string built;
    StringSink sink(built);
    ConversionResult result =
        convert(source, displayName, order, progress, sink, [] { return Status(); });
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

Status readWordList(std::string_view bytes, WordListHandler& handler,
                    const std::string& displayName) {
    MemorySource source(bytes);
    TextInfo info;
    Status status = inspectText(source, displayName, info);
    if (!status.ok()) {
        return status;
    }
    std::uint64_t cardCount = 0;
    return walkText(source, info, displayName, handler, nullptr, false, cardCount);
}

}  // namespace vyx
