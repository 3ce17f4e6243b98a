// SPDX-License-Identifier: MIT
#include "decode/text_decoder.h"

#include <algorithm>
#include <cstring>

#include "decode/byte_order_mark.h"
#include "decode/code_pages.h"
#include "decode/encoding_guess.h"
#include "decode/file_signature.h"
#include "decode/line_count.h"
#include "decode/utf8.h"
#include "simd/block_decoding.h"
#include "vyx/encodings.h"

namespace vyx {

namespace {

constexpr std::size_t kRawChunk = 256 * 1024;
constexpr std::uint32_t kReplacement = 0xFFFD;

// Reads until `buffer` holds `wanted` bytes or the source ends.
std::int64_t readAtLeast(ByteSource& source, unsigned char* buffer, std::size_t wanted) {
    std::size_t filled = 0;
    while (filled < wanted) {
        const std::int64_t count = source.read(buffer + filled, wanted - filled);
        if (count < 0) {
            return -1;
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    return static_cast<std::int64_t>(filled);
}

// The four-byte unit at `bytes` in the byte order given.
std::uint32_t utf32Unit(const unsigned char* bytes, bool littleEndian) {
    return littleEndian ? bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                              static_cast<std::uint32_t>(bytes[3]) << 24
                        : static_cast<std::uint32_t>(bytes[0]) << 24 | bytes[1] << 16 |
                              bytes[2] << 8 | bytes[3];
}

// Whether `bytes`, a whole number of four-byte units, read as UTF-32 in the byte order given:
// every unit a character (no NUL, no surrogate, nothing past U+10FFFF), and a line break or a
// TAB among them. UTF-16 and single-byte text never read so: their letters make units far
// past U+10FFFF.
bool looksLikeUtf32(const unsigned char* bytes, std::size_t size, bool littleEndian) {
    if (size < 8 || size % 4 != 0) {
        return false;
    }
    bool layout = false;
    for (std::size_t i = 0; i < size; i += 4) {
        const std::uint32_t unit = utf32Unit(bytes + i, littleEndian);
        if (unit == 0 || unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF)) {
            return false;
        }
        layout = layout || unit == '\n' || unit == '\t';
    }
    return layout;
}

Status readFailure(const ByteSource& source) {
    return Status::withSystem(ErrorKind::CannotRead, source.error());
}

// The line (from 1) and the byte within it (from 1) of the byte at offset `offset` of the
// source, read again from its start; the mark, `markLength` bytes, is not counted.
Status locate(ByteSource& source, std::size_t markLength, std::uint64_t offset, std::uint64_t& line,
              std::uint64_t& byte) {
    if (!source.rewind()) {
        return readFailure(source);
    }
    std::vector<char> buffer(kRawChunk);
    LineCounter counter;
    std::uint64_t position = 0;
    while (position < offset) {
        const std::int64_t count = source.read(buffer.data(), buffer.size());
        if (count < 0) {
            return readFailure(source);
        }
        if (count == 0) {
            break;
        }
        const auto used =
            static_cast<std::size_t>(std::min<std::uint64_t>(count, offset - position));
        const std::size_t skipped = static_cast<std::size_t>(std::min<std::uint64_t>(
            used, markLength - std::min<std::uint64_t>(position, markLength)));
        counter.add(buffer.data() + skipped, used - skipped);
        position += used;
    }
    line = counter.line();
    byte = counter.taken() - counter.lineStart() + 1;
    return {};
}

}  // namespace

TextDecoder::TextDecoder(ByteSource& source, TextEncoding requested, bool guess)
    : source_(source), requested_(requested), guess_(guess), choose_(true) {}

TextDecoder::TextDecoder(ByteSource& source, const Reading& reading)
    : source_(source), reading_(reading), codePageFixed_(true) {}

std::size_t TextDecoder::fail(Status status) {
    if (status_.ok()) {
        status_ = std::move(status);
    }
    atEnd_ = true;
    return 0;
}

Status TextDecoder::open() {
    if (!started_) {
        start();
    }
    return status_;
}

bool TextDecoder::start() {
    started_ = true;
    if (!source_.state(initial_)) {
        fail(readFailure(source_));
        return false;
    }
    if (!choose_) {
        // Again from the start, as read before: the mark is passed over.
        unsigned char mark[4];
        if (!source_.rewind() || readAtLeast(source_, mark, reading_.markLength) !=
                                     static_cast<std::int64_t>(reading_.markLength)) {
            fail(readFailure(source_));
            return false;
        }
        position_ = reading_.markLength;
        return true;
    }
    // Enough bytes for the longest mark and one more, which tells an empty list; left
    // automatic, as much as the encoding's guess looks at.
    head_.resize(guess_ ? kEncodingGuessWindow : 4);
    const std::int64_t count = readAtLeast(source_, head_.data(), head_.size());
    if (count < 0) {
        fail(readFailure(source_));
        return false;
    }
    head_.resize(static_cast<std::size_t>(count));
    position_ = head_.size();
    std::size_t markLength = 0;
    ByteOrderMark mark = byteOrderMark(head_.data(), head_.size(), markLength);
    if (!guess_ && mark == ByteOrderMark::Utf32LittleEndian) {
        // The plain format knows UTF-8's and UTF-16's marks alone, as the card programs' own
        // lists are read: FF FE 00 00 is UTF-16's mark and a NUL.
        mark = ByteOrderMark::Utf16LittleEndian;
        markLength = 2;
    } else if (!guess_ && mark == ByteOrderMark::Utf32BigEndian) {
        mark = ByteOrderMark::None;
        markLength = 0;
    }
    reading_ = Reading{};
    reading_.markLength = markLength;
    headOffset_ = markLength;
    if (head_.size() == markLength) {
        fail(Status(ErrorKind::EmptyWordList));
        return false;
    }
    switch (mark) {
        case ByteOrderMark::Utf8:
            reading_.encoding = Encoding::Utf8;
            return true;
        case ByteOrderMark::Utf16LittleEndian:
            reading_.encoding = Encoding::Utf16LittleEndian;
            reading_.name = TextEncoding::Utf16LittleEndian;
            return true;
        case ByteOrderMark::Utf16BigEndian:
            reading_.encoding = Encoding::Utf16BigEndian;
            reading_.name = TextEncoding::Utf16BigEndian;
            return true;
        case ByteOrderMark::Utf32LittleEndian:
            reading_.encoding = Encoding::Utf32LittleEndian;
            reading_.name = TextEncoding::Utf32LittleEndian;
            return true;
        case ByteOrderMark::Utf32BigEndian:
            reading_.encoding = Encoding::Utf32BigEndian;
            reading_.name = TextEncoding::Utf32BigEndian;
            return true;
        case ByteOrderMark::None:
            break;
    }
    if (guess_) {
        // An image, an archive, a program, dropped on the window by mistake.
        const FileSignature signature = fileSignature(head_.data(), head_.size());
        if (signature.decides) {
            fail(Status(ErrorKind::NotText).setDetail(signature.kind));
            return false;
        }
    }
    if (guess_ && requested_ == TextEncoding::Automatic &&
        std::memchr(head_.data(), 0, head_.size()) != nullptr) {
        // UTF-32 without its mark: every unit a character, which nothing else is.
        for (const bool littleEndian : {true, false}) {
            if (looksLikeUtf32(head_.data(), head_.size(), littleEndian)) {
                reading_.encoding =
                    littleEndian ? Encoding::Utf32LittleEndian : Encoding::Utf32BigEndian;
                reading_.name =
                    littleEndian ? TextEncoding::Utf32LittleEndian : TextEncoding::Utf32BigEndian;
                guessed_ = true;
                return true;
            }
        }
    }
    switch (requested_) {
        case TextEncoding::Automatic:
            reading_.encoding = Encoding::Utf8;
            reading_.strict = false;
            // UTF-16 without its mark may well be valid UTF-8 (Russian and English hold no
            // byte above 7F there); its NULs tell it, which no other list has.
            if (guess_ && std::memchr(head_.data(), 0, head_.size()) != nullptr) {
                const EncodingGuess guess = guessEncoding(
                    std::string_view(reinterpret_cast<const char*>(head_.data()), head_.size()));
                if (guess.confident && (guess.encoding == TextEncoding::Utf16LittleEndian ||
                                        guess.encoding == TextEncoding::Utf16BigEndian)) {
                    reading_.encoding = guess.encoding == TextEncoding::Utf16LittleEndian
                                            ? Encoding::Utf16LittleEndian
                                            : Encoding::Utf16BigEndian;
                    reading_.name = guess.encoding;
                    reading_.strict = true;
                    guessed_ = true;
                    return true;
                }
            }
            return refuseNonText();
        case TextEncoding::Utf8:
            reading_.encoding = Encoding::Utf8;
            return refuseNonText();
        case TextEncoding::Utf32LittleEndian:
            reading_.encoding = Encoding::Utf32LittleEndian;
            reading_.name = requested_;
            return true;
        case TextEncoding::Utf32BigEndian:
            reading_.encoding = Encoding::Utf32BigEndian;
            reading_.name = requested_;
            return true;
        case TextEncoding::Utf16LittleEndian:
            reading_.encoding = Encoding::Utf16LittleEndian;
            reading_.name = requested_;
            return true;
        case TextEncoding::Utf16BigEndian:
            reading_.encoding = Encoding::Utf16BigEndian;
            reading_.name = requested_;
            return true;
        default:
            break;
    }
    reading_.encoding = Encoding::SingleByte;
    reading_.name = requested_;
    reading_.highHalf = codePageHighHalf(requested_);
    if (reading_.highHalf == nullptr) {
        fail(Status(ErrorKind::EncodingUnavailable).setDetail(encodingName(requested_)));
        return false;
    }
    return refuseNonText();
}

bool TextDecoder::refuseNonText() {
    // The plain format reads any bytes, as the card programs' lists are read; a chosen
    // encoding says the bytes are text in it, controls and all.
    if (!guess_ || requested_ != TextEncoding::Automatic) {
        return true;
    }
    if (holdsBinaryData(head_.data(), head_.size())) {
        const FileSignature signature = fileSignature(head_.data(), head_.size());
        fail(Status(ErrorKind::NotText).setDetail(signature.kind != nullptr ? signature.kind : ""));
        return false;
    }
    return true;
}

std::int64_t TextDecoder::readRaw(unsigned char* buffer, std::size_t capacity) {
    if (!started_ && !start()) {
        return -1;
    }
    if (status_.kind() != ErrorKind::None) {
        return -1;
    }
    if (headOffset_ < head_.size()) {
        const std::size_t count = std::min(capacity, head_.size() - headOffset_);
        std::memcpy(buffer, head_.data() + headOffset_, count);
        headOffset_ += count;
        return static_cast<std::int64_t>(count);
    }
    const std::int64_t count = source_.read(buffer, capacity);
    if (count < 0) {
        fail(readFailure(source_));
        return -1;
    }
    if (count == 0) {
        return finishInput() ? 0 : -1;
    }
    position_ += static_cast<std::uint64_t>(count);
    return count;
}

bool TextDecoder::finishInput() {
    // Every byte there was when the list was opened has been read, and nothing more: a list
    // that grew, shrank or was written meanwhile is not the list that was converted.
    FileState now;
    if (!source_.state(now)) {
        fail(readFailure(source_));
        return false;
    }
    if (position_ != initial_.size || now != initial_) {
        fail(Status(ErrorKind::ChangedWhileReading));
        return false;
    }
    return true;
}

std::size_t TextDecoder::invalidUtf8(std::uint64_t offset) {
    atEnd_ = true;
    // A list cut short while it was read often ends inside a character: that is its change,
    // not its encoding.
    FileState now;
    if (!source_.state(now)) {
        return fail(readFailure(source_));
    }
    if (now != initial_) {
        return fail(Status(ErrorKind::ChangedWhileReading));
    }
    if (!reading_.strict) {
        restartNeeded_ = true;
        invalidOffset_ = offset;
        // Every character of more than one byte takes fewer UTF-16 units than bytes.
        fallback_.validUtf8BeforeInvalid = utf8Units_ < offset - reading_.markLength;
        return 0;
    }
    std::uint64_t line = 0;
    std::uint64_t byte = 0;
    const Status located = locate(source_, reading_.markLength, offset, line, byte);
    if (!located.ok()) {
        return fail(located);
    }
    return fail(Status::atLine(ErrorKind::InvalidUtf8, line, byte));
}

Status TextDecoder::restartInCodePage() {
    if (mixedRestart_) {
        // The same lines again, those that are not UTF-8 in the code page all of them chose;
        // the next reading gives the same choice, so it stays.
        reading_.highHalf = chosen_.highHalf;
        reading_.name = chosen_.name;
        fallback_.ansiCodePageName = chosen_.codePageName;
        guessed_ = chosen_.guessed;
        std::vector<std::uint64_t>& fromStart = reading_.codePageLinesFromStart;
        fromStart.insert(fromStart.end(), lateLines_.begin(), lateLines_.end());
        std::sort(fromStart.begin(), fromStart.end());
        codePageFixed_ = true;
    } else {
        const Status located = locate(source_, reading_.markLength, invalidOffset_,
                                      fallback_.invalidUtf8Line, fallback_.invalidUtf8Byte);
        if (!located.ok()) {
            return located;
        }
        const Status chosen = chooseCodePage();
        if (!chosen.ok()) {
            return chosen;
        }
    }
    reading_.strict = false;
    return startOver();
}

Status TextDecoder::startOver() {
    if (!source_.rewind()) {
        return readFailure(source_);
    }
    restartNeeded_ = false;
    mixedRestart_ = false;
    atEnd_ = false;
    head_.clear();
    headOffset_ = 0;
    position_ = 0;
    carryLength_ = 0;
    pendingHighSurrogate_ = 0;
    decoded_.clear();
    decodedOffset_ = 0;
    inputDone_ = false;
    utf8Units_ = 0;
    ansiTable_.clear();
    lines_ = LineCounter();
    codePageLines_ = 0;
    firstCodePageLine_ = 0;
    lineStarted_ = false;
    lineHeldUtf8_ = false;
    lineInCodePage_ = false;
    lineLate_ = false;
    nextCodePageLine_ = 0;
    pooled_.clear();
    lateLines_.clear();
    pieceCount_ = 0;
    decodedTotal_ = 0;
    // The mark is passed over, as the first reading did.
    unsigned char mark[4];
    if (readAtLeast(source_, mark, reading_.markLength) !=
        static_cast<std::int64_t>(reading_.markLength)) {
        return readFailure(source_);
    }
    position_ = reading_.markLength;
    return {};
}

TextDecoder::CodePageChoice TextDecoder::choiceOf(const EncodingGuess& guess,
                                                  const AnsiCodePage& codePage) {
    CodePageChoice choice;
    // A guess of the code page itself is nothing to tell of: a list in windows-1251 converts as
    // it always has, in the system's own table, and without a word.
    TextEncoding ansi = TextEncoding::Automatic;
    const bool guessedAnsi = encodingFromName(codePage.name, ansi) && ansi == guess.encoding;
    const std::uint16_t* guessedHalf =
        guess.confident && !guessedAnsi ? codePageHighHalf(guess.encoding) : nullptr;
    if (guessedHalf != nullptr) {
        choice.highHalf = guessedHalf;
        choice.name = guess.encoding;
        choice.codePageName = encodingName(guess.encoding);
        choice.guessed = true;
        return choice;
    }
    choice.highHalf = codePage.highHalf;
    choice.codePageName = codePage.name;
    if (!encodingFromName(codePage.name, choice.name)) {
        choice.name = TextEncoding::Automatic;
    }
    return choice;
}

Status TextDecoder::chooseCodePage() {
    const AnsiCodePage codePage = systemAnsiCodePage();
    fallback_.readAsAnsiCodePage = true;
    if (!guess_) {
        fallback_.ansiCodePageName = codePage.name;
        if (!encodingFromName(codePage.name, reading_.name)) {
            reading_.name = TextEncoding::Automatic;
        }
        reading_.highHalf = codePage.highHalf;
        reading_.decodeMultiByte = codePage.decodeMultiByte;
        reading_.encoding =
            codePage.highHalf != nullptr ? Encoding::SingleByte : Encoding::MultiByte;
        return {};
    }
    // The start of the list, as much as the guess looks at.
    if (!source_.rewind()) {
        return readFailure(source_);
    }
    std::string window(kEncodingGuessWindow, '\0');
    const std::int64_t count =
        readAtLeast(source_, reinterpret_cast<unsigned char*>(window.data()), window.size());
    if (count < 0) {
        return readFailure(source_);
    }
    window.resize(static_cast<std::size_t>(count));

    // A list of UTF-8 lines with some lines in another encoding (pasted from an older file) is
    // read line by line; plain UTF-8 lines are most of it, or came before the first that is
    // not. Only the other lines' letters choose their code page.
    std::uint64_t utf8Lines = 0;
    std::uint64_t otherLines = 0;
    std::string others;
    for (std::size_t start = 0; start < window.size();) {
        std::size_t end = window.find_first_of("\r\n", start);
        end = end == std::string::npos ? window.size() : end + 1;
        const auto* line = reinterpret_cast<const unsigned char*>(window.data() + start);
        const std::size_t size = end - start;
        bool invalid = false;
        std::uint64_t units = 0;
        const std::size_t valid = validUtf8Prefix(line, size, invalid, units);
        if (valid == size) {
            utf8Lines += units < size ? 1 : 0;
        } else if (invalid || end != window.size()) {
            ++otherLines;
            others.append(window, start, size);
        }
        start = end;
    }
    const bool mixed = fallback_.validUtf8BeforeInvalid || utf8Lines > otherLines;
    // The mixed reading starts with the lines in the window; at the end all of them decide
    // (see settleMixedCodePage()).
    const CodePageChoice choice = choiceOf(guessEncoding(mixed ? others : window), codePage);
    guessed_ = choice.guessed;
    reading_.name = choice.name;
    fallback_.ansiCodePageName = choice.codePageName;
    reading_.highHalf = choice.highHalf;
    reading_.decodeMultiByte = codePage.decodeMultiByte;
    if (choice.highHalf == nullptr) {
        reading_.encoding = Encoding::MultiByte;  // the system's own, a whole list at a time
    } else {
        reading_.encoding = mixed ? Encoding::Mixed : Encoding::SingleByte;
    }
    return {};
}

void TextDecoder::recordPiece(std::size_t decoded) {
    decodedTotal_ += decoded;
    Piece& piece = pieces_[pieceCount_ % kPieces];
    piece.decodedEnd = decodedTotal_;
    // The bytes kept back for the next piece (a character cut off) are not in this one.
    piece.rawEnd = consumed() - carryLength_;
    ++pieceCount_;
}

std::uint64_t TextDecoder::rawPosition(std::uint64_t offset) const {
    std::uint64_t decodedStart = 0;
    std::uint64_t rawStart = reading_.markLength;
    const std::size_t first = pieceCount_ > kPieces ? pieceCount_ - kPieces : 0;
    for (std::size_t i = first; i < pieceCount_; ++i) {
        const Piece& piece = pieces_[i % kPieces];
        if (i == first && i != 0) {
            // Older pieces are gone: this one's start is as far back as is known.
            decodedStart = piece.decodedEnd;
            rawStart = piece.rawEnd;
            continue;
        }
        if (offset <= piece.decodedEnd) {
            const std::uint64_t decoded = piece.decodedEnd - decodedStart;
            const std::uint64_t into = offset > decodedStart ? offset - decodedStart : 0;
            return decoded == 0 ? piece.rawEnd
                                : rawStart + (piece.rawEnd - rawStart) * into / decoded;
        }
        decodedStart = piece.decodedEnd;
        rawStart = piece.rawEnd;
    }
    return rawStart;
}

std::size_t TextDecoder::decode(char* out, std::size_t capacity) {
    if (atEnd_ || capacity < kMinimumCapacity) {
        return 0;
    }
    if (!started_ && !start()) {
        return 0;
    }
    std::size_t count = 0;
    switch (reading_.encoding) {
        case Encoding::Utf8:
            count = decodeUtf8(out, capacity);
            break;
        case Encoding::Utf16LittleEndian:
        case Encoding::Utf16BigEndian:
            count = decodeUtf16(out, capacity);
            break;
        case Encoding::Utf32LittleEndian:
        case Encoding::Utf32BigEndian:
            count = decodeUtf32(out, capacity);
            break;
        case Encoding::SingleByte:
            count = decodeSingleByte(out, capacity);
            break;
        case Encoding::MultiByte:
            count = decodeMultiByte(out, capacity);
            break;
        case Encoding::Mixed:
            count = decodeMixed(out, capacity);
            break;
    }
    if (count != 0) {
        recordPiece(count);
    }
    return count;
}

std::size_t TextDecoder::decodeUtf8(char* out, std::size_t capacity) {
    // Read straight into the output, behind the bytes of a character cut off last time, and
    // checked there: valid UTF-8 is its own decoding.
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    for (;;) {
        std::memcpy(bytes, carry_, carryLength_);
        const std::int64_t count = readRaw(bytes + carryLength_, capacity - carryLength_);
        if (count < 0) {
            return 0;
        }
        if (count == 0) {
            atEnd_ = true;
            if (carryLength_ != 0) {
                // A sequence cut off by the end of the text is as invalid as a wrong byte.
                return invalidUtf8(consumed() - carryLength_);
            }
            return 0;
        }
        const std::size_t filled = carryLength_ + static_cast<std::size_t>(count);
        bool invalid = false;
        const std::size_t valid = validUtf8Prefix(bytes, filled, invalid, utf8Units_);
        if (invalid) {
            return invalidUtf8(consumed() - filled + valid);
        }
        carryLength_ = filled - valid;
        std::memcpy(carry_, bytes + valid, carryLength_);
        if (valid != 0) {
            return valid;
        }
    }
}

std::int64_t TextDecoder::readBehindCarry(std::size_t capacity) {
    std::memcpy(raw_.data(), carry_, carryLength_);
    return readRaw(raw_.data() + carryLength_, capacity);
}

std::size_t TextDecoder::decodeUtf16(char* out, std::size_t capacity) {
    // Each two-byte unit becomes at most three bytes of UTF-8 (a pair of units four).
    const std::size_t rawCapacity = std::min(kRawChunk, (capacity - 4) / 3 * 2);
    raw_.resize(kRawChunk + 2);
    const bool littleEndian = reading_.encoding == Encoding::Utf16LittleEndian;
    const simd::InstructionSet set = simd::inUse();
    for (;;) {
        const std::int64_t count = readBehindCarry(rawCapacity);
        if (count < 0) {
            return 0;
        }
        char* cursor = out;
        if (count == 0) {
            atEnd_ = true;
            // An unpaired high surrogate or an odd final byte: one replacement each.
            if (pendingHighSurrogate_ != 0) {
                cursor = appendUtf8(cursor, kReplacement);
            }
            if (carryLength_ != 0) {
                cursor = appendUtf8(cursor, kReplacement);
            }
            pendingHighSurrogate_ = 0;
            carryLength_ = 0;
            return static_cast<std::size_t>(cursor - out);
        }
        const std::size_t filled = carryLength_ + static_cast<std::size_t>(count);
        const std::size_t whole = filled & ~static_cast<std::size_t>(1);
        // Locals, so that the stores through `cursor` do not make the compiler reload them.
        const unsigned char* raw = raw_.data();
        unsigned pending = pendingHighSurrogate_;
        std::size_t i = 0;
        while (i < whole) {
            // Whole blocks in a vector form while it has one for them; then one block (or
            // the rest) unit by unit.
            if (set != simd::InstructionSet::Portable && pending == 0) {
                i += simd::utf16Blocks(set, raw + i, whole - i, littleEndian, cursor);
            }
            const std::size_t blockEnd = std::min(whole, i + 16);
            for (; i < blockEnd; i += 2) {
                const unsigned unit =
                    littleEndian ? (raw[i] | (raw[i + 1] << 8)) : ((raw[i] << 8) | raw[i + 1]);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
                if (pending == 0 && (unit - 0xD800u) >= 0x800u) {
                    // Outside the surrogates: one, two or three bytes, chosen without a branch,
                    // since text that mixes Latin and Cyrillic makes any branch a poor guess.
                    const std::uint32_t two =
                        (0xC0u | (unit >> 6)) | ((0x80u | (unit & 0x3Fu)) << 8);
                    const std::uint32_t three = (0xE0u | (unit >> 12)) |
                                                ((0x80u | ((unit >> 6) & 0x3Fu)) << 8) |
                                                ((0x80u | (unit & 0x3Fu)) << 16);
                    const std::uint32_t atLeastTwo = 0u - static_cast<std::uint32_t>(unit >= 0x80);
                    const std::uint32_t threeBytes = 0u - static_cast<std::uint32_t>(unit >= 0x800);
                    const std::uint32_t bytes = (unit & ~atLeastTwo) |
                                                (two & atLeastTwo & ~threeBytes) |
                                                (three & threeBytes);
                    std::memcpy(cursor, &bytes, 4);
                    cursor += 1 + (atLeastTwo & 1) + (threeBytes & 1);
                    continue;
                }
#endif
                if (pending != 0) {
                    if (unit >= 0xDC00 && unit <= 0xDFFF) {
                        const std::uint32_t codePoint =
                            0x10000 + ((pending - 0xD800) << 10) + (unit - 0xDC00);
                        cursor = appendUtf8(cursor, codePoint);
                        pending = 0;
                        continue;
                    }
                    cursor = appendUtf8(cursor, kReplacement);
                    pending = 0;
                }
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    pending = unit;
                } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    cursor = appendUtf8(cursor, kReplacement);
                } else {
                    cursor = appendUtf8(cursor, unit);
                }
            }
        }
        pendingHighSurrogate_ = pending;
        carryLength_ = filled - whole;
        if (carryLength_ != 0) {
            carry_[0] = raw_[whole];
        }
        if (cursor != out) {
            return static_cast<std::size_t>(cursor - out);
        }
    }
}

std::size_t TextDecoder::decodeUtf32(char* out, std::size_t capacity) {
    // Each four-byte unit becomes at most four bytes of UTF-8. UTF-32 lists are rare: one unit
    // at a time does.
    const std::size_t rawCapacity = std::min(kRawChunk, (capacity - 4) & ~std::size_t{3});
    raw_.resize(kRawChunk + 4);
    const bool littleEndian = reading_.encoding == Encoding::Utf32LittleEndian;
    for (;;) {
        const std::int64_t count = readBehindCarry(rawCapacity);
        if (count < 0) {
            return 0;
        }
        char* cursor = out;
        if (count == 0) {
            atEnd_ = true;
            if (carryLength_ != 0) {
                cursor = appendUtf8(cursor, kReplacement);  // a unit cut off by the end
            }
            carryLength_ = 0;
            return static_cast<std::size_t>(cursor - out);
        }
        const std::size_t filled = carryLength_ + static_cast<std::size_t>(count);
        const std::size_t whole = filled & ~std::size_t{3};
        const unsigned char* raw = raw_.data();
        for (std::size_t i = 0; i < whole; i += 4) {
            const std::uint32_t unit = utf32Unit(raw + i, littleEndian);
            const bool character = unit <= 0x10FFFF && (unit < 0xD800 || unit > 0xDFFF);
            cursor = appendUtf8(cursor, character ? unit : kReplacement);
        }
        carryLength_ = filled - whole;
        std::memcpy(carry_, raw + whole, carryLength_);
        if (cursor != out) {
            return static_cast<std::size_t>(cursor - out);
        }
    }
}

char* TextDecoder::putSingleByte(char* out, const unsigned char* bytes, std::size_t size) {
    if (ansiTable_.empty()) {
        ansiTable_.resize(256);
        for (std::size_t i = 0; i < 256; ++i) {
            char character[4] = {};
            const char* end = appendUtf8(character, i < 0x80 ? i : reading_.highHalf[i - 0x80]);
            AnsiCharacter& entry = ansiTable_[i];
            std::memcpy(entry.bytes, character, 4);
            entry.length = static_cast<unsigned char>(end - character);
        }
    }
    // One table look-up a byte and no branch: text that mixes Latin and Cyrillic would make
    // any branch on the byte a poor guess. Entries are written four bytes at a time.
    for (std::size_t i = 0; i < size; ++i) {
        const AnsiCharacter& entry = ansiTable_[bytes[i]];
        std::memcpy(out, entry.bytes, 4);
        out += entry.length;
    }
    return out;
}

std::size_t TextDecoder::decodeSingleByte(char* out, std::size_t capacity) {
    // Each byte becomes at most three bytes of UTF-8, and one byte of room is kept spare.
    const std::size_t rawCapacity = std::min(kRawChunk, (capacity - 1) / 3);
    raw_.resize(kRawChunk);
    const std::int64_t count = readRaw(raw_.data(), rawCapacity);
    if (count <= 0) {
        atEnd_ = true;
        return 0;
    }
    return static_cast<std::size_t>(
        putSingleByte(out, raw_.data(), static_cast<std::size_t>(count)) - out);
}

void TextDecoder::pool(const unsigned char* bytes, std::size_t size) {
    const std::size_t room = kEncodingGuessWindow - std::min(pooled_.size(), kEncodingGuessWindow);
    pooled_.append(reinterpret_cast<const char*>(bytes), std::min(size, room));
}

void TextDecoder::settleMixedCodePage() {
    if (codePageFixed_ || codePageLines_ == 0) {
        return;
    }
    // Each line alone may be too short to tell its code page (a word or two): all of them
    // together are one old file's text, in one code page.
    const CodePageChoice choice = choiceOf(guessEncoding(pooled_), systemAnsiCodePage());
    const bool otherCodePage = choice.highHalf != nullptr && choice.highHalf != reading_.highHalf;
    if (!otherCodePage && lateLines_.empty()) {
        return;
    }
    chosen_ = otherCodePage ? choice
                            : CodePageChoice{reading_.highHalf, reading_.name,
                                             fallback_.ansiCodePageName, guessed_};
    restartNeeded_ = true;
    mixedRestart_ = true;
}

std::size_t TextDecoder::decodeMixed(char* out, std::size_t capacity) {
    // Whole lines: the bytes after the last line end wait for the next call, unless a line
    // fills all the room, when it is taken in pieces, cut between characters. Each line is read
    // whole one way, whatever its length: as UTF-8 when all of it is, otherwise in the code page.
    const std::size_t room = (capacity - 1) / 3;
    raw_.resize(kRawChunk);
    const std::size_t limit = std::min(kRawChunk, room);
    std::size_t filled = carryLength_;
    bool final = false;
    // The room filled, so that only a line longer than it is ever cut.
    while (filled < limit && !final) {
        const std::int64_t count = readRaw(raw_.data() + filled, limit - filled);
        if (count < 0) {
            return 0;
        }
        final = count == 0;
        filled += static_cast<std::size_t>(count);
    }
    if (filled == 0) {
        atEnd_ = true;
        settleMixedCodePage();
        return 0;
    }
    const unsigned char* raw = raw_.data();
    std::size_t whole = filled;
    if (!final) {
        while (whole != 0 && raw[whole - 1] != '\n' && raw[whole - 1] != '\r') {
            --whole;
        }
        // A CR at the end may have its LF in the next piece: keep it with it.
        if (whole != 0 && raw[whole - 1] == '\r' && whole == filled) {
            --whole;
        }
        if (whole == 0) {
            whole = filled;  // a line longer than the room
        }
    }
    const std::vector<std::uint64_t>& fromStart = reading_.codePageLinesFromStart;
    char* cursor = out;
    for (std::size_t start = 0; start < whole;) {
        std::size_t end = start;
        while (end < whole && raw[end] != '\n' && raw[end] != '\r') {
            ++end;
        }
        const bool lineEnds = end < whole;
        if (lineEnds) {
            end += (raw[end] == '\r' && end + 1 < whole && raw[end + 1] == '\n') ? 2 : 1;
        }
        const std::uint64_t line = lines_.line();
        bool toCodePage = lineInCodePage_;
        if (!lineStarted_ && nextCodePageLine_ < fromStart.size() &&
            fromStart[nextCodePageLine_] == line) {
            ++nextCodePageLine_;
            toCodePage = true;
        }
        if (!toCodePage) {
            bool invalid = false;
            std::uint64_t units = 0;
            const std::size_t valid = validUtf8Prefix(raw + start, end - start, invalid, units);
            if (valid < end - start && !invalid && !lineEnds && !final) {
                // The room ends inside a character: its bytes wait with the rest of the line.
                end = start + valid;
                whole = end;
            } else if (valid < end - start) {
                toCodePage = true;
                if (lineHeldUtf8_) {
                    // Too late to read the line's start so: the next reading will. A line of
                    // UTF-8 letters that breaks so far on is no old file's text, and its
                    // letters read as a code page are no evidence of which.
                    lateLines_.push_back(line);
                    lineLate_ = true;
                }
            }
            lineHeldUtf8_ = lineHeldUtf8_ || units < valid;
        }
        const std::size_t size = end - start;
        if (toCodePage) {
            if (!lineInCodePage_) {
                lineInCodePage_ = true;
                if (codePageLines_ == 0) {
                    firstCodePageLine_ = line;
                }
                ++codePageLines_;
            }
            cursor = putSingleByte(cursor, raw + start, size);
            if (!lineLate_) {
                pool(raw + start, size);
            }
        } else {
            std::memcpy(cursor, raw + start, size);
            cursor += size;
        }
        lines_.add(reinterpret_cast<const char*>(raw + start), size);
        lineStarted_ = !lineEnds;
        if (lineEnds) {
            lineHeldUtf8_ = false;
            lineInCodePage_ = false;
            lineLate_ = false;
        }
        start = end;
    }
    carryLength_ = filled - whole;
    std::memmove(raw_.data(), raw_.data() + whole, carryLength_);
    if (cursor == out && final) {
        atEnd_ = true;
        settleMixedCodePage();
    }
    return static_cast<std::size_t>(cursor - out);
}

std::size_t TextDecoder::decodeMultiByte(char* out, std::size_t capacity) {
    // The system decodes whole characters, keeping a character cut off by the end of the
    // bytes for the next call; what it decodes is handed out as room allows, again in whole
    // characters.
    raw_.resize(kRawChunk + 16);
    for (;;) {
        const std::size_t waiting = decoded_.size() - decodedOffset_;
        if (waiting != 0) {
            std::size_t size = std::min(waiting, capacity);
            while (size < waiting && size != 0 &&
                   (static_cast<unsigned char>(decoded_[decodedOffset_ + size]) & 0xC0) == 0x80) {
                --size;
            }
            std::memcpy(out, decoded_.data() + decodedOffset_, size);
            decodedOffset_ += size;
            return size;
        }
        decoded_.clear();
        decodedOffset_ = 0;
        if (inputDone_) {
            atEnd_ = true;
            return 0;
        }
        const std::int64_t count = readRaw(raw_.data() + carryLength_, kRawChunk);
        if (count < 0) {
            return 0;
        }
        const bool final = count == 0;
        const std::size_t filled = carryLength_ + static_cast<std::size_t>(count);
        const std::size_t used = reading_.decodeMultiByte(raw_.data(), filled, final, decoded_);
        carryLength_ = final ? 0 : filled - std::min(used, filled);
        std::memmove(raw_.data(), raw_.data() + (filled - carryLength_), carryLength_);
        if (carryLength_ > 16) {
            // More than any character's length left undecoded: the decoder broke its promise.
            carryLength_ = 0;
        }
        inputDone_ = final;
    }
}

}  // namespace vyx
