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
#include "conversion.h"
#include "platform.h"
#include "scratch_directory.h"
#include "text_decoding.h"
#include "word_list.h"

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

// windows-1251, bytes 80 to FF, with the unassigned byte 98 as U+0098.
inline constexpr char32_t kWindows1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

inline void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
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
        appendUtf8(out, byte < 0x80 ? char32_t(byte) : kWindows1251High[byte - 0x80]);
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

inline Walk walk(std::string_view bytes, const std::string& displayName = "w.txt") {
    const ExactBytes exact(bytes);
    Recorder recorder;
    Walk result;
    result.status = vyx::readWordList(exact.view(), recorder, displayName);
    result.names = std::move(recorder.names);
    result.cards = std::move(recorder.cards);
    return result;
}

struct Converted {
    vyx::ConversionResult result;
    std::string document;
};

inline Converted convert(std::string_view bytes, vyx::SideOrder order = vyx::SideOrder::Normal,
                         vyx::ProgressObserver* progress = nullptr,
                         const std::string& displayName = "w.txt") {
    const ExactBytes exact(bytes);
    Converted converted;
    converted.result =
        vyx::convertBytes(exact.view(), order, converted.document, progress, displayName);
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
