// SPDX-License-Identifier: MIT
#include "records/record_tokenizer.h"

#include <algorithm>
#include <cstring>

namespace vyx {

// text_ itself is the position: each call cuts what it copied off the front, so the call after the
// last byte copies nothing and returns 0, which fill() takes as the end. Only a view is held, so
// the text must outlive the feed.
std::size_t StringFeed::read(char* out, std::size_t capacity) {
    const std::size_t count = std::min(capacity, text_.size());
    std::memcpy(out, text_.data(), count);
    text_.remove_prefix(count);
    return count;
}

// The buffer is scan::kPadding longer than capacity_, and fill() writes up to capacity_ only, so a
// piece that ends at the last byte read still has readable bytes behind it.
RecordTokenizer::RecordTokenizer(TextFeed& feed, RecordFormat format, std::size_t capacity)
    : feed_(feed),
      format_(std::move(format)),
      capacity_(std::max(capacity, kMinimumCapacity)),
      buffer_(capacity_ + scan::kPadding, '\0') {
    // The separator's first byte is read without a check here and in next(), so an empty one
    // becomes a TAB.
    if (format_.cellSeparator.empty()) {
        format_.cellSeparator = "\t";
    }
    // A stop set holds single bytes, so a longer separator is entered by its first: with " - " the
    // scan halts at each blank, and next() then compares the whole text.
    textStops_.add(format_.cellSeparator[0]);
    if (!format_.lineRecords()) {
        textStops_.add(format_.recordSeparator[0]);
    }
    // Line ends are stops even where records have their own separator, since line_ must count
    // them.
    textStops_.add('\r');
    textStops_.add('\n');
    quotedStops_.add('"');
    quotedStops_.add('\r');
    quotedStops_.add('\n');
}

// Moves the unread bytes to the buffer's front and reads more behind them. Pointers and views into
// the buffer are stale afterwards, so callers keep positions relative to begin_ and take their
// pointers again. False means the end of the text or a full buffer; atEnd_ tells which.
bool RecordTokenizer::fill() {
    if (atEnd_) {
        return false;
    }
    if (begin_ != 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == capacity_) {
        return false;  // full: the caller takes what it holds first
    }
    const std::size_t count = feed_.read(buffer_.data() + end_, capacity_ - end_);
    if (count == 0) {
        atEnd_ = true;
        return false;
    }
    end_ += count;
    return true;
}

bool RecordTokenizer::ensure(std::size_t count) {
    while (end_ - begin_ < count) {
        if (!fill()) {
            return end_ - begin_ >= count;
        }
    }
    return true;
}

// Moves only the position: the bytes stay where they are until the next fill(), so a view taken
// just before remains good. Line ends among them are not counted here; the caller adds them to
// line_.
void RecordTokenizer::consume(std::size_t count) {
    if (keepRaw_) {
        raw_.append(buffer_.data() + begin_, count);
    }
    begin_ += count;
    offset_ += count;
}

bool RecordTokenizer::atSeparator(const std::string& separator) {
    return end_ - begin_ >= separator.size() &&
           std::memcmp(buffer_.data() + begin_, separator.data(), separator.size()) == 0;
}

std::size_t RecordTokenizer::lineEndAt() {
    const char c = buffer_[begin_];
    if (c == '\n') {
        return 1;
    }
    if (c != '\r') {
        return 0;
    }
    ensure(2);
    return end_ - begin_ >= 2 && buffer_[begin_ + 1] == '\n' ? 2 : 1;
}

// Looks ahead without consuming anything. In `"a""b",c` the scan halts at byte 2, skips the
// doubled pair to byte 4, halts at byte 5 and finds the separator at byte 6: true. In `"a"b` text
// follows the closing quote: false, and next() reads the opening quote as plain text.
bool RecordTokenizer::quoteClosesOnLine(std::size_t quote) {
    // What must be in view past a quote: the one that may double it, and a separator.
    const std::size_t view =
        2 + std::max(format_.cellSeparator.size(), format_.recordSeparator.size());
    std::size_t at = quote + 1;  // from begin_, past the opening quote
    for (;;) {
        const char* bytes = buffer_.data() + begin_;
        const std::size_t span = end_ - begin_;
        if (at < span) {
            at += scan::findAny(quotedStops_, bytes + at, span - at);
        }
        // Too little in view to judge the stop. The scan resumes at the same `at` after fill(),
        // which finds the same stop again, now with more behind it or with atEnd_ set.
        if ((at >= span || at + view > span) && !atEnd_) {
            if (begin_ == 0 && end_ == capacity_) {
                return false;  // a line longer than the buffer: read as written
            }
            fill();
            continue;
        }
        if (at >= span || bytes[at] != '"') {
            return false;  // the line or the text ends inside the quotes
        }
        if (at + 1 < span && bytes[at + 1] == '"') {
            at += 2;
            continue;
        }
        // The closing quote: a separator, a record's end or the text's end must follow.
        const std::size_t after = at + 1;
        if (after >= span) {
            return true;
        }
        const std::string_view rest(bytes + after, span - after);
        const auto startsWith = [&](const std::string& text) {
            return rest.substr(0, text.size()) == text;
        };
        return bytes[after] == '\r' || bytes[after] == '\n' || startsWith(format_.cellSeparator) ||
               (!format_.lineRecords() && startsWith(format_.recordSeparator));
    }
}

bool RecordTokenizer::simpleRecord(SimpleRecord& record) {
    // With keepRaw_ on, the record must go through next(), because the quick way advances begin_
    // without consume() and raw_ would miss its bytes.
    if (!recordStart_ || inQuotes_ || keepRaw_ || finished_ || !format_.lineRecords() ||
        format_.cellSeparator.size() != 1) {
        return false;
    }
    // One attempt to bring more into view, made before any pointer is taken. A record still cut
    // off after it fails the checks below and is left to next().
    if (end_ - begin_ < 256 && !atEnd_) {
        fill();
    }
    const char* bytes = buffer_.data() + begin_;
    const std::size_t span = end_ - begin_;
    const char separator = format_.cellSeparator[0];
    const bool quoting = format_.quoting == Quoting::Doubled;
    // Progress is kept in this local and reaches begin_ only once both cells have passed, so a
    // false return leaves the record unread. record.quoted may have been overwritten by then.
    std::size_t at = 0;
    std::string_view cells[2];
    for (int cell = 0; cell < 2; ++cell) {
        const std::size_t start = at;  // blanks before unquoted text are the cell's
        if (format_.trimBlanks) {
            while (at < span && bytes[at] == ' ') {
                ++at;
            }
        }
        if (at >= span) {
            return false;
        }
        std::size_t stop = 0;
        if (quoting && bytes[at] == '"') {
            const std::size_t close =
                at + 1 + scan::findAny(quotedStops_, bytes + at + 1, span - at - 1);
            // A byte must be in view after the closing quote, so a last record without a line end
            // is refused here too.
            if (close + 1 >= span || bytes[close] != '"' || bytes[close + 1] == '"') {
                return false;  // a line end or a doubled quote inside, or out of view
            }
            cells[cell] = std::string_view(bytes + at + 1, close - at - 1);
            record.quoted[cell] = true;
            stop = close + 1;
        } else {
            if (format_.trimBlanks && at != 0 && bytes[at - 1] == ' ' && bytes[at] == '"') {
                return false;
            }
            stop = at + scan::findAny(textStops_, bytes + at, span - at);
            if (stop >= span) {
                return false;
            }
            cells[cell] = std::string_view(bytes + start, stop - start);
            record.quoted[cell] = false;
        }
        const char c = bytes[stop];
        if (cell == 0) {
            if (c != separator) {
                return false;
            }
            at = stop + 1;
            continue;
        }
        // A second separator here means a third cell, and text after a closing quote is refused as
        // well.
        if (c != '\r' && c != '\n') {
            return false;
        }
        std::size_t length = 1;
        if (c == '\r') {
            if (stop + 1 >= span && !atEnd_) {
                return false;  // CR LF may be cut
            }
            length = stop + 1 < span && bytes[stop + 1] == '\n' ? 2 : 1;
        }
        at = stop + length;
    }
    record.word = cells[0];
    record.translation = cells[1];
    record.line = recordLine_;
    // For `dog`, TAB, `cat`, CR LF the stops are 3 and 7, and `at` ends at 9. recordStart_ and
    // cellStart_ were true and stay so, ready for another record.
    begin_ += at;
    offset_ += at;
    // Exactly one line end was passed, since a cell that holds one is refused above.
    ++line_;
    recordLine_ = line_ + 1;
    return true;
}

// Hands on `length` bytes from begin_ and consumes them, but not the separator behind them: the
// caller does that, and sets recordStart_ too. quotedCell_ is cleared only when the cell ends, so
// each piece of a quoted cell carries the flag.
bool RecordTokenizer::emit(CellPiece& piece, std::size_t length, CellPiece::End end) {
    piece.text = std::string_view(buffer_.data() + begin_, length);
    piece.end = end;
    piece.recordLine = recordLine_;
    piece.quoted = quotedCell_;
    consume(length);
    if (end != CellPiece::End::None) {
        cellStart_ = true;
        quotedCell_ = false;
    }
    return true;
}

// Each pass of the loop returns a piece, opens a quote, or gets more bytes and looks again. State
// between calls lives in the members, so a cell can go on over any number of calls.
bool RecordTokenizer::next(CellPiece& piece) {
    const std::string& separator = format_.cellSeparator;
    const std::string& recordSeparator = format_.recordSeparator;
    const bool lineRecords = format_.lineRecords();
    for (;;) {
        if (finished_) {
            return false;
        }
        if (begin_ == end_ && !fill()) {
            // No record is open, so a final line end yields no extra empty record. Otherwise the
            // open one is closed by an empty piece: `a`, TAB, `b` without a line end gives "a",
            // "b" and then "" with End::Record.
            if (recordStart_) {
                finished_ = true;
                return false;
            }
            if (inQuotes_) {
                strayQuoteLine_ = strayQuoteLine_ != 0 ? strayQuoteLine_ : quoteLine_;
                inQuotes_ = false;
            }
            recordStart_ = true;
            finished_ = true;
            return emit(piece, 0, CellPiece::End::Record);
        }
        if (cellStart_ && !inQuotes_) {
            // Cleared at once, so that only a cell's first byte can open a quote; later ones are
            // text.
            cellStart_ = false;
            if (format_.trimBlanks && format_.quoting == Quoting::Doubled &&
                buffer_[begin_] == ' ') {
                // `dog, "собака"`: blanks before a quote that opens the cell are no part of
                // it. Blanks before other text are the cell's (the rows decide what to trim).
                ensure(kBlanksBeforeQuote + 1);
                std::size_t blanks = 0;
                while (blanks < kBlanksBeforeQuote && begin_ + blanks < end_ &&
                       buffer_[begin_ + blanks] == ' ') {
                    ++blanks;
                }
                // The blanks are dropped only where the quote after them really opens the cell;
                // otherwise they stay for the unquoted scan.
                if (begin_ + blanks < end_ && buffer_[begin_ + blanks] == '"' &&
                    (format_.multilineQuotes || quoteClosesOnLine(blanks))) {
                    consume(blanks);
                }
            }
            if (format_.quoting == Quoting::Doubled && buffer_[begin_] == '"' &&
                (format_.multilineQuotes || quoteClosesOnLine(0))) {
                inQuotes_ = true;
                quotedCell_ = true;
                quoteLine_ = line_ + 1;
                consume(1);
                // A record is open from here, so a text that ends right after the opening quote
                // still yields its last piece.
                recordStart_ = false;
                continue;
            }
        }
        recordStart_ = false;
        const char* bytes = buffer_.data() + begin_;
        const std::size_t span = end_ - begin_;
        if (inQuotes_) {
            std::size_t at = 0;
            for (;;) {
                at += scan::findAny(quotedStops_, bytes + at, span - at);
                if (at == span) {
                    return emit(piece, span, CellPiece::End::None);
                }
                if (bytes[at] != '"') {
                    // A line end in the cell: counted, and part of it.
                    if (bytes[at] == '\r' && at + 1 == span && !atEnd_) {
                        // The bytes before `at` go out first, below; the CR then heads the next
                        // scan.
                        break;  // CR LF may be cut
                    }
                    ++line_;
                    at += bytes[at] == '\r' && at + 1 < span && bytes[at + 1] == '\n' ? 2 : 1;
                    continue;
                }
                // A quote: doubled, or the closing one with what follows it in view.
                const std::size_t view = 1 + std::max(separator.size(), recordSeparator.size());
                if (span - at < view + 1 && !atEnd_) {
                    break;
                }
                if (at + 1 < span && bytes[at + 1] == '"') {
                    // The piece keeps the first quote of the pair and the second is skipped:
                    // `a""b` comes as `a"` and then `b`.
                    emit(piece, at + 1, CellPiece::End::None);
                    consume(1);
                    return true;
                }
                // Closing: take the text before it, then see what follows.
                piece.text = std::string_view(bytes, at);
                piece.quoted = true;
                piece.recordLine = recordLine_;
                // rest is built from `bytes`, not begin_, so consuming does not shift it.
                consume(at + 1);
                inQuotes_ = false;
                const std::string_view rest(bytes + at + 1, span - at - 1);
                if (!rest.empty() && rest[0] == separator[0] &&
                    (separator.size() == 1 || rest.substr(0, separator.size()) == separator)) {
                    piece.end = CellPiece::End::Cell;
                    consume(separator.size());
                    cellStart_ = true;
                    quotedCell_ = false;
                } else if (rest.empty() || (lineRecords && (rest[0] == '\r' || rest[0] == '\n')) ||
                           (!lineRecords &&
                            rest.substr(0, recordSeparator.size()) == recordSeparator)) {
                    piece.end = CellPiece::End::Record;
                    if (rest.empty()) {
                        // The text's end: the record ends with it.
                    } else if (lineRecords) {
                        const std::size_t length =
                            rest[0] == '\r' && rest.size() > 1 && rest[1] == '\n' ? 2 : 1;
                        consume(length);
                        ++line_;
                    } else {
                        consume(recordSeparator.size());
                    }
                    cellStart_ = true;
                    quotedCell_ = false;
                    recordStart_ = true;
                    recordLine_ = line_ + 1;
                    if (rest.empty()) {
                        recordStart_ = true;
                    }
                } else {
                    // Text after the closing quote belongs to the cell as it stands; a quote
                    // that ran over lines to get here was no spreadsheet's.
                    piece.end = CellPiece::End::None;
                    ++textAfterQuotes_;
                    // quoteLine_ was line_ + 1 at the opening, so this holds once a line end has
                    // been passed inside the quotes: opened with line_ at 4 it is 5, and one line
                    // end brings line_ to 5. Only the first such quote is kept.
                    if (quoteLine_ <= line_ && strayQuoteLine_ == 0) {
                        strayQuoteLine_ = quoteLine_;
                    }
                }
                return true;
            }
            // Line ends before `at` are already in line_, so these bytes must be handed on now;
            // scanning them again would count them twice.
            if (at != 0) {
                return emit(piece, at, CellPiece::End::None);
            }
            ensure(span + 8);
            continue;
        }
        std::size_t at = 0;
        for (;;) {
            at += scan::findAny(textStops_, bytes + at, span - at);
            if (at == span) {
                return emit(piece, span, CellPiece::End::None);
            }
            const char c = bytes[at];
            const bool lineEnd = c == '\r' || c == '\n';
            if (lineEnd && lineRecords) {
                if (c == '\r' && at + 1 == span && !atEnd_) {
                    break;
                }
                const std::size_t length =
                    c == '\r' && at + 1 < span && bytes[at + 1] == '\n' ? 2 : 1;
                // Emitted before the counters move, so the piece carries its own record's line and
                // not the next one's.
                emit(piece, at, CellPiece::End::Record);
                consume(length);
                ++line_;
                recordStart_ = true;
                recordLine_ = line_ + 1;
                return true;
            }
            if (lineEnd) {
                if (c == '\r' && at + 1 == span && !atEnd_) {
                    break;
                }
                ++line_;
                at += c == '\r' && at + 1 < span && bytes[at + 1] == '\n' ? 2 : 1;
                continue;
            }
            if (separator.size() == 1 && c == separator[0]) {
                emit(piece, at, CellPiece::End::Cell);
                consume(1);
                return true;
            }
            const std::string_view rest(bytes + at, span - at);
            const std::size_t longest = std::max(separator.size(), recordSeparator.size());
            // A separator may be cut at the end of what is in view, so wait for the longest one
            // unless the text has ended.
            if (rest.size() < longest && !atEnd_) {
                break;
            }
            if (rest.substr(0, separator.size()) == separator) {
                emit(piece, at, CellPiece::End::Cell);
                consume(separator.size());
                return true;
            }
            if (!lineRecords && rest.substr(0, recordSeparator.size()) == recordSeparator) {
                emit(piece, at, CellPiece::End::Record);
                consume(recordSeparator.size());
                recordStart_ = true;
                recordLine_ = line_ + 1;
                return true;
            }
            // Only the first byte matched, so it is text. With " - ", `a b - c` halts at byte 1,
            // goes on, and splits at byte 3 into `a b` and `c`.
            ++at;
        }
        if (at != 0) {
            return emit(piece, at, CellPiece::End::None);
        }
        // The undecided byte is the first one in view. Asking for more may move the buffer, so the
        // outer loop starts over with fresh pointers.
        ensure(span + 8);
    }
}

}  // namespace vyx
