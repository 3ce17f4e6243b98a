// SPDX-License-Identifier: MIT
#include "rows/card_rows.h"

#include <algorithm>
#include <string>

#include "records/cell_text.h"
#include "records/record_tokenizer.h"
#include "simd/byte_scan.h"
#include "walk/html_text.h"

namespace vyx {

namespace {

// A translation longer than this is handed on in pieces, where the handler takes them.
constexpr std::size_t kStreamAfter = 64 * 1024;
// Column titles are shown in a note up to this length.
constexpr std::size_t kTitleLength = 200;

class DecoderFeed : public TextFeed {
public:
    explicit DecoderFeed(TextDecoder& decoder) : decoder_(decoder) {}
    std::size_t read(char* out, std::size_t capacity) override {
        return decoder_.decode(out, capacity);
    }

private:
    TextDecoder& decoder_;
};

std::string_view padded(std::string& text) {
    const std::size_t size = text.size();
    text.append(scan::kPadding, '\0');
    return std::string_view(text.data(), size);
}

void trimBlanks(std::string& text, std::size_t from) {
    if (text.size() == from || (text[from] != ' ' && text.back() != ' ')) {
        return;
    }
    std::size_t first = from;
    while (first < text.size() && text[first] == ' ') {
        ++first;
    }
    text.erase(from, first - from);
    std::size_t last = text.size();
    while (last > from && text[last - 1] == ' ') {
        --last;
    }
    text.resize(last);
}

// A field a row holds. A run of one byte that shows nothing (NUL padding, say) is counted
// rather than held until something else follows it, so that padding of any length after the
// last card costs no memory.
class HeldField {
public:
    void clear() {
        text_.clear();
        runByte_ = 0;
        runCount_ = 0;
    }
    // False where the field outgrew `limit`.
    bool append(std::string_view piece, std::size_t limit) {
        if (text_.empty() && !piece.empty()) {
            const auto c = static_cast<unsigned char>(piece[0]);
            if ((c < 0x20 || c == ' ') && (runCount_ == 0 || c == runByte_) &&
                piece.find_first_not_of(piece[0]) == std::string_view::npos) {
                runByte_ = c;
                runCount_ += piece.size();
                return true;
            }
            if (runCount_ != 0) {
                if (runCount_ > limit) {
                    return false;
                }
                text_.assign(runCount_, static_cast<char>(runByte_));
                runCount_ = 0;
            }
        }
        text_ += piece;
        return text_.size() <= limit;
    }
    // Only a counted run: nothing to show.
    bool onlyRun() const { return text_.empty(); }
    std::string& text() { return text_; }
    std::uint64_t size() const { return text_.size() + runCount_; }

private:
    std::string text_;
    unsigned char runByte_ = 0;
    std::uint64_t runCount_ = 0;
};

class RowReader {
public:
    RowReader(TextDecoder& decoder, WordListHandler& handler, ProgressObserver* progress,
              std::uint64_t& reported, ConversionReport& report, const ListShape& shape,
              const WalkOptions& options)
        : decoder_(decoder),
          feed_(decoder),
          tokenizer_(feed_, shape.format),
          handler_(handler),
          stream_(shape.html || shape.wordColumn > shape.translationColumn ? nullptr
                                                                           : handler.fieldStream()),
          progress_(progress),
          reported_(reported),
          report_(report),
          shape_(shape),
          options_(options) {}

    Status read();

private:
    enum class Role { Name, Header, Skip, Card };
    enum class Stop { None, TooLong, Cancelled, HandlerFailed, StrayQuote };

    Role roleOf(std::uint64_t record) const;
    void startRecord(Role role, std::uint64_t line);
    void takePiece(const CellPiece& piece);
    void endCell(const CellPiece& piece);
    void endRecord();
    void endNameRecord();
    void endCardRecord();
    void nameIfUnnamed();
    void blankRow();
    // Counts a card about to be handed on, and the empty rows before it.
    void cardFollows(bool emptySide, bool joined);
    void simpleCard(const SimpleRecord& record);
    void translationText(std::string_view text);
    void startStream();
    void flushBlanks();
    bool reportProgress();
    Status stopped(Status status);

    TextDecoder& decoder_;
    DecoderFeed feed_;
    RecordTokenizer tokenizer_;
    WordListHandler& handler_;
    FieldStream* stream_;
    ProgressObserver* progress_;
    std::uint64_t& reported_;
    ConversionReport& report_;
    const ListShape& shape_;
    const WalkOptions& options_;

    Stop stop_ = Stop::None;
    std::uint64_t stopLine_ = 0;
    bool named_ = false;
    // The record being read.
    Role role_ = Role::Card;
    std::uint64_t recordLine_ = 1;
    std::size_t cell_ = 0;    // its cell being read, from 0
    bool cellBegun_ = false;  // a piece of it was taken (blanks at its start are dropped)
    bool cellVisible_ = false;
    bool recordVisible_ = false;  // some cell shows text
    bool sidesVisible_ = false;   // the word or the translation does
    std::size_t cellStartInTranslation_ = 0;
    HeldField word_;
    HeldField first_;  // the first cell, where it is not the word: a line without separator
    std::string translation_;
    // The translation as a view of the tokenizer's buffer, where it came whole; valid until
    // the tokenizer reads on, which it does not before the record's end is handled.
    std::string_view translationView_;
    bool viewed_ = false;
    bool joined_ = false;                // cells past the translation were joined to it
    std::size_t pendingSeparators_ = 0;  // between the translation and a cell yet to show
    bool streaming_ = false;
    std::size_t pendingBlanks_ = 0;  // blanks at the end of what was streamed, held back
    std::string titles_;
    std::vector<std::string> nameCells_;
    std::string htmlText_;  // a cell made text, its memory used again
    std::string htmlWord_;
    // Across records.
    std::string runOn_;  // text of lines without a separator, running on into the next word
    std::uint64_t runOnLine_ = 0;
    std::uint64_t blankRows_ = 0;  // empty rows since the last card
    std::uint64_t firstBlankRow_ = 0;
    std::uint64_t emptySides_ = 0;
    std::uint64_t firstEmptySide_ = 0;
    std::uint64_t joinedRows_ = 0;
    std::uint64_t firstJoinedRow_ = 0;
};

RowReader::Role RowReader::roleOf(std::uint64_t record) const {
    if (record < shape_.headerLines) {
        return Role::Skip;
    }
    record -= shape_.headerLines;
    if (shape_.nameLine) {
        if (record == 0) {
            return Role::Name;
        }
        --record;
    }
    if (shape_.headerRow && record == 0) {
        return Role::Header;
    }
    return Role::Card;
}

void RowReader::startRecord(Role role, std::uint64_t line) {
    role_ = role;
    recordLine_ = line;
    cell_ = 0;
    cellBegun_ = false;
    cellVisible_ = false;
    recordVisible_ = false;
    sidesVisible_ = false;
    word_.clear();
    first_.clear();
    translation_.clear();
    viewed_ = false;
    translationView_ = {};
    joined_ = false;
    pendingSeparators_ = 0;
    cellStartInTranslation_ = 0;
    streaming_ = false;
    pendingBlanks_ = 0;
    titles_.clear();
    nameCells_.clear();
}

void RowReader::flushBlanks() {
    if (pendingBlanks_ != 0) {
        std::string blanks(pendingBlanks_, ' ');
        stream_->translationPiece(padded(blanks));
        pendingBlanks_ = 0;
    }
}

void RowReader::startStream() {
    std::string word = runOn_ + word_.text();
    runOn_.clear();
    stream_->cardStart(padded(word));
    streaming_ = true;
    // The translation's end may still be blanks to drop.
    const std::size_t keep = translation_.find_last_not_of(' ') + 1;
    pendingBlanks_ = translation_.size() - keep;
    translation_.resize(keep);
    if (!translation_.empty()) {
        stream_->translationPiece(padded(translation_));
    }
    translation_.clear();
}

void RowReader::translationText(std::string_view text) {
    if (!streaming_) {
        translation_ += text;
        if (stream_ != nullptr && translation_.size() > kStreamAfter) {
            startStream();
        } else if (translation_.size() > WordListWalker::kMaxFieldBytes) {
            stop_ = Stop::TooLong;
        }
        return;
    }
    const std::size_t keep = text.find_last_not_of(' ') + 1;
    if (keep == 0) {
        pendingBlanks_ += text.size();
        return;
    }
    flushBlanks();
    std::string piece(text.substr(0, keep));
    stream_->translationPiece(padded(piece));
    pendingBlanks_ = text.size() - keep;
    if (handler_.failed()) {
        stop_ = Stop::HandlerFailed;
    } else if (!reportProgress()) {
        stop_ = Stop::Cancelled;
    }
}

void RowReader::takePiece(const CellPiece& piece) {
    std::string_view text = piece.text;
    const bool trims = shape_.format.trimBlanks && !piece.quoted;
    if (!cellBegun_ && trims && role_ == Role::Card &&
        (cell_ == shape_.wordColumn || cell_ == shape_.translationColumn)) {
        // Blanks after the separator are no part of a side ("dog, собака").
        const std::size_t first = text.find_first_not_of(' ');
        text.remove_prefix(first == std::string_view::npos ? text.size() : first);
        if (text.empty()) {
            return;
        }
    }
    cellBegun_ = true;
    if (!cellVisible_ && showsText(text)) {
        cellVisible_ = true;
        recordVisible_ = true;
    }
    switch (role_) {
        case Role::Skip:
            return;
        case Role::Name:
            if (nameCells_.size() <= cell_) {
                nameCells_.resize(cell_ + 1);
            }
            nameCells_[cell_] += text;
            if (tokenizer_.raw().size() > WordListWalker::kMaxFieldBytes) {
                stop_ = Stop::TooLong;
            }
            return;
        case Role::Header:
            if (titles_.size() < kTitleLength) {
                titles_ += text.substr(0, kTitleLength);
            }
            return;
        case Role::Card:
            break;
    }
    if (std::find(shape_.droppedColumns.begin(), shape_.droppedColumns.end(), cell_) !=
        shape_.droppedColumns.end()) {
        return;
    }
    if (cell_ == shape_.wordColumn) {
        if (!word_.append(text, WordListWalker::kMaxFieldBytes)) {
            stop_ = Stop::TooLong;
        }
    } else if (cell_ == shape_.translationColumn) {
        if (piece.end == CellPiece::End::Record && translation_.empty() && !streaming_ &&
            !shape_.html && !viewed_) {
            // The whole translation in view, as most are: handed on from the tokenizer's
            // buffer, which is padded, without a copy.
            translationView_ = text;
            viewed_ = true;
            return;
        }
        if (viewed_) {
            translation_.assign(translationView_);
            viewed_ = false;
        }
        translationText(text);
    } else if (cell_ > shape_.translationColumn && !shape_.dropExtraColumns) {
        if (text.empty()) {
            return;
        }
        for (; pendingSeparators_ != 0; --pendingSeparators_) {
            translationText(shape_.format.cellSeparator);
        }
        joined_ = true;
        translationText(text);
    } else if (cell_ == 0) {
        if (!first_.append(text, WordListWalker::kMaxFieldBytes)) {
            stop_ = Stop::TooLong;
        }
    }
}

void RowReader::endCell(const CellPiece& piece) {
    if (role_ == Role::Card) {
        const bool side = cell_ == shape_.wordColumn || cell_ == shape_.translationColumn;
        if (side && cellVisible_) {
            sidesVisible_ = true;
        }
        if (!streaming_ && shape_.format.trimBlanks && !piece.quoted) {
            if (cell_ == shape_.wordColumn) {
                trimBlanks(word_.text(), 0);
            } else if (cell_ == shape_.translationColumn && viewed_) {
                while (!translationView_.empty() && translationView_.back() == ' ') {
                    translationView_.remove_suffix(1);
                }
            } else if (cell_ == shape_.translationColumn) {
                trimBlanks(translation_, cellStartInTranslation_);
            }
        }
        if (piece.end == CellPiece::End::Cell && cell_ >= shape_.translationColumn &&
            !shape_.dropExtraColumns) {
            // A cell past the translation is part of it as written, separator and all, where
            // it holds text: empty cells that end a row are no part of it.
            ++pendingSeparators_;
        }
    } else if (role_ == Role::Header && piece.end == CellPiece::End::Cell &&
               titles_.size() < kTitleLength) {
        titles_ += " | ";
    }
    ++cell_;
    cellBegun_ = false;
    cellVisible_ = false;
}

void RowReader::endNameRecord() {
    while (!nameCells_.empty() && !showsText(nameCells_.back())) {
        nameCells_.pop_back();
    }
    std::string text;
    if (nameCells_.size() == 1) {
        text = nameCells_.front();
        if (shape_.html) {
            text = htmlToText(text);
        }
    } else if (nameCells_.size() > 1) {
        // A name of more than one cell ("Words, vol 1") is the line as it stands.
        text = tokenizer_.raw();
        const std::string ends =
            std::string("\r\n ") + shape_.format.cellSeparator + shape_.format.recordSeparator;
        text.erase(text.find_last_not_of(ends) + 1);
    }
    tokenizer_.keepRaw(false);
    if (options_.nameGiven) {
        text = options_.name;
    }
    handler_.nameRead(padded(text));
    named_ = true;
}

void RowReader::nameIfUnnamed() {
    if (named_) {
        return;
    }
    std::string name = options_.name;
    if (!shape_.deck.empty() && !options_.nameGiven) {
        name = shape_.deck;
    }
    handler_.nameRead(padded(name));
    named_ = true;
}

void RowReader::blankRow() {
    // An empty row (a lone TAB, `,`, `""⇥""`), or padding: counted where a card follows.
    if (blankRows_++ == 0) {
        firstBlankRow_ = recordLine_;
    }
}

void RowReader::cardFollows(bool emptySide, bool joined) {
    if (blankRows_ != 0) {
        if (report_.blankLinesSkipped == 0) {
            report_.firstBlankLineSkipped = firstBlankRow_;
        }
        report_.blankLinesSkipped += blankRows_;
        blankRows_ = 0;
    }
    if (emptySide && emptySides_++ == 0) {
        firstEmptySide_ = recordLine_;
    }
    if (joined && joinedRows_++ == 0) {
        firstJoinedRow_ = recordLine_;
    }
    ++report_.cardCount;
}

void RowReader::simpleCard(const SimpleRecord& record) {
    recordLine_ = record.line;
    std::string_view word = record.word;
    std::string_view translation = record.translation;
    if (shape_.format.trimBlanks) {
        // Blanks around unquoted cells are no part of them.
        for (const int side : {0, 1}) {
            std::string_view& text = side == 0 ? word : translation;
            while (!record.quoted[side] && !text.empty() && text.back() == ' ') {
                text.remove_suffix(1);
            }
            while (!record.quoted[side] && !text.empty() && text.front() == ' ') {
                text.remove_prefix(1);
            }
        }
    }
    if (shape_.html) {
        // The views lie in the tokenizer's buffer, padded.
        paddedHtmlToText(word, htmlWord_);
        paddedHtmlToText(translation, htmlText_);
        word = padded(htmlWord_);
        translation = padded(htmlText_);
    }
    if (!showsText(word) && !showsText(translation)) {
        blankRow();
        return;
    }
    nameIfUnnamed();
    cardFollows(word.empty() || translation.empty(), false);
    // Both views lie in the tokenizer's buffer, or in padded text, and stay valid through
    // the call.
    handler_.cardRead(word, translation);
}

void RowReader::endCardRecord() {
    nameIfUnnamed();
    if (streaming_) {
        pendingBlanks_ = shape_.format.trimBlanks ? 0 : pendingBlanks_;
        flushBlanks();
        stream_->cardEnd();
        cardFollows(false, joined_);
        return;
    }
    if (!recordVisible_) {
        blankRow();
        return;
    }
    if (cell_ < 2) {
        // No separator: as in the plain format, the line runs on into the next word.
        HeldField& text = shape_.wordColumn == 0 ? word_ : first_;
        if (runOn_.empty()) {
            runOnLine_ = recordLine_;
        }
        if (report_.linesWithoutTab++ == 0) {
            report_.firstLineWithoutTab = recordLine_;
        }
        runOn_ += text.text();
        runOn_ += '\n';
        if (runOn_.size() > WordListWalker::kMaxFieldBytes) {
            stop_ = Stop::TooLong;
        }
        return;
    }
    if (!sidesVisible_ && !joined_) {
        blankRow();  // text in dropped columns only: no card
        return;
    }
    std::string& word = word_.text();
    if (!runOn_.empty()) {
        word.insert(0, runOn_);
        runOn_.clear();
    }
    if (shape_.format.trimBlanks && !viewed_) {
        trimBlanks(translation_, 0);
    }
    if (shape_.html) {
        htmlToText(word, htmlText_);
        word.swap(htmlText_);
        htmlToText(translation_, htmlText_);
        translation_.swap(htmlText_);
    }
    const std::string_view translation = viewed_ ? translationView_ : padded(translation_);
    cardFollows(word.empty() || translation.empty(), joined_);
    handler_.cardRead(padded(word), translation);
}

void RowReader::endRecord() {
    switch (role_) {
        case Role::Name:
            endNameRecord();
            return;
        case Role::Header: {
            Notice notice;
            notice.kind = Notice::Kind::HeaderSkipped;
            notice.line = recordLine_;
            notice.text = shape_.headerText.empty() ? titles_ : shape_.headerText;
            report_.rowNotices.push_back(notice);
            tokenizer_.keepRaw(false);
            return;
        }
        case Role::Skip:
            return;
        case Role::Card:
            endCardRecord();
            return;
    }
}

bool RowReader::reportProgress() {
    if (progress_ == nullptr) {
        return true;
    }
    const std::uint64_t position = decoder_.rawPosition(tokenizer_.offset()) + 1;
    if (position > reported_) {
        reported_ = position;
        progress_->positionChanged(position);
    }
    return !progress_->cancelRequested();
}

Status RowReader::read() {
    CellPiece piece;
    std::uint64_t record = 0;
    bool inRecord = false;
    // The name line's text as it stands is kept from its first byte.
    tokenizer_.keepRaw(roleOf(0) == Role::Name);
    // Records of two plain cells, most of a list, are taken whole where the sides are the
    // first two columns as they stand.
    const bool simple = shape_.wordColumn == 0 && shape_.translationColumn == 1 &&
                        shape_.droppedColumns.empty() && shape_.format.lineRecords() &&
                        shape_.format.cellSeparator.size() == 1;
    SimpleRecord simpleRecord;
    for (;;) {
        if (simple && !inRecord && runOn_.empty() && roleOf(record) == Role::Card &&
            tokenizer_.simpleRecord(simpleRecord)) {
            ++record;
            simpleCard(simpleRecord);
            if (handler_.failed()) {
                stop_ = Stop::HandlerFailed;
                break;
            }
            if (!reportProgress()) {
                stop_ = Stop::Cancelled;
                break;
            }
            continue;
        }
        if (!tokenizer_.next(piece)) {
            break;
        }
        if (!inRecord) {
            startRecord(roleOf(record), piece.recordLine);
            inRecord = true;
        }
        takePiece(piece);
        if (stop_ == Stop::None && piece.end != CellPiece::End::None) {
            endCell(piece);
            if (piece.end == CellPiece::End::Record) {
                endRecord();
                inRecord = false;
                ++record;
                if (roleOf(record) == Role::Name) {
                    tokenizer_.keepRaw(true);
                }
                if (tokenizer_.strayQuoteLine() != 0 && shape_.format.multilineQuotes) {
                    stop_ = Stop::StrayQuote;
                } else if (stop_ == Stop::None && role_ == Role::Card) {
                    if (handler_.failed()) {
                        stop_ = Stop::HandlerFailed;
                    } else if (!reportProgress()) {
                        stop_ = Stop::Cancelled;
                    }
                }
            }
        }
        if (stop_ != Stop::None) {
            break;
        }
    }
    if (decoder_.restartNeeded()) {
        return {};
    }
    if (!decoder_.status().ok() && stop_ != Stop::HandlerFailed) {
        return decoder_.status();
    }
    switch (stop_) {
        case Stop::None:
            break;
        case Stop::TooLong:
            return Status::atLine(ErrorKind::LineTooLong, recordLine_)
                .setDetail(std::to_string(WordListWalker::kMaxFieldBytes >> 20));
        case Stop::Cancelled:
            return Status::cancellation();
        case Stop::HandlerFailed:
            return {};
        case Stop::StrayQuote:
            report_.strayQuoteLine = tokenizer_.strayQuoteLine();
            return {};
    }
    if (!named_) {
        std::string name = options_.name;
        if (!shape_.deck.empty() && !options_.nameGiven) {
            name = shape_.deck;
        }
        handler_.nameRead(padded(name));
        named_ = true;
    }
    if (showsText(runOn_)) {
        // Text without a separator at the end: nothing to run into.
        if (--report_.linesWithoutTab == 0) {
            report_.firstLineWithoutTab = 0;
        }
        Status missing = Status::atLine(ErrorKind::MissingTab, runOnLine_);
        if (shape_.format.cellSeparator != "\t") {
            missing.setDetail("separator=" + shape_.format.cellSeparator);
        }
        return missing;
    }
    if (!runOn_.empty()) {
        report_.linesWithoutTab = 0;  // blank or padding lines at the end are let go
        report_.firstLineWithoutTab = 0;
    }
    const auto note = [&](Notice::Kind kind, std::uint64_t count, std::uint64_t line) {
        if (count != 0) {
            Notice notice;
            notice.kind = kind;
            notice.line = line;
            notice.count = count;
            report_.rowNotices.push_back(notice);
        }
    };
    note(Notice::Kind::EmptySidesKept, emptySides_, firstEmptySide_);
    note(Notice::Kind::ExtraCellsJoined, joinedRows_, firstJoinedRow_);
    return {};
}

}  // namespace

Status readRows(TextDecoder& decoder, WordListHandler& handler, ProgressObserver* progress,
                std::uint64_t& reported, ConversionReport& report, const ListShape& shape,
                const WalkOptions& options) {
    RowReader reader(decoder, handler, progress, reported, report, shape, options);
    return reader.read();
}

}  // namespace vyx
