// SPDX-License-Identifier: MIT
#include "conversion.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "byte_source.h"
#include "card_document.h"
#include "file_messages.h"
#include "measuring_thread.h"
#include "platform.h"
#include "scratch_file.h"
#include "text_decoding.h"
#include "word_list_walker.h"

namespace vyx {

namespace {

class ScratchSink final : public OutputSink {
public:
    explicit ScratchSink(platform::ScratchFile& file) : file_(file) {}
    Status open() override { return file_.clear(); }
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

// Copies `file` from its start to standard output: inside the system where it can, else
// through the program.
Status copyToStandardOutput(platform::ScratchFile& file) {
    if (std::fflush(stdout) != 0) {
        return Status::failure(
            messages::cannotWriteStandardOutput(platform::systemErrorText(errno)));
    }
    bool sent = false;
    if (!file.sendToStandardOutput(sent)) {
        return Status::failure(messages::cannotWriteStandardOutput(file.error()));
    }
    if (sent) {
        return {};
    }
    std::vector<char> chunk(kCopyChunk);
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

private:
    platform::AtomicFileWriter& writer_;
    std::string target_;
};

// Converts text that its first pass has measured: tells the maximum, opens the sink, then
// decodes and walks the text into the card document written to the sink.
ConversionResult convertMeasured(ByteSource& source, const TextInfo& info,
                                 const std::string& displayName, const ConversionOptions& options,
                                 ProgressObserver* progress, OutputSink& sink) {
    ConversionResult result;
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

// Builds the card document of text converted as UTF-8 before its measuring pass has ended,
// and gives up as soon as that pass has shown the conversion to be in vain.
class UnlessRefuted final : public WordListHandler {
public:
    UnlessRefuted(CardDocumentBuilder& builder, const MeasuringThread& measuring)
        : builder_(builder), measuring_(measuring) {}
    void nameRead(std::string_view name) override { builder_.nameRead(name); }
    void cardRead(std::string_view word, std::string_view translation) override {
        builder_.cardRead(word, translation);
    }
    void plainCardRead(std::string_view word, std::string_view translation) override {
        builder_.plainCardRead(word, translation);
    }
    bool failed() const override { return builder_.failed() || measuring_.refuted(); }

private:
    CardDocumentBuilder& builder_;
    const MeasuringThread& measuring_;
};

// Passes the progress of such a conversion on, the maximum first: at the first position it
// waits for the measuring pass, and stops the walk if that pass did not confirm UTF-8.
class MaximumFirst final : public ProgressObserver {
public:
    MaximumFirst(ProgressObserver& observer, MeasuringThread& measuring)
        : observer_(observer), measuring_(measuring) {}
    void positionChanged(std::uint64_t position) override {
        if (measured()) {
            observer_.positionChanged(position);
        }
    }
    bool cancelRequested() const override { return !measured() || observer_.cancelRequested(); }
    // Waits for the measuring pass, once; whether it confirmed UTF-8, the maximum then told.
    bool measured() const {
        if (!waited_) {
            waited_ = true;
            confirmed_ = measuring_.wait().ok() && !measuring_.refuted();
            if (confirmed_) {
                observer_.maximumChanged(measuring_.info().utf16Length);
            }
        }
        return confirmed_;
    }

private:
    ProgressObserver& observer_;
    MeasuringThread& measuring_;
    mutable bool waited_ = false;
    mutable bool confirmed_ = false;
};

// Text that reads as UTF-8 from its first bytes still needs its first pass: to count its
// UTF-16 units and, without a mark, to be sure it is UTF-8 throughout. Here that pass runs on
// a second reader on a thread of its own while this one converts, so that the card file is
// being written meanwhile. Its outcome decides at the end: its failure is the run's, text that
// turned out not to be UTF-8 is converted again in the code page, and otherwise both passes
// must have read the same bytes.
ConversionResult convertWhileMeasuring(ByteSource& source, std::unique_ptr<ByteSource> second,
                                       const TextInfo& unmeasured, const std::string& displayName,
                                       const ConversionOptions& options, ProgressObserver* progress,
                                       OutputSink& sink) {
    MeasuringThread measuring(std::move(second), displayName, options.encoding);
    ConversionResult result;
    result.status = sink.open();
    if (result.status.ok()) {
        CardDocumentBuilder builder(sink, options.order);
        UnlessRefuted handler(builder, measuring);
        std::optional<MaximumFirst> reporter;
        if (progress != nullptr) {
            reporter.emplace(*progress, measuring);
        }
        std::uint64_t checksum = 0;
        result.status =
            walkText(source, unmeasured, displayName, handler,
                     reporter.has_value() ? &*reporter : nullptr, result.report, &checksum);
        if (!measuring.wait().ok()) {
            return {measuring.wait(), {}};
        }
        const TextInfo& info = measuring.info();
        if (info.encoding == Encoding::Utf8) {
            result.report.textLength = info.utf16Length;
            if (reporter.has_value()) {
                reporter->measured();  // the maximum, where no card told it yet
            }
            if (!builder.status().ok()) {
                result.status = builder.status();
            } else if (result.status.ok()) {
                if (checksum != info.checksum || info.byteCount != unmeasured.byteCount) {
                    result.status = Status::failure(messages::changedWhileReading(displayName));
                } else {
                    result.status = builder.finish();
                }
            }
            return result;
        }
    } else if (!measuring.wait().ok()) {
        return {measuring.wait(), {}};  // the word list's fault comes first
    } else if (measuring.info().encoding == Encoding::Utf8) {
        return result;
    }
    // Not UTF-8 after all: over again, as the measuring pass read it.
    return convertMeasured(source, measuring.info(), displayName, options, progress, sink);
}

// The run: the first pass over the text, then the conversion.
ConversionResult convert(ByteSource& source, const std::string& displayName,
                         const ConversionOptions& options, ProgressObserver* progress,
                         OutputSink& sink) {
    std::unique_ptr<ByteSource> second =
        measuringAlongside() ? source.secondReader() : std::unique_ptr<ByteSource>();
    if (second != nullptr) {
        TextInfo unmeasured;
        bool utf8 = false;
        const Status begun = beginUtf8(source, displayName, options.encoding, unmeasured, utf8);
        if (!begun.ok()) {
            return {begun, {}};
        }
        if (utf8) {
            return convertWhileMeasuring(source, std::move(second), unmeasured, displayName,
                                         options, progress, sink);
        }
    }
    TextInfo info;
    const Status inspected = inspectText(source, displayName, options.encoding, info);
    if (!inspected.ok()) {
        return {inspected, {}};
    }
    return convertMeasured(source, info, displayName, options, progress, sink);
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
