// SPDX-License-Identifier: MIT
#pragma once

// Turning the word list's bytes into text. Every encoding is decoded to UTF-8, the form the
// walk and the card file use; lengths are counted in UTF-16 code units, the unit in which the
// word list's length and reading position are expressed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "byte_source.h"
#include "conversion.h"
#include "status.h"

namespace vyx {

// How the bytes after the mark are decoded: UTF-8, UTF-16, a single-byte code page (one table
// look-up a byte) or a multi-byte ANSI code page (through the system).
enum class Encoding { Utf8, Utf16LittleEndian, Utf16BigEndian, SingleByte, MultiByte };

// Decodes a multi-byte code page; see platform::decodeAnsiMultiByte().
using MultiByteDecoder = std::size_t (*)(const unsigned char* bytes, std::size_t size, bool final,
                                         std::string& out);

// The ANSI code page that reads word lists without a mark which are not valid UTF-8.
struct AnsiCodePage {
    const std::uint16_t* highHalf = nullptr;  // bytes 80..FF; null for a multi-byte code page
    MultiByteDecoder decodeMultiByte = nullptr;
    std::string name;
};

// The system's ANSI code page (see platform.h).
AnsiCodePage systemAnsiCodePage();

// Test seam: makes systemAnsiCodePage() return `codePage` instead, until called with null.
// Lets the multi-byte path be tried where the system's code page is a single-byte one.
void setAnsiCodePageForTesting(const AnsiCodePage* codePage);

// A running checksum of the word list's bytes, by which the second pass knows that it read
// what the first pass saw.
class ContentChecksum {
public:
    void add(const unsigned char* bytes, std::size_t size);
    std::uint64_t value() const;

private:
    void addWord(std::uint64_t word) {
        sum_ += word;
        sumOfSums_ += sum_;
    }

    std::uint64_t sum_ = 0;
    std::uint64_t sumOfSums_ = 0;
    std::uint64_t length_ = 0;
    unsigned char partial_[8] = {};
    std::size_t partialLength_ = 0;
};

struct TextInfo {
    Encoding encoding = Encoding::Utf8;
    const std::uint16_t* highHalf = nullptr;     // Encoding::SingleByte: bytes 80..FF
    MultiByteDecoder decodeMultiByte = nullptr;  // Encoding::MultiByte
    std::size_t markLength = 0;                  // bytes of the byte-order mark, 0 without one
    std::uint64_t byteCount = 0;                 // all bytes of the word list, the mark included
    std::uint64_t utf16Length = 0;               // UTF-16 code units of the decoded text
    std::uint64_t checksum = 0;                  // of all its bytes, see ContentChecksum

    // Set when a word list without a mark, read with TextEncoding::Automatic, was not valid
    // UTF-8 and was read in the ANSI code page: where its first invalid sequence starts (line
    // from 1, byte of that line from 1, the mark not counted) and the code page's name.
    bool readAsAnsiCodePage = false;
    bool validUtf8BeforeInvalid = false;  // see ConversionReport
    std::uint64_t invalidUtf8Line = 0;
    std::uint64_t invalidUtf8Byte = 0;
    std::string ansiCodePageName;
};

// The first pass: reads the whole source once to choose the encoding and to measure the text.
// A mark decides; without one, `encoding` does, and TextEncoding::Automatic means UTF-8 when
// every byte is valid UTF-8, otherwise the ANSI code page. Fails on an empty text, on invalid
// UTF-8 where UTF-8 is required (under the mark, or chosen), and on read errors.
Status inspectText(ByteSource& source, const std::string& displayName, TextEncoding encoding,
                   TextInfo& info);

// The second pass: decodes the source, from its first byte, into UTF-8 in caller-sized
// pieces. Unpaired UTF-16 surrogates and a final odd byte become U+FFFD. A source whose bytes
// no longer match what inspectText() saw fails with a message saying it changed.
class TextDecoder {
public:
    // The smallest capacity decode() accepts.
    static constexpr std::size_t kMinimumCapacity = 16;

    TextDecoder(ByteSource& source, const TextInfo& info, std::string displayName);

    // Writes up to `capacity` bytes of UTF-8, always whole characters. Returns the count; 0
    // at the end of the text or on failure (then status() says which).
    std::size_t decode(char* out, std::size_t capacity);
    const Status& status() const { return status_; }

private:
    std::int64_t readRaw(unsigned char* buffer, std::size_t capacity);
    bool finishInput();
    std::size_t decodeUtf8(char* out, std::size_t capacity);
    std::size_t decodeUtf16(char* out, std::size_t capacity);
    std::size_t decodeSingleByte(char* out, std::size_t capacity);
    std::size_t decodeMultiByte(char* out, std::size_t capacity);
    std::size_t fail(Status status);

    ByteSource& source_;
    TextInfo info_;
    std::string displayName_;
    Status status_;
    bool started_ = false;
    bool atEnd_ = false;
    std::uint64_t remaining_ = 0;  // bytes still expected from the source
    ContentChecksum checksum_;
    std::vector<unsigned char> raw_;
    struct AnsiCharacter {
        char bytes[4];  // UTF-8, padded
        unsigned char length;
    };
    std::vector<AnsiCharacter> ansiTable_;  // for every byte
    unsigned char carry_[4] = {};
    std::size_t carryLength_ = 0;
    unsigned pendingHighSurrogate_ = 0;
    std::string decoded_;  // multi-byte code pages: decoded text not yet handed out
    std::size_t decodedOffset_ = 0;
    bool inputDone_ = false;
};

// The UTF-16 length of a piece of valid UTF-8.
std::uint64_t utf16Length(const char* utf8, std::size_t size);

// Where a piece of UTF-8 stops being valid. Returns the length of its longest prefix of whole
// valid characters; `invalid` tells whether the byte there starts an invalid sequence (true)
// or a sequence cut off by the end of the piece (false). Adds the prefix's UTF-16 length to
// `units`.
std::size_t validUtf8Prefix(const unsigned char* bytes, std::size_t size, bool& invalid,
                            std::uint64_t& units);

// Appends the UTF-8 form of a code point.
inline char* appendUtf8(char* out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        *out++ = static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

}  // namespace vyx
