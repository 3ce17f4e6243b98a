// SPDX-License-Identifier: MIT
#pragma once

// Turning the word list's bytes into text in one pass: the byte-order mark or the caller's
// choice decides the encoding, every encoding is decoded to UTF-8 (the form the walk and the
// card file use), and UTF-8 is validated as it goes. Left automatic, text without a mark is
// taken for UTF-8 until its first invalid sequence; there the decoder stops and asks to be
// started over in the ANSI code page (see restartInCodePage()), and the run starts its output
// over with it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "decode/ansi_code_page.h"
#include "decode/encoding_guess.h"
#include "decode/line_count.h"
#include "interfaces/byte_source.h"
#include "vyx/options.h"
#include "vyx/report.h"
#include "vyx/status.h"

namespace vyx {

// How the bytes after the mark are decoded: UTF-8, UTF-16, a single-byte code page (one table
// look-up a byte) or a multi-byte ANSI code page (through the system).
// `Mixed`: UTF-8 line by line, each line that is not valid UTF-8 in a single-byte code page.
enum class Encoding {
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian,
    Utf32LittleEndian,
    Utf32BigEndian,
    SingleByte,
    MultiByte,
    Mixed
};

// The reading a decoder settled on, enough to decode the same text again from its start.
struct Reading {
    Encoding encoding = Encoding::Utf8;
    bool strict = true;                          // Encoding::Utf8: refuse invalid sequences
    const std::uint16_t* highHalf = nullptr;     // Encoding::SingleByte: bytes 80..FF
    MultiByteDecoder decodeMultiByte = nullptr;  // Encoding::MultiByte
    std::size_t markLength = 0;                  // bytes of the byte-order mark, 0 without one
    // The encoding as users name it; Automatic for a multi-byte ANSI code page.
    TextEncoding name = TextEncoding::Utf8;
    // Encoding::Mixed: lines (from 1, in order) that turned out not to be UTF-8 only after
    // characters of more than one byte had been handed on from them (a line longer than a
    // piece): read in the code page from their first byte.
    std::vector<std::uint64_t> codePageLinesFromStart;
};

class TextDecoder {
public:
    // The smallest capacity decode() accepts.
    static constexpr std::size_t kMinimumCapacity = 16;

    // Reads `source` from its first byte; the mark, or else `requested`, decides the encoding.
    // With `guess`, text without a mark that is not UTF-8 is read in the encoding its letters
    // point to (see decode/encoding_guess.h), lines that are UTF-8 among others as UTF-8, and
    // UTF-16 is recognised without its mark; without, it is read in the ANSI code page.
    TextDecoder(ByteSource& source, TextEncoding requested, bool guess = true);
    // Decodes `source` again from its first byte, as an earlier decoder read it.
    TextDecoder(ByteSource& source, const Reading& reading);

    // Reads the mark (or the first bytes), chooses the encoding and notes the source's state.
    // Fails on an empty text, an encoding that is not available, and read errors; with
    // `guess`, also on a file that is plainly no text (see decode/file_signature.h). decode()
    // calls it where the caller did not.
    Status open();

    // Writes up to `capacity` bytes of UTF-8, always whole characters. Returns the count; 0
    // at the end of the text, on failure (see status()) and when the text must be read again
    // in the code page (see restartNeeded()). Unpaired UTF-16 surrogates and a final odd byte
    // become U+FFFD. At the end it checks that the source still is what it was at the start
    // (its size, times and identity) and fails with ErrorKind::ChangedWhileReading if not.
    std::size_t decode(char* out, std::size_t capacity);
    const Status& status() const { return status_; }

    // Automatic text that is not valid UTF-8 after all, or (Encoding::Mixed) whose lines that
    // are not UTF-8 turned out, all of them weighed together, to be in another code page than
    // the one they were read in: what was decoded is void.
    bool restartNeeded() const { return restartNeeded_; }
    // Reads the text again from its first byte: in the ANSI code page, having found the line
    // and byte of its first invalid sequence for the report; or, for Encoding::Mixed, with the
    // code page its other lines' letters chose, which is then kept. Fails on read errors.
    Status restartInCodePage();
    // Reads the text again from its first byte as it was read (the walk found that the list
    // must be read otherwise), keeping what was found of its encoding. Fails on read errors.
    Status startOver();

    // Set once the text was read in the code page for not being UTF-8.
    const CodePageFallback& fallback() const { return fallback_; }
    // Whether the encoding was chosen by the text's letters (see decode/encoding_guess.h).
    bool guessed() const { return guessed_; }
    // Encoding::Mixed: the lines read in the code page, how many and the first one's line.
    std::uint64_t codePageLines() const { return codePageLines_; }
    std::uint64_t firstCodePageLine() const { return firstCodePageLine_; }
    const Reading& reading() const { return reading_; }

    // The word list's size when it was opened, its mark included.
    std::uint64_t size() const { return initial_.size; }
    // The 0-based index of the byte after the one from which the decoded byte at `offset`
    // (counted from the first decoded byte) came, for progress: exact at the end of every
    // piece decode() returned, and in between as far as the piece's own proportion tells.
    // Valid for offsets within the last few pieces.
    std::uint64_t rawPosition(std::uint64_t offset) const;

private:
    bool start();  // open(), as decode() needs it
    std::int64_t readRaw(unsigned char* buffer, std::size_t capacity);
    // UTF-16 and UTF-32: reads up to `capacity` bytes into raw_ behind the bytes of a unit cut
    // off last time (carry_), as readRaw() does.
    std::int64_t readBehindCarry(std::size_t capacity);
    bool finishInput();
    std::size_t fail(Status status);
    // Bytes of the source handed on to decoding, the mark included.
    std::uint64_t consumed() const { return position_ - (head_.size() - headOffset_); }
    std::size_t invalidUtf8(std::uint64_t offset);
    void recordPiece(std::size_t decoded);
    std::size_t decodeUtf8(char* out, std::size_t capacity);
    std::size_t decodeUtf16(char* out, std::size_t capacity);
    std::size_t decodeUtf32(char* out, std::size_t capacity);
    std::size_t decodeSingleByte(char* out, std::size_t capacity);
    std::size_t decodeMultiByte(char* out, std::size_t capacity);
    std::size_t decodeMixed(char* out, std::size_t capacity);
    // Appends `size` bytes at `bytes` decoded in the single-byte code page.
    char* putSingleByte(char* out, const unsigned char* bytes, std::size_t size);
    // Chooses what reads text that turned out not to be UTF-8; see restartInCodePage().
    Status chooseCodePage();
    // The code page a guess chooses: its own where it is confident and not the ANSI code page,
    // otherwise the ANSI code page.
    struct CodePageChoice {
        const std::uint16_t* highHalf = nullptr;  // null for a multi-byte ANSI code page
        TextEncoding name = TextEncoding::Automatic;
        std::string codePageName;
        bool guessed = false;
    };
    static CodePageChoice choiceOf(const EncodingGuess& guess, const AnsiCodePage& codePage);
    // Encoding::Mixed at the end of the text: asks for a restart where the lines read in the
    // code page, weighed together, choose another one, or where a line turned out not to be
    // UTF-8 too late; see restartInCodePage().
    void settleMixedCodePage();
    // Takes up to `size` bytes of a line read in the code page into the letters that choose
    // it at the end.
    void pool(const unsigned char* bytes, std::size_t size);
    // Left automatic, fails on a head read in 8 bits that holds binary data; true otherwise.
    bool refuseNonText();

    ByteSource& source_;
    TextEncoding requested_ = TextEncoding::Automatic;
    bool guess_ = true;
    Reading reading_;
    bool choose_ = false;  // the encoding is still to be chosen from the first bytes
    Status status_;
    bool started_ = false;
    bool atEnd_ = false;
    bool restartNeeded_ = false;
    CodePageFallback fallback_;
    FileState initial_;
    std::uint64_t position_ = 0;       // bytes read from the source, the mark included
    std::uint64_t utf8Units_ = 0;      // UTF-16 units of the UTF-8 validated so far
    std::uint64_t invalidOffset_ = 0;  // of the first invalid sequence, when restartNeeded_
    std::vector<unsigned char> raw_;
    std::vector<unsigned char> head_;  // bytes read to find the mark, not yet decoded
    std::size_t headOffset_ = 0;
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
    bool guessed_ = false;
    LineCounter lines_;  // Encoding::Mixed: the raw lines decoded
    std::uint64_t codePageLines_ = 0;
    std::uint64_t firstCodePageLine_ = 0;
    // Encoding::Mixed: the line being decoded, which may come in several pieces. Its bytes so
    // far: some (true) or none; whether they hold characters of more than one byte handed on
    // as UTF-8; whether it is read in the code page, and whether only after such characters.
    bool lineStarted_ = false;
    bool lineHeldUtf8_ = false;
    bool lineInCodePage_ = false;
    bool lineLate_ = false;
    std::size_t nextCodePageLine_ = 0;  // in reading_.codePageLinesFromStart
    // The start of the lines read in the code page, all of them together (as much as a guess
    // weighs), the lines found too late to be read so from their start, and whether the code
    // page stays as it is (it was chosen from all of them, or given with the reading).
    std::string pooled_;
    std::vector<std::uint64_t> lateLines_;
    bool codePageFixed_ = false;
    bool mixedRestart_ = false;  // restartNeeded_ for the reason above, with `chosen_`
    CodePageChoice chosen_;

    // The last pieces handed out: where each began and ended, decoded and raw.
    struct Piece {
        std::uint64_t decodedEnd = 0;
        std::uint64_t rawEnd = 0;
    };
    static constexpr std::size_t kPieces = 8;
    Piece pieces_[kPieces];
    std::size_t pieceCount_ = 0;
    std::uint64_t decodedTotal_ = 0;
};

}  // namespace vyx
