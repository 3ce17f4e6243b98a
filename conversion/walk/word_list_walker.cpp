// SPDX-License-Identifier: MIT
#include "walk/word_list_walker.h"

#include <algorithm>
#include <cstring>

#include "decode/line_count.h"
#include "rows/card_rows.h"
#include "simd/byte_scan.h"

namespace vyx {

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;  // decoded text; the padding comes on top
// Below this much unread text the buffer is topped up before a card line is read.
constexpr std::size_t kCardWindow = 16 * 1024;

std::size_t findLineEnd(const char* bytes, std::size_t size) {
    return scan::find(scan::Target::LineEnd, bytes, size);
}

// The first TAB, CR or LF, or `size`.
std::size_t findDelimiter(const char* bytes, std::size_t size) {
    return scan::find(scan::Target::Delimiter, bytes, size);
}

std::size_t findTab(const char* bytes, std::size_t size) {
    const void* tab = std::memchr(bytes, '\t', size);
    return tab == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(tab) - bytes);
}

std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0xC0) {
        return 1;
    }
    if (lead < 0xE0) {
        return 2;
    }
    return lead < 0xF0 ? 3 : 4;
}

// Blanks for the rule on trailing text: every character with the Unicode property White_Space
// and every control character (category Cc).
bool isBlankOrControl(std::uint32_t c) {
    return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Where the first character that is neither a blank nor a control character starts, or
// `text.size()` when there is none. The text is valid UTF-8.
std::size_t firstVisible(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = std::min(sequenceLength(bytes[i]), text.size() - i);
        std::uint32_t c = length == 1 ? bytes[i] : bytes[i] & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            c = (c << 6) | (bytes[i + k] & 0x3F);
        }
        if (!isBlankOrControl(c)) {
            return i;
        }
        i += length;
    }
    return i;
}

// The blanks and control characters of one byte, which a run of padding may be made of.
bool isAsciiBlankOrControl(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value <= 0x20 || value == 0x7F;
}

// How many of the `size` bytes at `bytes` are `byte`, from the first on.
std::size_t runOf(const char* bytes, std::size_t size, char byte) {
    std::uint64_t pattern;
    std::memset(&pattern, byte, sizeof pattern);
    std::size_t i = 0;
    // A word at a time: padding runs to gigabytes.
    for (; i + sizeof pattern <= size; i += sizeof pattern) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        if (word != pattern) {
            break;
        }
    }
    while (i < size && bytes[i] == byte) {
        ++i;
    }
    return i;
}

// How many lines a text's line ends end.
std::uint64_t countLineEnds(std::string_view text) {
    LineCounter counter;
    counter.add(text.data(), text.size());
    return counter.line() - 1;
}

// TABs held back from a streamed field are handed on in runs of kTabRunLength, the padding
// after them NULs.
constexpr std::size_t kTabRunLength = 32;
constexpr char kTabRun[] =
    "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"
    "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0";
static_assert(sizeof kTabRun > kTabRunLength + scan::kPadding, "the run's padding");

// A view of a field gathered across refills, followed by the padding that the texts handed to
// the handler carry (see byte_scan.h).
std::string_view padded(std::string& field) {
    const std::size_t size = field.size();
    field.append(scan::kPadding, '\0');
    return std::string_view(field.data(), size);
}

}  // namespace

WordListWalker::WordListWalker(TextDecoder& decoder, WordListHandler& handler,
                               ProgressObserver* progress, std::uint64_t& reported,
                               const WalkOptions& options)
    : decoder_(decoder),
      handler_(handler),
      stream_(handler.fieldStream()),
      progress_(progress),
      reported_(reported),
      options_(options),
      buffer_(kBufferSize + scan::kPadding) {}

bool WordListWalker::fill() {
    if (atEnd_) {
        return false;
    }
    if (begin_ != 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    const std::size_t count = decoder_.decode(buffer_.data() + end_, kBufferSize - end_);
    if (count == 0) {
        atEnd_ = true;
        return false;
    }
    end_ += count;
    return true;
}

void WordListWalker::ensure(std::size_t count) {
    while (end_ - begin_ < count && fill()) {
    }
}

void WordListWalker::consume(std::size_t count) {
    offset_ += count;
    begin_ += count;
}

void WordListWalker::consumeLineEnd() {
    // CR LF, a lone CR and a lone LF each end a line; after a CR only an LF is passed over.
    const bool carriageReturn = buffer_[begin_] == '\r';
    consume(1);
    ++line_;
    if (carriageReturn) {
        ensure(1);
        if (begin_ != end_ && buffer_[begin_] == '\n') {
            consume(1);
        }
    }
}

bool WordListWalker::moreThanOneUnitRemains() {
    // Five bytes hold at least two characters; fewer can be a single one of one unit.
    ensure(5);
    const std::size_t available = end_ - begin_;
    if (available == 0) {
        return false;
    }
    const std::size_t length = sequenceLength(static_cast<unsigned char>(buffer_[begin_]));
    return !(available == length && length < 4);
}

bool WordListWalker::skipBlankLine() {
    std::size_t spaces = 0;
    for (;;) {
        ensure(spaces + 2);
        if (begin_ + spaces >= end_) {
            return false;  // the end of the text: the walk lets trailing blanks go anyway
        }
        const char c = buffer_[begin_ + spaces];
        // A spreadsheet's empty row is its TABs alone.
        if (c == ' ' || c == '\t') {
            if (++spaces > kCardWindow) {
                return false;
            }
            continue;
        }
        if (c != '\r' && c != '\n') {
            return false;
        }
        consume(spaces);
        consumeLineEnd();
        return true;
    }
}

bool WordListWalker::takeField(std::string& field, Delimiter delimiter) {
    for (;;) {
        if (begin_ == end_ && !fill()) {
            return false;
        }
        const char* bytes = buffer_.data() + begin_;
        const std::size_t size = end_ - begin_;
        const std::size_t length =
            delimiter == Delimiter::Tab ? findTab(bytes, size) : findLineEnd(bytes, size);
        if (field.size() + length > kMaxFieldBytes) {
            tooLong_ = true;
            return false;
        }
        field.append(bytes, length);
        consume(length);
        if (length < size) {
            return true;
        }
    }
}

bool WordListWalker::reportProgress() {
    if (progress_ == nullptr) {
        return true;
    }
    const std::uint64_t position = decoder_.rawPosition(offset_) + 1;
    if (position > reported_) {
        reported_ = position;
        progress_->positionChanged(position);
    }
    return !progress_->cancelRequested();
}

bool WordListWalker::streamField(void (FieldStream::*piece)(std::string_view)) {
    // TABs that may end the field: handed on only once text follows them, as a tidy walk
    // drops a spreadsheet's empty cells at the end of a line.
    std::uint64_t heldTabs = 0;
    std::size_t sinceReport = 0;
    for (;;) {
        if (begin_ == end_ && !fill()) {
            return false;
        }
        const char* bytes = buffer_.data() + begin_;
        const std::size_t size = end_ - begin_;
        const std::size_t length = findLineEnd(bytes, size);
        if (length != 0 && piece != nullptr) {
            std::size_t text = length;
            if (options_.tidy) {
                while (text != 0 && bytes[text - 1] == '\t') {
                    --text;
                }
                while (text != 0 && heldTabs != 0) {
                    const auto run =
                        static_cast<std::size_t>(std::min<std::uint64_t>(heldTabs, kTabRunLength));
                    (stream_->*piece)(std::string_view(kTabRun, run));
                    heldTabs -= run;
                }
                heldTabs += length - text;
            }
            if (text != 0) {
                // The buffer holds whole characters, and its padding follows the piece.
                (stream_->*piece)(std::string_view(bytes, text));
            }
        }
        consume(length);
        if (length < size) {
            return true;
        }
        if (handler_.failed()) {
            return false;
        }
        // A field longer than the buffer: the user sees the run move on with each buffer's
        // worth of it, and may stop it there.
        sinceReport += length;
        if (sinceReport >= kBufferSize) {
            sinceReport = 0;
            if (!reportProgress()) {
                cancelled_ = true;
                return false;
            }
        }
    }
}

WordListWalker::WordEnd WordListWalker::takeWord(std::uint64_t start) {
    word_.clear();
    visible_ = kNowhere;
    visibleLine_ = 0;
    char runByte = 0;
    std::uint64_t run = 0;  // leading bytes equal to runByte: counted, not held
    bool held = true;       // false past kMaxFieldBytes
    for (;;) {
        if (begin_ == end_ && !fill()) {
            if (held) {
                const std::size_t visible = firstVisible(word_);
                visible_ = visible < word_.size() ? start + visible : kNowhere;
                visibleLine_ = line_ + countLineEnds(std::string_view(word_).substr(0, visible));
            }
            return WordEnd::TextEnd;
        }
        const char* bytes = buffer_.data() + begin_;
        const std::size_t size = end_ - begin_;
        const std::size_t length = findTab(bytes, size);
        std::size_t i = 0;
        if (held && word_.empty() && length != 0 && (run != 0 || isAsciiBlankOrControl(bytes[0]))) {
            if (run == 0) {
                runByte = bytes[0];
            }
            i = runOf(bytes, length, runByte);
            run += i;
        }
        if (i < length) {
            const std::string_view rest(bytes + i, length - i);
            if (held && run + word_.size() + rest.size() > kMaxFieldBytes) {
                // Too long to hold: too long a word should a TAB come; until then only where
                // the first visible character stands matters.
                const std::size_t visible = firstVisible(word_);
                if (visible < word_.size()) {
                    visible_ = start + run + visible;
                }
                word_.clear();
                word_.shrink_to_fit();
                held = false;
            }
            if (held) {
                if (run != 0) {
                    word_.assign(run, runByte);
                    run = 0;
                }
                word_.append(rest);
            } else if (visible_ == kNowhere) {
                const std::size_t visible = firstVisible(rest);
                if (visible < rest.size()) {
                    visible_ = offset_ + i + visible;
                }
            }
        }
        consume(length);
        if (length < size) {
            if (!held || run > kMaxFieldBytes) {
                return WordEnd::TooLong;
            }
            if (run != 0) {
                word_.assign(run, runByte);
            }
            return WordEnd::Tab;
        }
    }
}

WalkResult WordListWalker::walk() {
    WalkResult result;
    auto stopped = [&](WalkResult::Kind kind, std::uint64_t offset, std::uint64_t line = 0) {
        result.kind = decoder_.status().ok() ? kind : WalkResult::Kind::Failed;
        result.offset = offset;
        result.line = line;
        return result;
    };

    const bool nameGiven = options_.nameGiven || options_.firstLineIsCard;
    if (stream_ != nullptr) {
        if (!options_.firstLineIsCard) {
            // A name line the given name stands in for is passed over, not held.
            if (streamField(nameGiven ? nullptr : &FieldStream::namePiece)) {
                consumeLineEnd();
            } else if (cancelled_) {
                return stopped(WalkResult::Kind::Cancelled, 0);
            }
            if (!decoder_.status().ok()) {
                return stopped(WalkResult::Kind::Failed, 0);
            }
        }
        if (nameGiven && !options_.name.empty()) {
            name_ = options_.name;
            stream_->namePiece(padded(name_));
        }
        stream_->nameEnd();
    } else {
        if (!options_.firstLineIsCard) {
            if (takeField(name_, Delimiter::LineEnd)) {
                consumeLineEnd();
            } else if (tooLong_) {
                return stopped(WalkResult::Kind::LineTooLong, 0, 1);
            }
            if (!decoder_.status().ok()) {
                return stopped(WalkResult::Kind::Failed, 0);
            }
            if (options_.tidy) {
                // A spreadsheet's empty cells after the name.
                while (!name_.empty() && name_.back() == '\t') {
                    name_.pop_back();
                }
            }
        }
        if (nameGiven) {
            name_ = options_.name;
        }
        handler_.nameRead(padded(name_));
    }
    if (handler_.failed()) {
        return stopped(WalkResult::Kind::HandlerFailed, 0);
    }

    while (moreThanOneUnitRemains()) {
        if (options_.tidy) {
            const std::uint64_t blankStart = offset_;
            const std::uint64_t blankLine = line_;
            if (skipBlankLine()) {
                if (result.blankLines == 0) {
                    result.firstBlankLine = blankStart;
                    result.firstBlankLineLine = blankLine;
                }
                ++result.blankLines;
                continue;
            }
        }
        const std::uint64_t lineStart = offset_;
        const std::uint64_t startLine = line_;
        std::string_view word;
        std::string_view translation;
        bool lineEndFollows = false;
        bool streamed = false;  // the translation went to stream_ in pieces

        // Most card lines lie whole in the buffer once it holds a little more than a line:
        // their fields are handed on where they stand, without a copy.
        if (end_ - begin_ < kCardWindow) {
            fill();
        }
        const char* bytes = buffer_.data() + begin_;
        const std::size_t size = end_ - begin_;
        scan::CardLine line;
        if (!scan::findCardLine(bytes, size, line)) {
            // A longer line, or one that is not a card line.
            line.tab = findDelimiter(bytes, size);
            line.lineEnd =
                line.tab < size && bytes[line.tab] == '\t'
                    ? line.tab + 1 + findLineEnd(bytes + line.tab + 1, size - line.tab - 1)
                    : size;
            line.plain = false;
        }
        const std::size_t tab = line.tab;
        const std::size_t lineEnd = line.lineEnd;
        if (lineEnd < size) {
            word = std::string_view(bytes, tab);
            translation = std::string_view(bytes + tab + 1, lineEnd - tab - 1);
            consume(lineEnd);
            lineEndFollows = true;
        } else {
            const WordEnd wordEnd = takeWord(lineStart);
            if (wordEnd == WordEnd::TooLong) {
                return stopped(WalkResult::Kind::LineTooLong, lineStart, startLine);
            }
            if (wordEnd == WordEnd::TextEnd) {
                // The rest of the text holds no TAB: blank lines, a final Ctrl-Z or padding
                // are let go; anything else is a line the user has to fix.
                if (visible_ == kNowhere) {
                    break;
                }
                return stopped(WalkResult::Kind::MissingTab, visible_, visibleLine_);
            }
            consume(1);  // the TAB
            // Lines without a TAB ran on into this word.
            if (const std::uint64_t lines = countLineEnds(word_); lines != 0) {
                if (result.linesWithoutTab == 0) {
                    result.firstLineWithoutTab = lineStart;
                    result.firstLineWithoutTabLine = startLine;
                }
                result.linesWithoutTab += lines;
                line_ += lines;
            }
            if (stream_ != nullptr) {
                stream_->cardStart(padded(word_));
                lineEndFollows = streamField(&FieldStream::translationPiece);
                if (cancelled_) {
                    return stopped(WalkResult::Kind::Cancelled, 0);
                }
                streamed = true;
            } else {
                translation_.clear();
                lineEndFollows = takeField(translation_, Delimiter::LineEnd);
                if (tooLong_) {
                    return stopped(WalkResult::Kind::LineTooLong, lineStart, startLine);
                }
                word = padded(word_);
                translation = padded(translation_);
            }
        }
        if (!decoder_.status().ok()) {
            break;
        }
        if (options_.tidy && !streamed) {
            // A spreadsheet's empty cells at the end of the line.
            while (!translation.empty() && translation.back() == '\t') {
                translation.remove_suffix(1);
            }
        }
        if (streamed) {
            stream_->cardEnd();
        } else if (line.plain) {
            handler_.plainCardRead(word, translation);
        } else {
            handler_.cardRead(word, translation);
        }
        ++result.cardCount;
        // Only now: passing over CR LF may refill the buffer under the fields.
        if (lineEndFollows) {
            consumeLineEnd();
        }
        if (handler_.failed()) {
            return stopped(WalkResult::Kind::HandlerFailed, 0);
        }
        if (!reportProgress()) {
            return stopped(WalkResult::Kind::Cancelled, 0);
        }
    }
    return stopped(WalkResult::Kind::Finished, 0);
}

namespace {

// The line on which the decoded byte at `offset` stands, decoding the text again from its start
// as `reading` tells.
Status lineOfOffset(ByteSource& source, const Reading& reading, std::uint64_t offset,
                    std::uint64_t& line) {
    TextDecoder decoder(source, reading);
    std::vector<char> buffer(kBufferSize);
    LineCounter counter;
    while (counter.taken() < offset) {
        const std::size_t count = decoder.decode(buffer.data(), buffer.size());
        if (count == 0) {
            break;
        }
        counter.add(buffer.data(), static_cast<std::size_t>(
                                       std::min<std::uint64_t>(count, offset - counter.taken())));
    }
    line = counter.line();
    return decoder.status().kind() == ErrorKind::ChangedWhileReading ? Status{} : decoder.status();
}

}  // namespace

Status walkText(TextDecoder& decoder, ByteSource& source, WordListHandler& handler,
                ProgressObserver* progress, std::uint64_t& reported, ConversionReport& report,
                const ListShape& shape, const WalkOptions& options) {
    if (shape.records) {
        return readRows(decoder, handler, progress, reported, report, shape, options);
    }
    WalkResult result;
    {
        WordListWalker walker(decoder, handler, progress, reported, options);
        result = walker.walk();
    }
    if (decoder.restartNeeded()) {
        return {};
    }
    report.cardCount = result.cardCount;
    switch (result.kind) {
        case WalkResult::Kind::Finished: {
            report.linesWithoutTab = result.linesWithoutTab;
            report.blankLinesSkipped = result.blankLines;
            report.firstLineWithoutTab = result.firstLineWithoutTabLine;
            report.firstBlankLineSkipped = result.firstBlankLineLine;
            Status located;
            if (result.linesWithoutTab != 0 && report.firstLineWithoutTab == 0) {
                located = lineOfOffset(source, decoder.reading(), result.firstLineWithoutTab,
                                       report.firstLineWithoutTab);
            }
            if (located.ok() && result.blankLines != 0 && report.firstBlankLineSkipped == 0) {
                located = lineOfOffset(source, decoder.reading(), result.firstBlankLine,
                                       report.firstBlankLineSkipped);
            }
            return located;
        }
        case WalkResult::Kind::Cancelled:
            return Status::cancellation();
        case WalkResult::Kind::HandlerFailed:
            return {};  // the handler knows why
        case WalkResult::Kind::Failed:
            return decoder.status();
        case WalkResult::Kind::MissingTab:
        case WalkResult::Kind::LineTooLong:
            break;
    }
    std::uint64_t line = result.line;
    if (line == 0) {
        const Status located = lineOfOffset(source, decoder.reading(), result.offset, line);
        if (!located.ok()) {
            return located;
        }
    }
    if (result.kind == WalkResult::Kind::MissingTab) {
        return Status::atLine(ErrorKind::MissingTab, line);
    }
    return Status::atLine(ErrorKind::LineTooLong, line)
        .setDetail(std::to_string(WordListWalker::kMaxFieldBytes >> 20));
}

}  // namespace vyx
