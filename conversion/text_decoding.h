// SPDX-License-Identifier: MIT
#pragma once

// Turning the word list's bytes into text, in two steps: inspectText() chooses the encoding and
// measures the text before the first card, and TextDecoder decodes it. Every encoding is
// decoded to UTF-8, the form the walk and the card file use; lengths are counted in UTF-16
// code units, the unit in which the word list's length and reading position are expressed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "byte_source.h"
#include "content_checksum.h"
#include "conversion.h"
#include "platform.h"
#include "status.h"
#include "utf8.h"
#include "vector_decoding.h"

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

struct TextInfo {
    Encoding encoding = Encoding::Utf8;
    const std::uint16_t* highHalf = nullptr;     // Encoding::SingleByte: bytes 80..FF
    MultiByteDecoder decodeMultiByte = nullptr;  // Encoding::MultiByte
    std::size_t markLength = 0;                  // bytes of the byte-order mark, 0 without one
    std::uint64_t byteCount = 0;                 // all bytes of the word list, the mark included
    std::uint64_t utf16Length = 0;               // UTF-16 code units of the decoded text

    // Where the converting pass starts: from `head`, the word list's first bytes as the first
    // pass read them, and on from where the source stands; or, when the first pass read
    // further than it kept (`readAgain`), from the source's first byte again.
    std::vector<unsigned char> head;
    bool readAgain = false;

    // How the converting pass knows that it reads the bytes the first pass measured: the
    // checksum (see ContentChecksum) of the first `checkedBytes` bytes, where the first pass
    // read them too, and the source's state, which must be the same at the end as here.
    std::uint64_t checkedBytes = 0;
    std::uint64_t checksum = 0;
    platform::FileState state;

    CodePageFallback fallback;

    // Set for text converted as UTF-8 before the first pass has measured it (see
    // beginUtf8()): the converting pass then checksums every byte, for the caller to hold
    // against the first pass's checksum, and checks nothing itself but the state at the end.
    bool checksumAll = false;
};

// The first pass: chooses the encoding and measures the text, reading no further than that
// takes. A mark decides; without one, `encoding` does, and TextEncoding::Automatic means UTF-8
// when every byte is valid UTF-8, otherwise the ANSI code page. UTF-16 and a single-byte code
// page are measured by the source's size: known from the first bytes, or once automatic text
// has shown its first invalid sequence. UTF-8 is read whole, to count its UTF-16 units. Fails
// on an empty text, on invalid UTF-8 where UTF-8 is required (under the mark, or chosen), and
// on read errors.
Status inspectText(ByteSource& source, const std::string& displayName, TextEncoding encoding,
                   TextInfo& info);

// Whether the word list reads as UTF-8 from its first bytes on: its UTF-8 mark, or no mark and
// `encoding` automatic or UTF-8. If so, `info` is set for converting it as UTF-8 at once, from
// where the source stands (the first bytes kept in `info.head`), while inspectText() measures
// it elsewhere: its length is the source's size now and it is checksummed whole (see
// TextInfo::checksumAll). Otherwise the source is rewound for inspectText(). Fails only on
// read errors.
Status beginUtf8(ByteSource& source, const std::string& displayName, TextEncoding encoding,
                 TextInfo& info, bool& utf8);

// The converting pass: decodes the text into UTF-8 in caller-sized pieces, from where
// inspectText() left the source (see TextInfo). Unpaired UTF-16 surrogates and a final odd
// byte become U+FFFD. A source that no longer holds what inspectText() measured (other bytes
// where it checked them, another length, another state at the end) fails with a message
// saying it changed.
class TextDecoder {
public:
    // The smallest capacity decode() accepts.
    static constexpr std::size_t kMinimumCapacity = 16;

    // `info` must outlive the decoder.
    TextDecoder(ByteSource& source, const TextInfo& info, std::string displayName);

    // Writes up to `capacity` bytes of UTF-8, always whole characters. Returns the count; 0
    // at the end of the text or on failure (then status() says which).
    std::size_t decode(char* out, std::size_t capacity);
    const Status& status() const { return status_; }
    // The checksum of every byte read, where TextInfo::checksumAll asks for it.
    std::uint64_t checksum() const { return checksum_.value(); }

private:
    bool start();
    std::int64_t readRaw(unsigned char* buffer, std::size_t capacity);
    // Counts bytes handed on to decoding, and checks those the first pass checked.
    bool account(const unsigned char* bytes, std::size_t size);
    bool finishInput();
    std::size_t decodeUtf8(char* out, std::size_t capacity);
    std::size_t decodeUtf16(char* out, std::size_t capacity);
    std::size_t decodeSingleByte(char* out, std::size_t capacity);
    std::size_t decodeMultiByte(char* out, std::size_t capacity);
    std::size_t fail(Status status);

    ByteSource& source_;
    const TextInfo& info_;
    std::string displayName_;
    Status status_;
    bool started_ = false;
    bool atEnd_ = false;
    std::uint64_t position_ = 0;  // bytes handed on to decoding, the mark included
    std::size_t headOffset_ = 0;  // the next byte of info_.head
    ContentChecksum checksum_;
    std::vector<unsigned char> raw_;
    struct AnsiCharacter {
        char bytes[4];  // UTF-8, padded
        unsigned char length;
    };
    std::vector<AnsiCharacter> ansiTable_;    // for every byte
    vector_decoding::OrderedRun orderedRun_;  // the code page's alphabet, in order
    unsigned char carry_[4] = {};
    std::size_t carryLength_ = 0;
    unsigned pendingHighSurrogate_ = 0;
    std::string decoded_;  // multi-byte code pages: decoded text not yet handed out
    std::size_t decodedOffset_ = 0;
    bool inputDone_ = false;
};

}  // namespace vyx
