// SPDX-License-Identifier: MIT
// Windows: a system code page that takes more than one byte a character (932, 936, 949,
// 950) or is UTF-8 (65001) is decoded in pieces that never split a character, whatever the
// pieces. Runs where the system's code page is such a one (scripts/wine-tests.sh runs the
// suite under 932 too); skipped elsewhere.

#include <gtest/gtest.h>

#include "os/system.h"
#include "word_lists.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace vyxtest {
namespace {

#ifdef _WIN32

// A word list in the system's code page, and its text in UTF-8: a name, a card whose
// translation holds the Japanese, Chinese and Korean characters and full-width forms the
// code page has (a few hundred; none that the card file escapes), and a last card.
struct Sample {
    std::string bytes;
    std::string utf8;
};

Sample sampleInSystemCodePage() {
    std::wstring text = L"N\r\nA\t";
    for (wchar_t c = 0x3041; c < 0x3100; ++c) {  // kana
        text += c;
    }
    for (wchar_t c = 0x4E00; c < 0x4F00; ++c) {  // common ideographs
        text += c;
    }
    for (wchar_t c = 0xAC00; c < 0xAC80; ++c) {  // hangul
        text += c;
    }
    for (wchar_t c = 0xFF01; c < 0xFF5F; ++c) {  // full-width forms
        text += c;
    }
    text += L"\r\nB\tC";
    Sample sample;
    std::wstring kept;
    for (const wchar_t c : text) {
        char bytes[8];
        BOOL lost = FALSE;
        const int length =
            WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &c, 1, bytes, sizeof bytes, nullptr,
                                GetACP() == CP_UTF8 ? nullptr : &lost);
        if (length > 0 && !lost) {
            sample.bytes.append(bytes, static_cast<std::size_t>(length));
            kept += c;
        }
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, kept.data(), static_cast<int>(kept.size()),
                                         nullptr, 0, nullptr, nullptr);
    sample.utf8.resize(static_cast<std::size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, kept.data(), static_cast<int>(kept.size()), sample.utf8.data(),
                        size, nullptr, nullptr);
    return sample;
}

bool multiByteSystemCodePage() {
    return vyx::platform::ansiCodePageHighHalf() == nullptr;
}

TEST(SystemMultiByteCodePage, TwoPiecesCutAnywhereDecodeAsTheWhole) {
    if (!multiByteSystemCodePage()) {
        GTEST_SKIP() << "the system's code page, " << vyx::platform::ansiCodePageName()
                     << ", has one byte a character";
    }
    const Sample sample = sampleInSystemCodePage();
    ASSERT_GT(sample.bytes.size(), sample.utf8.size() / 3) << "too few characters in the sample";
    const auto* bytes = reinterpret_cast<const unsigned char*>(sample.bytes.data());
    for (std::size_t cut = 0; cut <= sample.bytes.size(); ++cut) {
        std::string out;
        const std::size_t first = vyx::platform::decodeAnsiMultiByte(bytes, cut, false, out);
        ASSERT_LE(first, cut);
        // Whatever was left is at most the start of one character.
        ASSERT_LE(cut - first, 3u) << "cut at " << cut;
        const std::size_t second = vyx::platform::decodeAnsiMultiByte(
            bytes + first, sample.bytes.size() - first, true, out);
        ASSERT_EQ(first + second, sample.bytes.size()) << "cut at " << cut;
        ASSERT_EQ(out, sample.utf8) << "cut at " << cut;
    }
}

TEST(SystemMultiByteCodePage, CharacterCutOffByTheEndIsOneReplacement) {
    if (!multiByteSystemCodePage()) {
        GTEST_SKIP() << "the system's code page has one byte a character";
    }
    const Sample sample = sampleInSystemCodePage();
    // The first character of more than one byte, without its last byte.
    std::size_t at = 0;
    while (at < sample.bytes.size() && static_cast<unsigned char>(sample.bytes[at]) < 0x80) {
        ++at;
    }
    ASSERT_LT(at + 1, sample.bytes.size());
    const std::string cut = sample.bytes.substr(0, at + 1);
    std::string out;
    const std::size_t consumed = vyx::platform::decodeAnsiMultiByte(
        reinterpret_cast<const unsigned char*>(cut.data()), cut.size(), true, out);
    EXPECT_EQ(consumed, cut.size());
    EXPECT_EQ(out, cut.substr(0, at) + kReplacement);
}

// A whole word list without a mark in the system's code page converts to its cards.
TEST(SystemMultiByteCodePage, WordListConverts) {
    if (!multiByteSystemCodePage()) {
        GTEST_SKIP() << "the system's code page has one byte a character";
    }
    const Sample sample = sampleInSystemCodePage();
    const Converted converted = convert(sample.bytes);
    ASSERT_TRUE(converted.result.status.ok()) << converted.result.status.message();
    const std::size_t tab = sample.utf8.find('\t');
    const std::size_t end = sample.utf8.find("\r\n", tab);
    EXPECT_EQ(converted.document,
              cardDocument("N", {{"A", sample.utf8.substr(tab + 1, end - tab - 1)}, {"B", "C"}}));
}

#endif

}  // namespace
}  // namespace vyxtest
