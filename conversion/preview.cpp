// SPDX-License-Identifier: MIT
#include "vyx/preview.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "decode/text_decoder.h"
#include "interfaces/byte_source.h"
#include "os/input_file.h"
#include "run.h"
#include "walk/read_word_list.h"

namespace vyx {

namespace {

// Where the look at a list's start ends, in `bytes`, its first bytes: at a line's end, so that
// no character is cut in two (a UTF-8 one, or a spreadsheet's cell more than rarely). The line
// end past kPreviewBytes, else the last one before; LF, else CR; UTF-16's and UTF-32's NULs
// after it kept with it. Without any, before a UTF-8 continuation byte at kPreviewBytes, and
// `atLineEnd` is false.
std::size_t endOfLook(const std::string& bytes, bool& atLineEnd) {
    atLineEnd = true;
    for (const char lineEnd : {'\n', '\r'}) {
        std::size_t at = bytes.find(lineEnd, kPreviewBytes);
        if (at == std::string::npos) {
            at = bytes.rfind(lineEnd, kPreviewBytes);
        }
        if (at != std::string::npos) {
            std::size_t end = at + 1;
            while (end < bytes.size() && end - at <= 3 && bytes[end] == '\0') {
                ++end;
            }
            return end;
        }
    }
    atLineEnd = false;
    std::size_t end = std::min(bytes.size(), kPreviewBytes);
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) {
        --end;
    }
    return end;
}

// Reads the list's start: all of it when it is short (`whole`), else up to endOfLook(), which
// tells whether that is a line's end.
Status readStart(ByteSource& source, std::string& bytes, bool& whole, bool& atLineEnd) {
    bytes.resize(2 * kPreviewBytes + 1);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const std::int64_t count = source.read(bytes.data() + filled, bytes.size() - filled);
        if (count < 0) {
            return Status::withSystem(ErrorKind::CannotRead, source.error());
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    whole = filled < bytes.size();
    bytes.resize(filled);
    if (!whole) {
        bytes.resize(endOfLook(bytes, atLineEnd));
    }
    return {};
}

EncodingSource encodingSourceOf(const TextDecoder& decoder, const ConversionOptions& options) {
    if (decoder.reading().markLength != 0) {
        return EncodingSource::Mark;
    }
    if (options.encoding != TextEncoding::Automatic) {
        return EncodingSource::Chosen;
    }
    return decoder.guessed() ? EncodingSource::Guessed : EncodingSource::Plain;
}

ListPreview preview(ByteSource& file, const ConversionOptions& options, std::size_t cardCount,
                    const std::string& listName) {
    ListPreview result;
    result.format = options.format;
    std::string start;
    bool whole = false;
    bool atLineEnd = true;
    result.status = readStart(file, start, whole, atLineEnd);
    if (!result.status.ok()) {
        return result;
    }
    MemorySource source(start);
    ReadingPlan plan = planReading(source, options, listName);
    TextDecoder decoder(source, options.encoding, options.format == ListFormat::Automatic);
    result.status = plan.status.ok() ? decoder.open() : plan.status;
    if (!result.status.ok()) {
        return result;
    }
    // One card more than asked for tells whether there are more.
    WordListRecorder recorder(cardCount + 1);
    Status status = recordWordList(decoder, source, plan, recorder, result.report);
    std::vector<WordListRecorder::Card>& cards = recorder.cards();
    const bool more = cards.size() > cardCount;
    // A look that ends inside a line, or where a quoted cell may hold line breaks, may end
    // inside the last card.
    if (!whole && !more && !cards.empty() && (!atLineEnd || plan.shape.quoted)) {
        cards.pop_back();
    }
    if (!whole &&
        (status.kind() == ErrorKind::MissingTab || status.kind() == ErrorKind::LineTooLong)) {
        status = {};  // the look ended inside a card that goes on
    }
    result.status = status;
    result.wholeList = whole && !more;
    cards.resize(std::min(cards.size(), cardCount));
    for (WordListRecorder::Card& card : cards) {
        result.cards.push_back({std::move(card.word), std::move(card.translation)});
    }

    describeReading(result.report, decoder, plan.shape, options);
    addNotices(result.report, plan.walk.name);
    result.encoding = result.report.encoding;
    result.codePageName = result.report.ansiCodePageName;
    result.encodingSource = encodingSourceOf(decoder, options);
    const ListShape& shape = plan.shape;
    result.dialect = shape.dialect;
    result.separator = shape.separator;
    result.quoted = shape.quoted;
    result.firstLineIsName = shape.nameLine;
    result.cellSeparator = shape.format.cellSeparator;
    result.rowSeparator = shape.format.lineRecords() ? "\n" : shape.format.recordSeparator;
    result.firstLine = shape.nameLine    ? FirstLine::Name
                       : shape.headerRow ? FirstLine::Header
                                         : FirstLine::Card;
    result.wordColumn = shape.wordColumn + 1;
    result.translationColumn = shape.translationColumn + 1;
    result.headerLines = shape.headerLines;
    result.html = shape.html;
    for (const std::size_t column : shape.droppedColumns) {
        result.droppedColumns.push_back(column + 1);
    }
    result.name = recorder.name();
    if (options.nameGiven) {
        result.nameSource = ListPreview::NameSource::Given;
    } else if (shape.dialect == Dialect::Anki && !shape.deck.empty()) {
        result.nameSource = ListPreview::NameSource::Deck;
    } else if (!shape.nameLine) {
        result.nameSource = ListPreview::NameSource::File;
    }
    return result;
}

}  // namespace

ListPreview previewFile(const std::string& wordListPath, const ConversionOptions& options,
                        std::size_t cardCount) {
    ListPreview result;
    try {
        platform::InputFile file;
        result.status = file.open(wordListPath);
        if (result.status.ok()) {
            result = preview(file, options, cardCount, listNameOf(wordListPath));
        }
    } catch (const std::bad_alloc&) {
        result = ListPreview{};
        result.status = Status(ErrorKind::OutOfMemory);
    }
    result.status.orPath(wordListPath);
    return result;
}

ListPreview previewBytes(std::string_view wordList, const ConversionOptions& options,
                         std::size_t cardCount, const std::string& listName) {
    MemorySource source(wordList);
    try {
        return preview(source, options, cardCount, listName);
    } catch (const std::bad_alloc&) {
        ListPreview result;
        result.status = Status(ErrorKind::OutOfMemory);
        return result;
    }
}

}  // namespace vyx
