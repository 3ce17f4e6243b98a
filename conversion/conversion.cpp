// SPDX-License-Identifier: MIT
#include "vyx/conversion.h"

#include <new>

#include "decode/ansi_code_page.h"
#include "decode/text_decoder.h"
#include "decode/utf8.h"
#include "interfaces/byte_source.h"
#include "interfaces/output_sink.h"
#include "os/card_file_writer.h"
#include "os/input_file.h"
#include "os/scratch_file.h"
#include "run.h"
#include "standard_streams.h"
#include "walk/list_shape.h"
#include "walk/read_word_list.h"
#include "walk/word_list_walker.h"
#include "write/card_document.h"

namespace vyx {

// The report's notices, from what the run found.
void addNotices(ConversionReport& report, const std::string& name) {
    // The pushes below set the order in which the notices are listed: the warnings built here come
    // first, then what was guessed or read, with the file name's notice between the two groups of
    // row notices.
    std::vector<Notice>& notices = report.notices;
    // At most one of the two encoding warnings is given. Lines read singly in the code page take
    // precedence over a fallback of the whole list, and a fallback with no multi-byte UTF-8 before
    // the first invalid byte gets neither.
    if (report.codePageLines != 0) {
        Notice notice;
        notice.kind = Notice::Kind::MixedEncodings;
        notice.warning = true;
        notice.line = report.firstCodePageLine;
        notice.count = report.codePageLines;
        notice.encoding = report.encoding;
        notice.text = report.ansiCodePageName;
        notices.push_back(notice);
    } else if (report.readAsAnsiCodePage && report.validUtf8BeforeInvalid) {
        Notice notice;
        notice.kind = Notice::Kind::NotUtf8;
        notice.warning = true;
        notice.line = report.invalidUtf8Line;
        // Here count carries a position, the byte within the line, and not a number of
        // occurrences.
        notice.count = report.invalidUtf8Byte;
        notice.encoding = report.encoding;
        notice.text = report.ansiCodePageName;
        notices.push_back(notice);
    }
    if (report.strayQuoteLine != 0) {
        Notice notice;
        notice.kind = Notice::Kind::QuoteReadAsText;
        notice.warning = true;
        notice.line = report.strayQuoteLine;
        notices.push_back(notice);
    }
    if (report.cardCount == 0) {
        // A list with text but no card: written, but as an empty card file, which is rarely
        // what was meant (a list without text is an error of its own).
        Notice notice;
        notice.kind = Notice::Kind::NoCards;
        notice.warning = true;
        notice.line = 1;
        notices.push_back(notice);
    }
    if (report.linesWithoutTab != 0) {
        Notice notice;
        notice.kind = Notice::Kind::LinesWithoutTab;
        notice.warning = true;
        notice.line = report.firstLineWithoutTab;
        notice.count = report.linesWithoutTab;
        notices.push_back(notice);
    }
    // Left out when single lines were read in the code page, since the mixed-encodings notice
    // already names the encoding.
    if (report.encodingGuessed && report.codePageLines == 0) {
        Notice notice;
        notice.kind = Notice::Kind::EncodingGuessed;
        notice.encoding = report.encoding;
        notices.push_back(notice);
    }
    if (report.dialect != Dialect::Plain) {
        Notice notice;
        notice.kind = Notice::Kind::DialectRead;
        notice.dialect = report.dialect;
        notices.push_back(notice);
    }
    // rowNotices is gone through twice, and each pass keeps its order. With SeparatorsFound,
    // FirstLineIsCard, ColumnsChosen in it, this pass takes FirstLineIsCard, and the last loop
    // adds the other two after the name's notice.
    for (const Notice& note : report.rowNotices) {
        if (note.kind == Notice::Kind::FirstLineIsCard ||
            note.kind == Notice::Kind::HeaderSkipped) {
            notices.push_back(note);
        }
    }
    if (report.nameFromFile) {
        Notice notice;
        notice.kind = Notice::Kind::NameFromFile;
        notice.text = name;
        notices.push_back(notice);
    }
    for (const Notice& note : report.rowNotices) {
        if (note.kind != Notice::Kind::FirstLineIsCard &&
            note.kind != Notice::Kind::HeaderSkipped) {
            notices.push_back(note);
        }
    }
}

// Fills the report from the decoder and the shape once a pass has ended. It has to run before
// addNotices(), which reads these fields and rowNotices. convert() calls it for a failed walk too,
// so a failed result still tells the encoding and dialect.
void describeReading(ConversionReport& report, const TextDecoder& decoder, const ListShape& shape,
                     const ConversionOptions& options) {
    // Assigns the base part alone, so that the counts the walk left in the rest of the report
    // survive.
    static_cast<CodePageFallback&>(report) = decoder.fallback();
    report.encoding = decoder.reading().name;
    report.encodingGuessed = decoder.guessed();
    report.codePageLines = decoder.codePageLines();
    report.firstCodePageLine = decoder.firstCodePageLine();
    report.dialect = shape.dialect;
    // The file's name is used only when there is no name line, no name in the options and no
    // non-empty deck of an Anki list.
    report.nameFromFile = !shape.nameLine && !options.nameGiven &&
                          !(shape.dialect == Dialect::Anki && !shape.deck.empty());
    // After a pass was started over, the line is known from the shape, because convert() clears
    // the report. A zero here must not wipe out a line that the last walk reported itself.
    if (shape.strayQuoteLine != 0) {
        report.strayQuoteLine = shape.strayQuoteLine;
    }
    // How the rows became cards, as the look decided; the walk's own notes follow.
    std::vector<Notice> notes;
    if (shape.separatorsFound) {
        Notice notice;
        notice.kind = Notice::Kind::SeparatorsFound;
        notice.separator = shape.format.cellSeparator;
        notice.rowSeparator = shape.format.lineRecords() ? "\n" : shape.format.recordSeparator;
        notes.push_back(notice);
    }
    if (shape.firstLineIsCard && options.choices.firstLine == FirstLine::Automatic) {
        Notice notice;
        notice.kind = Notice::Kind::FirstLineIsCard;
        notice.line = 1;
        notice.separator = shape.format.cellSeparator;
        notes.push_back(notice);
    }
    if (shape.columnsFound) {
        Notice notice;
        notice.kind = Notice::Kind::ColumnsChosen;
        // Columns are counted from 0 in the shape and from 1 in notices: column 0 is reported as
        // 1.
        notice.wordColumn = shape.wordColumn + 1;
        notice.translationColumn = shape.translationColumn + 1;
        notes.push_back(notice);
    }
    if (shape.records && shape.dropExtraColumns && shape.droppedCount != 0) {
        Notice notice;
        notice.kind = Notice::Kind::ColumnsDropped;
        notice.count = shape.droppedCount;
        notice.text = shape.droppedTitles;
        notes.push_back(notice);
    }
    if (shape.htmlFound) {
        Notice notice;
        notice.kind = Notice::Kind::HtmlRead;
        notes.push_back(notice);
    }
    // Inserted as one range, which keeps the order of the checks above; inserting each note at the
    // front in turn would reverse them.
    report.rowNotices.insert(report.rowNotices.begin(), notes.begin(), notes.end());
}

namespace {

// What a conversion that ran out of memory gives: a word it had to hold did not fit (ulimit -v),
// say. Whatever it had written is dropped as for any failure.
ConversionResult outOfMemory() {
    ConversionResult result;
    result.status = Status(ErrorKind::OutOfMemory);
    return result;
}

}  // namespace

namespace {

// A file's name as text: a name that is not UTF-8 (a list unpacked from an old archive holds
// its name in the code page it was made in) has each byte that is not read in the ANSI code
// page, so that the card file's name attribute is never ill-formed.
std::string nameAsText(const std::string& name) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
    std::string text;
    // Valid stretches are copied whole and every other byte is converted singly. With
    // windows-1251, the bytes 61 C0 62 give "a", then entry C0 - 80 = 40 (hex) of the table, "А",
    // then "b".
    std::size_t at = 0;
    const AnsiCodePage codePage = systemAnsiCodePage();
    while (at < name.size()) {
        bool invalid = false;
        std::uint64_t units = 0;
        // Only the returned length is used; the call needs the other two results as places to
        // write to.
        const std::size_t valid = validUtf8Prefix(bytes + at, name.size() - at, invalid, units);
        text.append(name, at, valid);
        at += valid;
        if (at == name.size()) {
            break;
        }
        char character[4];
        // A multi-byte code page has no such table, and one byte of it may be half a character, so
        // the byte becomes U+FFFD.
        const std::uint16_t high =
            codePage.highHalf != nullptr ? codePage.highHalf[bytes[at] - 0x80] : 0xFFFD;
        // appendUtf8() fills the buffer while the arguments are evaluated, before append() reads
        // it, and its result is the number of bytes to take.
        text.append(character, appendUtf8(character, bytes[at] < 0x80 ? bytes[at] : high));
        // One byte is consumed each time, so the loop ends, and UTF-8 that follows is recognised
        // again.
        ++at;
    }
    return text;
}

}  // namespace

// Takes the last part of the path and cuts four bytes from it, whatever they are:
// "lists/animals.txt" gives "animals", "abc" stays whole and ".txt" gives an empty name.
std::string listNameOf(const std::string& path) {
    std::size_t start = path.find_last_of('/');
#ifdef _WIN32
    // A backslash or a drive's colon ends the directory part too, and the later separator wins.
    // The test for npos is needed because npos is the largest value, so that no position would
    // compare greater.
    const std::size_t backslash = path.find_last_of("\\:");
    if (backslash != std::string::npos && (start == std::string::npos || backslash > start)) {
        start = backslash;
    }
#endif
    const std::string file = start == std::string::npos ? path : path.substr(start + 1);
    return nameAsText(file.size() >= 4 ? file.substr(0, file.size() - 4) : file);
}

// Each turn of the loop below is one whole pass over the text. A pass ends in a return, or starts
// over with a changed shape or encoding. The sink is only filled here: making its contents final
// is left to the caller, who does so when the status is good.
ConversionResult convert(ByteSource& source, const ConversionOptions& options,
                         ProgressObserver* progress, OutputSink& sink,
                         const std::string& listName) {
    ConversionResult result;
    // The look at the list's shape reads its start before the run does: a list that changes
    // in between would be read in a shape that is not its own.
    FileState looked;
    // Taken before planReading() looks at the source, so that the later comparison covers the
    // look. If the source can't tell its state, the comparison is skipped.
    const bool lookedKnown = options.format == ListFormat::Automatic && source.state(looked);
    ReadingPlan plan = planReading(source, options, listName);
    if (!plan.status.ok()) {
        result.status = plan.status;
        return result;
    }
    ListShape& shape = plan.shape;
    const WalkOptions& walkOptions = plan.walk;
    TextDecoder decoder(source, options.encoding, options.format == ListFormat::Automatic);
    result.status = decoder.open();
    // Compared after the decoder has opened; a change replaces whatever status open() gave.
    if (FileState now; lookedKnown && source.state(now) && now != looked) {
        result.status = Status(ErrorKind::ChangedWhileReading);
    }
    if (!result.status.ok()) {
        return result;
    }
    result.report.byteCount = decoder.size();
    if (progress != nullptr) {
        progress->maximumChanged(decoder.size());
    }
    // Declared outside the loop and handed to the walk by reference, so its value carries over
    // when a pass starts over.
    std::uint64_t reported = 0;
    for (;;) {
        // Opened anew for each pass, or the cards of an abandoned pass would stand before those of
        // the next.
        result.status = sink.open();
        if (!result.status.ok()) {
            return result;
        }
        CardDocumentBuilder builder(sink, options.order);
        result.status = walkText(decoder, source, builder, progress, reported, result.report, shape,
                                 walkOptions);
        // Can hold once at most: the flag it tests is cleared below, and the next pass goes on
        // with the quotes it finds.
        if (result.report.strayQuoteLine != 0 && shape.format.multilineQuotes &&
            result.status.ok() && builder.status().ok()) {
            // A quote no program wrote: read again with quoted cells kept to their lines.
            shape.format.multilineQuotes = false;
            // Saved in the shape before the report is cleared; describeReading() puts it back.
            shape.strayQuoteLine = result.report.strayQuoteLine;
            result.status = decoder.startOver();
            if (!result.status.ok()) {
                return result;
            }
            // Without this the abandoned pass's counts would be added to the next one's. The byte
            // count was set before the loop and has to be restored.
            result.report = ConversionReport{};
            result.report.byteCount = decoder.size();
            continue;
        }
        // Asked before the walk's status is looked at, since an error met in text read in the
        // wrong encoding says nothing about the list.
        if (decoder.restartNeeded()) {
            result.status = decoder.restartInCodePage();
            if (!result.status.ok()) {
                return result;
            }
            result.report = ConversionReport{};
            result.report.byteCount = decoder.size();
            continue;
        }
        describeReading(result.report, decoder, shape, options);
        if (!builder.status().ok()) {
            result.status = builder.status();  // the walk stopped at the sink's failure
        } else if (result.status.ok()) {
            result.status = builder.finish();
        }
        // Notices are made for a finished document only. A missing TAB in a plain list gets a
        // detail instead, which tells whether its start looks comma-separated.
        if (result.status.ok()) {
            addNotices(result.report, walkOptions.name);
        } else if (result.status.kind() == ErrorKind::MissingTab &&
                   options.format == ListFormat::Automatic && shape.dialect == Dialect::Plain &&
                   !shape.records) {
            result.status.setDetail(looksCommaSeparated(plan.head) ? "comma-separated" : "");
        }
        return result;
    }
}

std::string cardFilePath(const std::string& wordListPath) {
    // "lists/animals.txt" becomes "lists/animals.vyx". The last four bytes are dropped without a
    // look at what they are.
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
            // The writer lives inside the try block, so its destructor has run by the time the
            // handler below does.
            platform::CardFileWriter writer(cardFilePath(wordListPath));
            result = convert(file, options, progress, writer, listNameOf(wordListPath));
            if (result.status.ok()) {
                // The card file takes its place only here. The check that follows covers a failed
                // conversion and a failed commit alike.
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
    // Sent after the commit, so an observer that sees 0 knows that the card file is in place.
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
        // Opening the sink again serves as the rollback, also after running out of memory. Its
        // status is not looked at, as the result already holds the error.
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
        // The input is spooled because a conversion may read it several times, and a pipe can't be
        // rewound. The output is spooled so that nothing reaches standard output before the whole
        // conversion has succeeded.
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
            // A failed copy becomes the result's status, and the final position of 0 is then not
            // reported.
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
