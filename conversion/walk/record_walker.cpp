// SPDX-License-Identifier: MIT
#include "walk/record_walker.h"

#include <algorithm>
#include <cstring>

#include "simd/byte_scan.h"
#include "walk/html_text.h"

namespace vyx {

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;

// An empty cell counts as blank too, as nothing is found in it. CR and LF are not in the set, so a
// quoted cell holding just a line break is not blank.
bool blank(const std::string& cell) {
    return cell.find_first_not_of(" \t\f\v") == std::string::npos;
}

std::string_view padded(std::string& text) {
    const std::size_t size = text.size();
    text.append(scan::kPadding, '\0');
    return std::string_view(text.data(), size);
}

}  // namespace

// The decoder, handler, shape, options and `reported` are held by reference and must outlive the
// walker. Offsets and end flags are not reset, so a walker serves one walk.
RecordWalker::RecordWalker(TextDecoder& decoder, WordListHandler& handler,
                           ProgressObserver* progress, std::uint64_t& reported,
                           const ListShape& shape, const WalkOptions& options)
    : decoder_(decoder),
      handler_(handler),
      progress_(progress),
      reported_(reported),
      shape_(shape),
      options_(options),
      buffer_(kBufferSize) {}

// Callers come here with nothing unread, so the move just resets both ends to 0 and frees the
// whole buffer. A count of 0 means the end of the text or a decoder failure alike; walk() tells
// them apart by the decoder's status.
bool RecordWalker::fill() {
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

// Reads a byte at a time, so a record may cross refills. `start` is set before the first byte is
// taken and still tells where the record began when a cell grows too long.
bool RecordWalker::nextRecord(std::vector<std::string>& cells, std::uint64_t& start) {
    cells.clear();
    if (begin_ == end_ && !fill()) {
        return false;
    }
    start = offset_;
    const char separator = shape_.separator;
    const bool trimmed = shape_.dialect == Dialect::Comma || shape_.dialect == Dialect::Semicolon;
    std::string cell;
    bool cellStart = true;
    bool inQuotes = false;
    for (;;) {
        if (begin_ == end_ && !fill()) {
            cells.push_back(std::move(cell));
            return true;  // the last record, without a line end
        }
        const char c = buffer_[begin_];
        ++begin_;
        ++offset_;
        if (keepRaw_) {
            raw_ += c;
        }
        if (inQuotes) {
            if (c == '"') {
                // The byte after a quote decides whether it closes the cell or is half of a
                // doubled one, and that byte may lie in the next buffer. Thus "a ""b""" gives a
                // "b".
                if (begin_ == end_) {
                    fill();
                }
                if (begin_ < end_ && buffer_[begin_] == '"') {
                    cell += '"';
                    // The first quote of the pair is already in `raw_`; the second is taken here,
                    // past the top of the loop, and has to be added by hand.
                    raw_ += keepRaw_ ? "\"" : "";
                    ++begin_;
                    ++offset_;
                } else {
                    inQuotes = false;
                }
            } else {
                // Separators and line breaks land here as plain text, which is how one record can
                // span several lines.
                cell += c;
            }
        } else if (c == ' ' && cellStart && trimmed) {
            // "dog, собака": the blanks after a comma are no part of the cell.
        } else if (c == '"' && cellStart && shape_.quoted) {
            inQuotes = true;
            cellStart = false;
        } else if (c == separator) {
            cells.push_back(std::move(cell));
            cell.clear();
            cellStart = true;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r') {
                if (begin_ == end_) {
                    fill();
                }
                if (begin_ < end_ && buffer_[begin_] == '\n') {
                    ++begin_;
                    ++offset_;
                }
            }
            cells.push_back(std::move(cell));
            return true;
        } else {
            // Text after a closing quote belongs to the cell as it stands.
            cell += c;
            cellStart = false;
        }
        // Checked as the cell grows, so an unclosed quote cannot gather the rest of a huge text in
        // memory.
        if (cell.size() > WordListWalker::kMaxFieldBytes) {
            tooLong_ = true;
            return false;
        }
    }
}

void RecordWalker::cardRead(std::string& word, std::string& translation) {
    handler_.cardRead(padded(word), padded(translation));
}

WalkResult RecordWalker::walk() {
    WalkResult result;
    auto stopped = [&](WalkResult::Kind kind, std::uint64_t offset) {
        // A decoder failure looks like the end of the text to the loop, so it overrides whatever
        // kind the walk stopped with.
        result.kind = decoder_.status().ok() ? kind : WalkResult::Kind::Failed;
        result.offset = offset;
        return result;
    };
    std::vector<std::string> cells;
    std::uint64_t start = 0;
    std::size_t record = 0;
    bool named = false;
    std::string runOn;  // text of lines without a separator, running into the next word
    std::uint64_t runOnStart = 0;
    // A name given in the options wins, then Anki's deck, then the name line's own text; a list
    // without a name line falls back on `options_.name`.
    auto name = [&](std::string text) {
        if (options_.nameGiven || !shape_.nameLine) {
            text = options_.name;
        }
        if (shape_.dialect == Dialect::Anki && !shape_.deck.empty() && !options_.nameGiven) {
            text = shape_.deck;
        }
        handler_.nameRead(padded(text));
        named = true;
    };
    keepRaw_ = shape_.nameLine;
    while (nextRecord(cells, start)) {
        ++record;
        if (record <= shape_.headerLines) {
            continue;
        }
        // Anki's columns that are not sides go; then the empty cells at the end.
        for (auto column = shape_.droppedColumns.rbegin(); column != shape_.droppedColumns.rend();
             ++column) {
            if (*column < cells.size()) {
                cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(*column));
            }
        }
        if (shape_.dialect == Dialect::Comma || shape_.dialect == Dialect::Semicolon) {
            for (std::string& cell : cells) {
                // For a cell of spaces alone the search gives npos, and npos + 1 is 0, so the
                // whole cell is erased.
                cell.erase(cell.find_last_not_of(' ') + 1);
            }
        }
        if (shape_.html) {
            for (std::string& cell : cells) {
                cell = htmlToText(cell);
            }
        }
        // Runs after trimming and HTML conversion, since either can leave a cell empty. A row
        // dog,собака,, comes down to two cells, while dog, comes down to one and counts as a line
        // without a separator.
        while (!cells.empty() && cells.back().empty()) {
            cells.pop_back();
        }
        if (!named) {
            if (shape_.nameLine) {
                // A name of more than one cell ("Words, vol 1") is the line as it stands.
                std::string text = cells.empty() ? std::string() : cells.front();
                if (cells.size() > 1) {
                    text = raw_;
                    text.erase(text.find_last_not_of(std::string("\r\n ") + shape_.separator) + 1);
                }
                keepRaw_ = false;
                name(text);
                continue;
            }
            // Without a name line the handler still gets a name before any card, and this same
            // record goes on to be read as one.
            name(std::string());
        }
        // Also true when no cells are left, so `cells.front()` below has a cell to read.
        if (std::all_of(cells.begin(), cells.end(), blank)) {
            if (result.blankLines == 0) {
                result.firstBlankLine = start;
            }
            ++result.blankLines;
            continue;
        }
        if (cells.size() < 2) {
            // No separator: as in the plain format, the line runs on into the next word.
            if (runOn.empty()) {
                runOnStart = start;
            }
            if (result.linesWithoutTab == 0) {
                result.firstLineWithoutTab = start;
            }
            ++result.linesWithoutTab;
            runOn += cells.front();
            runOn += '\n';
            continue;
        }
        // A line "big" followed by the row dog, собака gives the word "big\ndog": each line run on
        // keeps its line break.
        std::string word = runOn + cells[0];
        runOn.clear();
        std::string translation = cells[1];
        // Puts back the separators of a translation nobody quoted: dog,hound,mutt gives
        // "hound,mutt". Anki's cells past the second are left out.
        if (shape_.dialect != Dialect::Anki) {
            for (std::size_t i = 2; i < cells.size(); ++i) {
                translation += shape_.separator;
                translation += cells[i];
            }
        }
        cardRead(word, translation);
        ++result.cardCount;
        if (handler_.failed()) {
            return stopped(WalkResult::Kind::HandlerFailed, 0);
        }
        if (progress_ != nullptr) {
            const std::uint64_t position = decoder_.rawPosition(offset_) + 1;
            // `reported_` belongs to the caller and only rises, so the observer never sees the
            // position go back.
            if (position > reported_) {
                reported_ = position;
                progress_->positionChanged(position);
            }
            if (progress_->cancelRequested()) {
                return stopped(WalkResult::Kind::Cancelled, 0);
            }
        }
    }
    // The record that grew too long was never returned, but `start` already holds its beginning.
    if (tooLong_) {
        return stopped(WalkResult::Kind::LineTooLong, start);
    }
    if (!named) {
        name(std::string());
    }
    if (!runOn.empty()) {
        // Lines without a separator at the end: nothing to run into.
        --result.linesWithoutTab;
        if (result.linesWithoutTab == 0) {
            result.firstLineWithoutTab = 0;
        }
        return stopped(WalkResult::Kind::MissingTab, runOnStart);
    }
    return stopped(WalkResult::Kind::Finished, 0);
}

}  // namespace vyx
