// SPDX-License-Identifier: MIT
#include "text_decoding.h"

#include <algorithm>
#include <cstring>

#include "byte_scan.h"
#include "code_pages.h"
#include "file_messages.h"
#include "platform.h"
#include "vector_decoding.h"

namespace vyx {

namespace {

constexpr std::size_t kRawChunk = 256 * 1024;
constexpr unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
constexpr std::uint32_t kReplacement = 0xFFFD;

bool startsWith(const unsigned char* bytes, std::size_t size, const unsigned char* mark,
                std::size_t markSize) {
    return size >= markSize && std::memcmp(bytes, mark, markSize) == 0;
}

// The byte-order mark the text starts with: its length (0 without one) and, with one, the
// encoding it names in `encoding`.
std::size_t markAt(const unsigned char* bytes, std::size_t size, Encoding& encoding) {
    constexpr unsigned char kLittleEndianMark[] = {0xFF, 0xFE};
    constexpr unsigned char kBigEndianMark[] = {0xFE, 0xFF};
    if (startsWith(bytes, size, kUtf8Mark, 3)) {
        encoding = Encoding::Utf8;
        return 3;
    }
    if (startsWith(bytes, size, kLittleEndianMark, 2)) {
        encoding = Encoding::Utf16LittleEndian;
        return 2;
    }
    if (startsWith(bytes, size, kBigEndianMark, 2)) {
        encoding = Encoding::Utf16BigEndian;
        return 2;
    }
    return 0;
}

Status readFailure(const ByteSource& source, const std::string& displayName) {
    return Status::failure(messages::cannotRead(displayName, source.error()));
}

// Reads until `buffer` holds `wanted` bytes or the source ends.
std::int64_t readAtLeast(ByteSource& source, unsigned char* buffer, std::size_t capacity,
                         std::size_t wanted) {
    std::size_t filled = 0;
    while (filled < wanted) {
        const std::int64_t count = source.read(buffer + filled, capacity - filled);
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

const AnsiCodePage* ansiCodePageOverride = nullptr;

// The line (from 1) and the byte within it (from 1) of the byte at file offset `offset`; the
// mark, `markLength` bytes, is not counted. CR LF, a lone CR and a lone LF each end a line.
Status locateByte(ByteSource& source, const std::string& displayName, std::size_t markLength,
                  std::uint64_t offset, std::uint64_t& line, std::uint64_t& byte) {
    if (!source.rewind()) {
        return readFailure(source, displayName);
    }
    std::vector<unsigned char> buffer(kRawChunk);
    line = 1;
    std::uint64_t lineStart = markLength;
    std::uint64_t position = 0;
    bool afterCarriageReturn = false;
    while (position < offset) {
        const std::int64_t count = source.read(buffer.data(), buffer.size());
        if (count < 0) {
            return readFailure(source, displayName);
        }
        if (count == 0) {
            break;
        }
        const std::size_t used =
            static_cast<std::size_t>(std::min<std::uint64_t>(count, offset - position));
        for (std::size_t i = 0; i < used; ++i) {
            const unsigned char c = buffer[i];
            if (position + i < markLength) {
                continue;
            }
            if (c == '\r' || (c == '\n' && !afterCarriageReturn)) {
                ++line;
            }
            if (c == '\r' || c == '\n') {
                lineStart = position + i + 1;
            }
            afterCarriageReturn = c == '\r';
        }
        position += used;
    }
    byte = offset - lineStart + 1;
    return {};
}

// The UTF-16 length of a text in a multi-byte code page, decoded whole.
Status measureMultiByte(ByteSource& source, const std::string& displayName, TextInfo& info) {
    TextDecoder decoder(source, info, displayName);
    std::vector<char> buffer(kRawChunk);
    std::uint64_t units = 0;
    for (;;) {
        const std::size_t count = decoder.decode(buffer.data(), buffer.size());
        if (count == 0) {
            break;
        }
        units += utf16Length(buffer.data(), count);
    }
    info.utf16Length = units;
    return decoder.status();
}

// Measures UTF-16 and single-byte text by the source's size, which the first pass, having read
// `bytesSeen` bytes, does not read to the end.
Status measureBySize(const std::string& displayName, std::uint64_t bytesSeen, TextInfo& info) {
    info.byteCount = info.state.size;
    if (bytesSeen > info.byteCount) {
        return Status::failure(messages::changedWhileReading(displayName));
    }
    const std::uint64_t textBytes = info.byteCount - info.markLength;
    if (textBytes == 0) {
        return Status::failure(messages::emptyWordList(displayName));
    }
    const bool utf16 =
        info.encoding == Encoding::Utf16LittleEndian || info.encoding == Encoding::Utf16BigEndian;
    info.utf16Length = utf16 ? textBytes / 2 + textBytes % 2 : textBytes;
    return {};
}

}  // namespace

AnsiCodePage systemAnsiCodePage() {
    if (ansiCodePageOverride != nullptr) {
        return *ansiCodePageOverride;
    }
    AnsiCodePage codePage;
    codePage.highHalf = platform::ansiCodePageHighHalf();
    codePage.decodeMultiByte = platform::decodeAnsiMultiByte;
    codePage.name = platform::ansiCodePageName();
    return codePage;
}

void setAnsiCodePageForTesting(const AnsiCodePage* codePage) {
    ansiCodePageOverride = codePage;
}

Status inspectText(ByteSource& source, const std::string& displayName, TextEncoding encoding,
                   TextInfo& info) {
    info = TextInfo{};
    if (!source.state(info.state)) {
        return readFailure(source, displayName);
    }
    std::vector<unsigned char> buffer(kRawChunk);
    std::int64_t count = readAtLeast(source, buffer.data(), buffer.size(), 3);
    if (count < 0) {
        return readFailure(source, displayName);
    }
    std::size_t filled = static_cast<std::size_t>(count);

    info.markLength = markAt(buffer.data(), filled, info.encoding);
    if (info.markLength != 0) {
        // A mark decides.
    } else if (encoding == TextEncoding::Utf16LittleEndian) {
        info.encoding = Encoding::Utf16LittleEndian;
    } else if (encoding == TextEncoding::Utf16BigEndian) {
        info.encoding = Encoding::Utf16BigEndian;
    } else if (encoding != TextEncoding::Automatic && encoding != TextEncoding::Utf8) {
        info.encoding = Encoding::SingleByte;
        info.highHalf = codePageHighHalf(encoding);
        if (info.highHalf == nullptr) {
            return Status::failure("The encoding \"" + std::string(encodingName(encoding)) +
                                   "\" is not available");
        }
    }
    if (info.encoding != Encoding::Utf8) {
        // Known from the first bytes: the size measures the text, and the converting pass
        // goes on from the bytes read so far.
        buffer.resize(filled);
        info.head = std::move(buffer);
        return measureBySize(displayName, filled, info);
    }

    // UTF-8 is required under its mark and when chosen; otherwise it is only tried, up to the
    // first byte that is not valid UTF-8.
    const bool strict = info.markLength != 0 || encoding == TextEncoding::Utf8;
    ContentChecksum checksum;
    checksum.add(buffer.data(), filled);
    bool invalidFound = false;
    std::uint64_t invalidOffset = 0;
    std::uint64_t utf8Units = 0;
    std::uint64_t total = filled;
    std::size_t start = info.markLength;  // where unchecked bytes begin in the buffer
    std::uint64_t bufferOffset = 0;       // file offset of buffer[0]
    bool atEnd = false;
    for (;;) {
        bool invalid = false;
        const std::size_t valid =
            start + validUtf8Prefix(buffer.data() + start, filled - start, invalid, utf8Units);
        // A sequence cut off by the end of the text is as invalid as a wrong byte.
        if (invalid || (atEnd && valid < filled)) {
            invalidFound = true;
            invalidOffset = bufferOffset + valid;
            // Every character of more than one byte takes fewer UTF-16 units than bytes.
            info.fallback.validUtf8BeforeInvalid = utf8Units < invalidOffset - info.markLength;
            break;
        }
        if (atEnd) {
            break;
        }
        // Keep a sequence cut off by the end of the buffer for the next round.
        const std::size_t tail = filled - valid;
        std::memmove(buffer.data(), buffer.data() + valid, tail);
        bufferOffset += valid;
        filled = tail;
        start = 0;
        count = source.read(buffer.data() + filled, buffer.size() - filled);
        if (count < 0) {
            return readFailure(source, displayName);
        }
        atEnd = count == 0;
        checksum.add(buffer.data() + filled, static_cast<std::size_t>(count));
        filled += static_cast<std::size_t>(count);
        total += static_cast<std::uint64_t>(count);
    }
    if (invalidFound && strict) {
        std::uint64_t line = 0;
        std::uint64_t byte = 0;
        const Status located =
            locateByte(source, displayName, info.markLength, invalidOffset, line, byte);
        if (!located.ok()) {
            return located;
        }
        return Status::failure(messages::invalidUtf8(displayName, line, byte));
    }
    // The converting pass reads from the start again, and checks what this one read.
    info.readAgain = true;
    info.checkedBytes = total;
    info.checksum = checksum.value();
    if (!invalidFound) {
        info.byteCount = total;
        if (total == info.markLength) {
            return Status::failure(messages::emptyWordList(displayName));
        }
        info.utf16Length = utf8Units;
        // The checksum covers every byte so far; the state must hold from here on.
        if (!source.state(info.state)) {
            return readFailure(source, displayName);
        }
        return {};
    }

    const AnsiCodePage codePage = systemAnsiCodePage();
    CodePageFallback& fallback = info.fallback;
    fallback.readAsAnsiCodePage = true;
    fallback.ansiCodePageName = codePage.name;
    info.highHalf = codePage.highHalf;
    info.decodeMultiByte = codePage.decodeMultiByte;
    info.encoding = codePage.highHalf != nullptr ? Encoding::SingleByte : Encoding::MultiByte;
    const Status located = locateByte(source, displayName, info.markLength, invalidOffset,
                                      fallback.invalidUtf8Line, fallback.invalidUtf8Byte);
    if (!located.ok()) {
        return located;
    }
    const Status measured = measureBySize(displayName, total, info);
    if (!measured.ok() || info.encoding == Encoding::SingleByte) {
        return measured;
    }
    return measureMultiByte(source, displayName, info);
}

Status beginUtf8(ByteSource& source, const std::string& displayName, TextEncoding encoding,
                 TextInfo& info, bool& utf8) {
    info = TextInfo{};
    utf8 = false;
    if (encoding != TextEncoding::Automatic && encoding != TextEncoding::Utf8) {
        return {};
    }
    unsigned char first[3];
    if (!source.state(info.state)) {
        return readFailure(source, displayName);
    }
    const std::int64_t count = readAtLeast(source, first, sizeof first, sizeof first);
    if (count < 0) {
        return readFailure(source, displayName);
    }
    const auto filled = static_cast<std::size_t>(count);
    info.encoding = Encoding::Utf8;
    info.markLength = markAt(first, filled, info.encoding);
    if (info.encoding != Encoding::Utf8) {
        // UTF-16 by its mark: for inspectText(), from the start.
        if (!source.rewind()) {
            return readFailure(source, displayName);
        }
        return {};
    }
    utf8 = true;
    info.head.assign(first, first + filled);
    info.byteCount = info.state.size;
    info.checksumAll = true;
    return {};
}

TextDecoder::TextDecoder(ByteSource& source, const TextInfo& info, std::string displayName)
    : source_(source), info_(info), displayName_(std::move(displayName)) {}

std::size_t TextDecoder::fail(Status status) {
    if (status_.ok()) {
        status_ = std::move(status);
    }
    atEnd_ = true;
    return 0;
}

bool TextDecoder::start() {
    started_ = true;
    if (info_.readAgain && !source_.rewind()) {
        fail(readFailure(source_, displayName_));
        return false;
    }
    // The mark is read and passed over.
    unsigned char mark[3];
    std::size_t passed = 0;
    while (passed < info_.markLength) {
        const std::int64_t count = readRaw(mark + passed, info_.markLength - passed);
        if (count <= 0) {
            return false;
        }
        passed += static_cast<std::size_t>(count);
    }
    return true;
}

std::int64_t TextDecoder::readRaw(unsigned char* buffer, std::size_t capacity) {
    if (!started_ && !start()) {
        return -1;
    }
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(capacity, info_.byteCount - position_));
    if (wanted == 0) {
        return finishInput() ? 0 : -1;
    }
    std::size_t count = 0;
    if (headOffset_ < info_.head.size()) {
        count = std::min(wanted, info_.head.size() - headOffset_);
        std::memcpy(buffer, info_.head.data() + headOffset_, count);
        headOffset_ += count;
    } else {
        const std::int64_t read = source_.read(buffer, wanted);
        if (read < 0) {
            fail(readFailure(source_, displayName_));
            return -1;
        }
        if (read == 0) {
            // Shorter than the first pass measured.
            fail(Status::failure(messages::changedWhileReading(displayName_)));
            return -1;
        }
        count = static_cast<std::size_t>(read);
    }
    if (!account(buffer, count)) {
        return -1;
    }
    return static_cast<std::int64_t>(count);
}

bool TextDecoder::account(const unsigned char* bytes, std::size_t size) {
    if (info_.checksumAll) {
        checksum_.add(bytes, size);
    } else if (position_ < info_.checkedBytes) {
        const std::size_t checked =
            static_cast<std::size_t>(std::min<std::uint64_t>(size, info_.checkedBytes - position_));
        checksum_.add(bytes, checked);
        if (position_ + checked == info_.checkedBytes && checksum_.value() != info_.checksum) {
            fail(Status::failure(messages::changedWhileReading(displayName_)));
            return false;
        }
    }
    position_ += size;
    return true;
}

bool TextDecoder::finishInput() {
    // Every byte measured has been read: more bytes, or a file written since the first
    // pass looked at it, mean the file changed.
    unsigned char probe;
    const std::int64_t count = source_.read(&probe, 1);
    platform::FileState now;
    if (count < 0 || !source_.state(now)) {
        fail(readFailure(source_, displayName_));
        return false;
    }
    if (count > 0 || now != info_.state) {
        fail(Status::failure(messages::changedWhileReading(displayName_)));
        return false;
    }
    return true;
}

std::size_t TextDecoder::decode(char* out, std::size_t capacity) {
    if (atEnd_ || capacity < kMinimumCapacity) {
        return 0;
    }
    switch (info_.encoding) {
        case Encoding::Utf8:
            return decodeUtf8(out, capacity);
        case Encoding::Utf16LittleEndian:
        case Encoding::Utf16BigEndian:
            return decodeUtf16(out, capacity);
        case Encoding::SingleByte:
            return decodeSingleByte(out, capacity);
        case Encoding::MultiByte:
            return decodeMultiByte(out, capacity);
    }
    return 0;
}

std::size_t TextDecoder::decodeUtf8(char* out, std::size_t capacity) {
    // The first pass has validated these bytes and the checksum tells at the end whether
    // they are still the same, so they are passed on as read: straight into the output,
    // behind the bytes of a character cut off last time, handing out whole characters only.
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
                return fail(Status::failure(messages::changedWhileReading(displayName_)));
            }
            return 0;
        }
        const std::size_t filled = carryLength_ + static_cast<std::size_t>(count);
        std::size_t whole = filled;
        for (std::size_t back = 1; back <= 3 && back <= filled; ++back) {
            const unsigned char byte = bytes[filled - back];
            if ((byte & 0xC0) == 0x80) {
                continue;
            }
            if (byte >= 0xC0) {
                const std::size_t length = byte < 0xE0 ? 2 : (byte < 0xF0 ? 3 : 4);
                if (length > back) {
                    whole = filled - back;
                }
            }
            break;
        }
        carryLength_ = filled - whole;
        std::memcpy(carry_, bytes + whole, carryLength_);
        if (whole != 0) {
            return whole;
        }
    }
}

std::size_t TextDecoder::decodeUtf16(char* out, std::size_t capacity) {
    // Each two-byte unit becomes at most three bytes of UTF-8 (a pair of units four).
    const std::size_t rawCapacity = std::min(kRawChunk, (capacity - 4) / 3 * 2);
    raw_.resize(kRawChunk + 2);
    const bool littleEndian = info_.encoding == Encoding::Utf16LittleEndian;
    const vector_decoding::Form form = vector_decoding::formInUse();
    for (;;) {
        std::memcpy(raw_.data(), carry_, carryLength_);
        const std::int64_t count = readRaw(raw_.data() + carryLength_, rawCapacity);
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
            if (form != vector_decoding::Form::None && pending == 0) {
                i += vector_decoding::utf16Blocks(form, raw + i, whole - i, littleEndian, cursor);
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

std::size_t TextDecoder::decodeSingleByte(char* out, std::size_t capacity) {
    // Each byte becomes at most three bytes of UTF-8; the table's entries are written four
    // bytes at a time, so one byte of room is kept spare.
    if (ansiTable_.empty()) {
        const std::uint16_t* highHalf = info_.highHalf;
        ansiTable_.resize(256);
        for (std::size_t i = 0; i < 256; ++i) {
            char bytes[4] = {};
            const char* end = appendUtf8(bytes, i < 0x80 ? i : highHalf[i - 0x80]);
            AnsiCharacter& entry = ansiTable_[i];
            std::memcpy(entry.bytes, bytes, 4);
            entry.length = static_cast<unsigned char>(end - bytes);
        }
        orderedRun_ = vector_decoding::longestOrderedRun(highHalf);
    }
    const std::size_t rawCapacity = std::min(kRawChunk, (capacity - 1) / 3);
    raw_.resize(kRawChunk);
    const std::int64_t count = readRaw(raw_.data(), rawCapacity);
    if (count <= 0) {
        atEnd_ = true;
        return 0;
    }
    const unsigned char* bytes = raw_.data();
    const std::size_t size = static_cast<std::size_t>(count);
    // A code page without an alphabet in order (KOI8) has no block the vector forms take.
    const vector_decoding::Form form =
        orderedRun_.count != 0 ? vector_decoding::formInUse() : vector_decoding::Form::None;
    char* cursor = out;
    std::size_t i = 0;
    while (i < size) {
        // Whole blocks of ASCII and the code page's alphabet in a vector form; then one
        // block (or the rest) byte by byte.
        if (form != vector_decoding::Form::None) {
            i += vector_decoding::singleByteBlocks(form, bytes + i, size - i, orderedRun_, cursor);
        }
        // One table look-up a byte and no branch: text that mixes Latin and Cyrillic would
        // make any branch on the byte a poor guess.
        const std::size_t blockEnd = std::min(size, i + 16);
        for (; i < blockEnd; ++i) {
            const AnsiCharacter& entry = ansiTable_[bytes[i]];
            std::memcpy(cursor, entry.bytes, 4);
            cursor += entry.length;
        }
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
        const std::size_t used = info_.decodeMultiByte(raw_.data(), filled, final, decoded_);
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
