// SPDX-License-Identifier: MIT
#pragma once

// A second, plain reading of the rules by which records::RecordTokenizer splits text into
// records of cells: a byte at a time over the whole text, with nothing streamed. The tests
// and the fuzzer hold the tokenizer to it. (Lines longer than the tokenizer's buffer, which a
// quote that may not run over lines cannot see to its end, are beyond it.)

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/record_format.h"
#include "records/record_tokenizer.h"

namespace vyxtest {

// Produces the same kind of reading in two independent ways, so that a test can compare them with
// ==. modelRecords walks the whole text with one index and applies the quoting and separator rules
// directly. tokenizedRecords drives the real tokenizer through a ChunkFeed, which hands out the
// text in small portions, and joins the pieces it returns into cells and records. Both also report
// the line of the first stray quote and how many closing quotes had text after them.
struct ModelCell {
    std::string text;
    bool quoted = false;
    bool operator==(const ModelCell& other) const {
        return text == other.text && quoted == other.quoted;
    }
};

struct ModelRecord {
    // Line on which the record starts, counted from 1; a record may run over several lines.
    std::uint64_t line = 0;
    std::vector<ModelCell> cells;
    bool operator==(const ModelRecord& other) const {
        return line == other.line && cells == other.cells;
    }
};

struct ModelReading {
    std::vector<ModelRecord> records;
    // 0 means there was none, as lines count from 1.
    std::uint64_t strayQuoteLine = 0;
    std::uint64_t textAfterQuotes = 0;
    bool operator==(const ModelReading& other) const {
        return records == other.records && strayQuoteLine == other.strayQuoteLine &&
               textAfterQuotes == other.textAfterQuotes;
    }
};

// The records the rules give.
inline ModelReading modelRecords(std::string_view text, const vyx::RecordFormat& format) {
    ModelReading reading;
    const std::string& separator = format.cellSeparator;
    const std::string& rows = format.recordSeparator;
    const bool lineRecords = rows.empty();
    const bool doubled = format.quoting == vyx::Quoting::Doubled;
    // Line ends passed so far, including those inside cells, so the current line is `lines + 1`.
    std::uint64_t lines = 0;
    std::size_t at = 0;
    const std::size_t n = text.size();
    auto startsWith = [&](std::size_t from, const std::string& what) {
        // An empty separator matches nowhere; if it matched, the index would stop advancing.
        return !what.empty() && text.substr(from, what.size()) == what;
    };
    auto lineEnd = [&](std::size_t from) -> std::size_t {
        // Gives the length of the line end, or 0 for none. CR LF is one end of length 2; a lone CR
        // or LF has length 1.
        if (from >= n || (text[from] != '\r' && text[from] != '\n')) {
            return 0;
        }
        return text[from] == '\r' && from + 1 < n && text[from + 1] == '\n' ? 2 : 1;
    };
    // Whether the quote at `from` closes on its line as a spreadsheet closes one.
    auto closesOnLine = [&](std::size_t from) {
        // The first quote that is not doubled decides. With a comma as separator, "a""b",c passes
        // over the pair and finds the comma after the next quote: true. In "a"b,c the letter b
        // follows the closing quote: false.
        for (std::size_t i = from + 1; i < n; ++i) {
            if (text[i] == '\r' || text[i] == '\n') {
                return false;
            }
            if (text[i] != '"') {
                continue;
            }
            if (i + 1 < n && text[i + 1] == '"') {
                ++i;
                continue;
            }
            const std::size_t after = i + 1;
            return after >= n || lineEnd(after) != 0 || startsWith(after, separator) ||
                   (!lineRecords && startsWith(after, rows));
        }
        return false;
    };
    // A line end or record separator at the very end adds no empty record: "a" and LF give one
    // record. A cell separator there does leave a last empty cell, since its record is still open.
    while (at < n) {
        ModelRecord record;
        record.line = lines + 1;
        bool recordDone = false;
        while (!recordDone) {
            ModelCell cell;
            if (doubled) {
                std::size_t quote = at;
                // Blanks are dropped only when a quote follows within the limit; otherwise `quote`
                // goes back to `at` and they stay in the cell's text.
                if (format.trimBlanks) {
                    while (quote < n && quote - at < vyx::RecordTokenizer::kBlanksBeforeQuote &&
                           text[quote] == ' ') {
                        ++quote;
                    }
                    if (quote >= n || text[quote] != '"') {
                        quote = at;
                    }
                }
                // Where quotes may not run over lines, one that does not close properly on its
                // line opens nothing and is read below as an ordinary character.
                if (quote < n && text[quote] == '"' &&
                    (format.multilineQuotes || closesOnLine(quote))) {
                    cell.quoted = true;
                    // Remembered now because `lines` grows while the quoted text is read.
                    const std::uint64_t quoteLine = lines + 1;
                    at = quote + 1;
                    bool closed = false;
                    while (at < n) {
                        if (text[at] == '"') {
                            if (at + 1 < n && text[at + 1] == '"') {
                                cell.text += '"';
                                at += 2;
                                continue;
                            }
                            ++at;
                            closed = true;
                            break;
                        }
                        if (const std::size_t end = lineEnd(at); end != 0) {
                            ++lines;
                            // Line ends inside quotes are kept byte for byte, and separators there
                            // are plain text.
                            cell.text.append(text.substr(at, end));
                            at += end;
                            continue;
                        }
                        cell.text += text[at++];
                    }
                    // Only a multi-line quote gets here, as closesOnLine has already found the end
                    // of the others. The text is used up, so this is the last record.
                    if (!closed) {
                        if (reading.strayQuoteLine == 0) {
                            reading.strayQuoteLine = quoteLine;
                        }
                        record.cells.push_back(cell);
                        recordDone = true;
                        continue;
                    }
                    const bool atEnd = at >= n;
                    if (!atEnd && !startsWith(at, separator) &&
                        !(lineRecords ? lineEnd(at) != 0 : startsWith(at, rows))) {
                        ++reading.textAfterQuotes;
                        if (quoteLine <= lines && reading.strayQuoteLine == 0) {
                            reading.strayQuoteLine = quoteLine;
                        }
                    }
                }
            }
            // Unquoted text (or what follows a closing quote) up to the cell's end.
            for (;;) {
                // Text after a closing quote joins the same cell, which stays marked as quoted. A
                // quote met here is an ordinary character.
                if (at >= n) {
                    record.cells.push_back(cell);
                    recordDone = true;
                    break;
                }
                if (const std::size_t end = lineEnd(at); end != 0) {
                    ++lines;
                    if (lineRecords) {
                        at += end;
                        record.cells.push_back(cell);
                        recordDone = true;
                        break;
                    }
                    // With a record separator of its own, a line end is part of the cell but still
                    // counts towards line numbers.
                    cell.text.append(text.substr(at, end));
                    at += end;
                    continue;
                }
                // Ends the cell but not the record, so the outer loop reads another cell. It is
                // tested before the record separator and wins where both match.
                if (startsWith(at, separator)) {
                    at += separator.size();
                    record.cells.push_back(cell);
                    break;
                }
                if (!lineRecords && startsWith(at, rows)) {
                    at += rows.size();
                    record.cells.push_back(cell);
                    recordDone = true;
                    break;
                }
                cell.text += text[at++];
            }
        }
        reading.records.push_back(record);
    }
    return reading;
}

// The records the tokenizer gives, fed `chunk` bytes at a time.
class ChunkFeed : public vyx::TextFeed {
public:
    ChunkFeed(std::string_view text, std::size_t chunk) : text_(text), chunk_(chunk) {}
    std::size_t read(char* out, std::size_t capacity) override {
        // With a chunk of 3 and two two-byte letters, the cut at 3 would fall on a continuation
        // byte, so the loop below steps back to 2.
        std::size_t count = std::min({capacity, chunk_, text_.size()});
        // Whole characters, as the decoder hands them out.
        while (count < text_.size() && count != 0 &&
               (static_cast<unsigned char>(text_[count]) & 0xC0) == 0x80) {
            --count;
        }
        // A chunk shorter than the first character steps back to 0, which would look like the end
        // of the text; as much as fits the buffer is handed out instead.
        if (count == 0 && !text_.empty()) {
            count = std::min(text_.size(), capacity);
        }
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = text_[i];
        }
        text_.remove_prefix(count);
        return count;
    }

private:
    // What is still to be handed out; a view, so the caller's text must outlive the feed.
    std::string_view text_;
    std::size_t chunk_;
};

// `simple`: each record that RecordTokenizer::simpleRecord() takes whole is taken so, as the
// rows take them.
// `capacity`: the tokenizer's buffer (see RecordTokenizer).
inline ModelReading tokenizedRecords(std::string_view text, const vyx::RecordFormat& format,
                                     std::size_t chunk, bool simple = false,
                                     std::size_t capacity = vyx::RecordTokenizer::kBufferSize) {
    ChunkFeed feed(text, chunk);
    vyx::RecordTokenizer tokenizer(feed, format, capacity);
    ModelReading reading;
    vyx::CellPiece piece;
    // True between the first piece of a record and the piece that ends it.
    bool open = false;
    ModelCell cell;
    vyx::SimpleRecord record;
    for (;;) {
        // Asked only between records, because next() may have handed out part of one. When it
        // declines, next() reads on from there.
        if (simple && !open && tokenizer.simpleRecord(record)) {
            ModelRecord taken;
            taken.line = record.line;
            taken.cells.push_back({std::string(record.word), record.quoted[0]});
            taken.cells.push_back({std::string(record.translation), record.quoted[1]});
            reading.records.push_back(taken);
            continue;
        }
        if (!tokenizer.next(piece)) {
            break;
        }
        if (!open) {
            reading.records.push_back(ModelRecord());
            reading.records.back().line = piece.recordLine;
            open = true;
        }
        // A cell may come in several pieces, so the text is collected until one carries an end.
        cell.text.append(piece.text);
        cell.quoted = piece.quoted;
        if (piece.end != vyx::CellPiece::End::None) {
            reading.records.back().cells.push_back(cell);
            cell = ModelCell();
            // The end of a cell alone keeps the record open for the next piece.
            open = piece.end != vyx::CellPiece::End::Record;
        }
    }
    // Read after the loop, when the tokenizer has gone through the whole text.
    reading.strayQuoteLine = tokenizer.strayQuoteLine();
    reading.textAfterQuotes = tokenizer.textAfterQuotes();
    return reading;
}

}  // namespace vyxtest
