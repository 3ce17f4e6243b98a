// SPDX-License-Identifier: MIT
#pragma once

// One tokenizer for every dialect: it turns decoded text into records of cells as a
// RecordFormat says, for the look that picks the dialect and for the run alike. A cell comes in
// pieces, so that one of any length is never held; each piece is a view into the tokenizer's
// buffer, followed by scan::kPadding readable bytes, valid until the next call. It counts the
// lines it passes (line ends in quoted cells included), so records know their line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/record_format.h"
#include "simd/byte_scan.h"

namespace vyx {

// Where the tokenizer's text comes from: decoded UTF-8, whole characters a call.
class TextFeed {
public:
    virtual ~TextFeed() = default;
    // Up to `capacity` bytes into `out`; 0 at the end (or on a failure the feed keeps).
    virtual std::size_t read(char* out, std::size_t capacity) = 0;
};

// Text held in memory.
class StringFeed : public TextFeed {
public:
    explicit StringFeed(std::string_view text) : text_(text) {}
    std::size_t read(char* out, std::size_t capacity) override;

private:
    std::string_view text_;
};

struct CellPiece {
    // How the piece ends its cell.
    enum class End {
        None,    // more of the cell follows
        Cell,    // at a cell separator: another cell of the record follows
        Record,  // the record's last cell (at a record separator or the end of the text)
    };
    std::string_view text;
    End end = End::None;
    bool quoted = false;           // the cell began with a quote that opened it
    std::uint64_t recordLine = 0;  // the line (from 1) on which the piece's record started
};

// A record of two cells, each plainly what it is, whole in the tokenizer's buffer: the common
// card line, taken in one step (see RecordTokenizer::simpleRecord()).
struct SimpleRecord {
    std::string_view word;
    std::string_view translation;
    bool quoted[2] = {false, false};
    std::uint64_t line = 0;
};

class RecordTokenizer {
public:
    // The buffer's size: the longest separator and a line's look (see
    // RecordFormat::multilineQuotes) fit in it many times over.
    static constexpr std::size_t kBufferSize = 256 * 1024;
    // With RecordFormat::trimBlanks, how many blanks may stand before a quote that opens a
    // cell (`dog, "собака"`).
    static constexpr std::size_t kBlanksBeforeQuote = 64;

    // `capacity`: the buffer's size, kBufferSize unless the whole text is known to be
    // shorter (a look at a list's start need not clear a quarter of a megabyte for each kind
    // of list it tries). At least kMinimumCapacity.
    RecordTokenizer(TextFeed& feed, RecordFormat format, std::size_t capacity = kBufferSize);
    static constexpr std::size_t kMinimumCapacity = 1024;

    // The next piece; false at the end of the text. A record's first piece is the first after
    // one that ended a record.
    bool next(CellPiece& piece);

    // Line ends passed so far, and decoded bytes.
    std::uint64_t line() const { return line_; }
    std::uint64_t offset() const { return offset_; }
    // At a record's start, in a format of line records and a one-byte separator: the record,
    // where it is two cells ending in a line end, whole in view, each quoted without quotes
    // inside or unquoted (blanks before a quote aside), taken; false, having taken nothing,
    // where it is anything else, which next() then reads. The views are as next()'s.
    bool simpleRecord(SimpleRecord& record);

    // A quoted cell that ran over a line end and did not end as a spreadsheet ends one (no
    // closing quote before the end, or text after it): where it began. Zero where none did.
    std::uint64_t strayQuoteLine() const { return strayQuoteLine_; }
    // Closing quotes followed by text that is no separator ("a"b): how many.
    std::uint64_t textAfterQuotes() const { return textAfterQuotes_; }
    // While on, every byte read is also appended to raw() (a name line's text as it stands).
    void keepRaw(bool on) {
        keepRaw_ = on;
        raw_.clear();
    }
    const std::string& raw() const { return raw_; }

private:
    bool fill();
    // At least `count` bytes from begin_ where the text has them; false where it has fewer.
    bool ensure(std::size_t count);
    void consume(std::size_t count);
    bool atSeparator(const std::string& separator);
    // A line end at begin_ (CR LF, CR or LF): its length, 0 where none.
    std::size_t lineEndAt();
    // With multilineQuotes off: whether the quote `quote` bytes past begin_ closes on its line
    // as a spreadsheet closes one.
    bool quoteClosesOnLine(std::size_t quote);
    bool emit(CellPiece& piece, std::size_t length, CellPiece::End end);

    TextFeed& feed_;
    RecordFormat format_;
    scan::StopSet textStops_;    // in an unquoted cell
    scan::StopSet quotedStops_;  // in a quoted one
    std::size_t capacity_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool cellStart_ = true;
    bool recordStart_ = true;
    bool inQuotes_ = false;
    bool quotedCell_ = false;
    bool finished_ = false;
    std::uint64_t quoteLine_ = 0;  // where the open quote stands
    std::uint64_t line_ = 0;
    std::uint64_t recordLine_ = 1;
    std::uint64_t offset_ = 0;
    std::uint64_t strayQuoteLine_ = 0;
    std::uint64_t textAfterQuotes_ = 0;
    bool keepRaw_ = false;
    std::string raw_;
};

}  // namespace vyx
