// SPDX-License-Identifier: MIT
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <array>

#include "os/system.h"
#include "os/windows1251.h"
#include "vyx/wide_text.h"

namespace vyx::platform {

std::string systemErrorText(int code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) {
        return "System error " + std::to_string(code);
    }
    std::string message = narrow(std::wstring_view(text, length));
    LocalFree(text);
    // The system's texts end in ".\r\n"; the caller adds the full stop where it belongs.
    while (!message.empty() &&
           (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
        message.pop_back();
    }
    return message;
}

namespace {

// The system's ANSI code page when a character may take more than one byte in it.
bool multiByteAnsiCodePage() {
    static const bool multiByte = [] {
        CPINFO info;
        return GetACP() == CP_UTF8 || (GetCPInfo(CP_ACP, &info) && info.MaxCharSize != 1);
    }();
    return multiByte;
}

// How many of the `size` bytes end on a whole character of `codePage`, the rest being the
// start of a character that the next bytes finish.
std::size_t wholeCharacters(UINT codePage, const unsigned char* bytes, std::size_t size) {
    if (codePage == CP_UTF8) {
        // Back over at most three continuation bytes to the start of the last character.
        std::size_t start = size;
        for (int back = 0; back < 4 && start > 0; ++back) {
            --start;
            if ((bytes[start] & 0xC0) != 0x80) {
                break;
            }
        }
        if (start == size) {
            return size;
        }
        const unsigned char lead = bytes[start];
        const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xC2 && lead <= 0xDF ? 2
                                                                  : 1;
        return start + length > size ? start : size;
    }
    std::size_t whole = 0;
    while (whole < size) {
        if (IsDBCSLeadByteEx(codePage, bytes[whole])) {
            if (whole + 1 == size) {
                break;
            }
            whole += 2;
        } else {
            ++whole;
        }
    }
    return whole;
}

// Appends whole characters of `codePage` to `out` as UTF-8.
void appendDecoded(UINT codePage, const unsigned char* bytes, std::size_t size, std::string& out) {
    std::wstring wide;
    const char* text = reinterpret_cast<const char*>(bytes);
    const int length = MultiByteToWideChar(codePage, 0, text, static_cast<int>(size), nullptr, 0);
    if (length <= 0) {
        for (std::size_t i = 0; i < size; ++i) {
            out += "\xEF\xBF\xBD";
        }
        return;
    }
    wide.resize(static_cast<std::size_t>(length));
    MultiByteToWideChar(codePage, 0, text, static_cast<int>(size), wide.data(), length);
    out += narrow(std::wstring_view(wide.data(), static_cast<std::size_t>(length)));
}

}  // namespace

const std::uint16_t* ansiCodePageHighHalf() {
    // The characters of bytes 80..FF in the system's ANSI code page when it has one byte a
    // character; null when it has more (decodeAnsiMultiByte decodes those).
    static const std::array<std::uint16_t, 128> table = [] {
        std::array<std::uint16_t, 128> result = kWindows1251HighHalf;
        if (multiByteAnsiCodePage()) {
            return result;
        }
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const char narrowByte = static_cast<char>(byte);
            wchar_t wide = 0;
            if (MultiByteToWideChar(CP_ACP, 0, &narrowByte, 1, &wide, 1) == 1) {
                result[static_cast<std::size_t>(byte - 0x80)] = static_cast<std::uint16_t>(wide);
            }
        }
        return result;
    }();
    return multiByteAnsiCodePage() ? nullptr : table.data();
}

std::string ansiCodePageName() {
    const UINT codePage = GetACP();
    if (codePage == CP_UTF8) {
        return "utf-8";
    }
    if (codePage == 874 || (codePage >= 1250 && codePage <= 1258)) {
        return "windows-" + std::to_string(codePage);
    }
    return "cp" + std::to_string(codePage);
}

std::size_t decodeAnsiMultiByte(const unsigned char* bytes, std::size_t size, bool final,
                                std::string& out) {
    const UINT codePage = GetACP();
    // In pieces that the system's int-sized lengths can take, each ending on a whole
    // character; a piece holds far more than one character, so only the text's end can
    // leave the start of a character behind.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    std::size_t consumed = 0;
    while (consumed < size) {
        const std::size_t piece = std::min(size - consumed, kPiece);
        const std::size_t whole = wholeCharacters(codePage, bytes + consumed, piece);
        if (whole == 0) {
            break;
        }
        appendDecoded(codePage, bytes + consumed, whole, out);
        consumed += whole;
    }
    if (final && consumed < size) {
        // A character cut off by the end of the text.
        out += "\xEF\xBF\xBD";
        consumed = size;
    }
    return consumed;
}

}  // namespace vyx::platform
