// SPDX-License-Identifier: MIT
#pragma once

// Helpers of the conversion tests: encoders for building word lists in every encoding, a
// handler that records what a walk finds, and a progress recorder.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "card_files.h"
#include "decode/code_pages.h"
#include "decode/utf8.h"
#include "os/system.h"
#include "scratch_directory.h"
#include "vyx/conversion.h"
#include "walk/read_word_list.h"

namespace vyxtest {

inline const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// A word list without a mark that is not UTF-8 is read in the ANSI code page. The
// expectations here take that to be windows-1251, as it is on POSIX, and on Windows under a
// Russian system code page; under any other the test is skipped.
inline bool readInAnotherCodePage(std::string_view bytes) {
    if (vyx::platform::ansiCodePageName() == "windows-1251") {
        return false;
    }
    for (const std::string_view mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        if (bytes.substr(0, mark.size()) == mark) {
            return false;
        }
    }
    bool invalid = false;
    std::uint64_t units = 0;
    return vyx::validUtf8Prefix(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                invalid, units) != bytes.size();
}

#define VYX_SKIP_UNLESS_READ_AS_WINDOWS1251(bytes)                            \
    if (::vyxtest::readInAnotherCodePage(bytes))                              \
    GTEST_SKIP() << "no mark and not UTF-8: read in the system's code page, " \
                 << vyx::platform::ansiCodePageName() << ", which these expectations are not for"

// windows-1251, bytes 80 to FF: the library's own table, which the code page tests hold
// against the system's iconv.
inline const std::uint16_t* const kWindows1251High =
    vyx::codePageHighHalf(vyx::TextEncoding::Windows1251);

// Appends a character in UTF-8.
inline void appendUtf8(std::string& out, char32_t c) {
    char bytes[4];
    out.append(bytes, static_cast<std::size_t>(vyx::appendUtf8(bytes, c) - bytes));
}

inline std::string utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        appendUtf8(out, c);
    }
    return out;
}

// Every byte read as windows-1251, the result in UTF-8.
inline std::string fromWindows1251(std::string_view bytes) {
    std::string out;
    for (char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        appendUtf8(out, byte < 0x80 ? char32_t(byte) : char32_t(kWindows1251High[byte - 0x80]));
    }
    return out;
}

// `utf8` written in the single-byte code page `encoding` with the library's own tables; a
// character the code page lacks becomes '?', which no expectation holds.
inline std::string inCodePage(std::string_view utf8, vyx::TextEncoding encoding) {
    const std::uint16_t* high = vyx::codePageHighHalf(encoding);
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        i += static_cast<std::size_t>(length);
        int byte = c < 0x80 ? static_cast<int>(c) : 0x80;
        while (c >= 0x80 && byte <= 0xFF && high[byte - 0x80] != c) {
            ++byte;
        }
        out += byte <= 0xFF ? static_cast<char>(byte) : '?';
    }
    return out;
}

// UTF-16 code units as bytes, with the byte-order mark first. Any unit value is allowed,
// so unpaired surrogates can be written.
inline std::string utf16(const std::u16string& units, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

inline std::u16string toUtf16(std::u32string_view text) {
    std::u16string out;
    for (char32_t c : text) {
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// Copies `bytes` into a heap block of exactly their size, so that a read past the end is
// caught by the address sanitizer.
class ExactBytes {
public:
    explicit ExactBytes(std::string_view bytes)
        : size_(bytes.size()), data_(new char[bytes.size() == 0 ? 1 : bytes.size()]) {
        std::copy(bytes.begin(), bytes.end(), data_.get());
    }
    std::string_view view() const { return {size_ == 0 ? nullptr : data_.get(), size_}; }

private:
    std::size_t size_;
    std::unique_ptr<char[]> data_;
};

// Records what a walk of a word list finds.
class Recorder : public vyx::WordListHandler {
public:
    void nameRead(std::string_view name) override { names.emplace_back(name); }
    void cardRead(std::string_view word, std::string_view translation) override {
        cards.emplace_back(std::string(word), std::string(translation));
    }
    std::vector<std::string> names;
    Cards cards;
};

struct Walk {
    vyx::Status status;
    std::vector<std::string> names;
    Cards cards;
};

// The walk and the conversion of a list in memory; errors name it `displayName`, as they name
// a file that convertFile() converts.
inline Walk walk(std::string_view bytes, const std::string& displayName = "w.txt") {
    const ExactBytes exact(bytes);
    Recorder recorder;
    Walk result;
    result.status = vyx::readWordList(exact.view(), recorder);
    result.status.orPath(displayName);
    result.names = std::move(recorder.names);
    result.cards = std::move(recorder.cards);
    return result;
}

struct Converted {
    vyx::ConversionResult result;
    std::string document;
};

// Both read the plain format unless told otherwise: most tests hold the plain reading.
inline Converted convert(std::string_view bytes, vyx::SideOrder order = vyx::SideOrder::Normal,
                         vyx::ProgressObserver* progress = nullptr,
                         const std::string& displayName = "w.txt",
                         vyx::ListFormat format = vyx::ListFormat::Plain) {
    const ExactBytes exact(bytes);
    Converted converted;
    vyx::ConversionOptions options;
    options.order = order;
    options.format = format;
    converted.result = vyx::convertBytes(exact.view(), options, converted.document, progress);
    converted.result.status.orPath(displayName);
    return converted;
}

// Records the progress calls as "max N" and "pos N"; asks to cancel on the given question
// (1 = the first time it is asked), never when 0.
class ProgressLog : public vyx::ProgressObserver {
public:
    explicit ProgressLog(int cancelOnQuestion = 0) : cancelOnQuestion_(cancelOnQuestion) {}

    void maximumChanged(std::uint64_t maximum) override {
        events.push_back("max " + std::to_string(maximum));
    }
    void positionChanged(std::uint64_t position) override {
        events.push_back("pos " + std::to_string(position));
    }
    bool cancelRequested() const override {
        ++questions;
        return questions == cancelOnQuestion_;
    }

    std::vector<std::string> events;
    mutable int questions = 0;

private:
    int cancelOnQuestion_;
};

}  // namespace vyxtest
