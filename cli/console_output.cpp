// SPDX-License-Identifier: MIT
#include "console_output.h"

#include "vyx/wide_text.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace vyxconv {

#ifdef _WIN32

namespace {

// Sends UTF-8 text to the standard streams, with one implementation for Windows and one for POSIX.
// On Windows each write asks whether the stream is a console and converts the text to UTF-16 only
// then. This flag, set by setUpStandardStreams and read by progressLineSupported, stays false
// until that setup has run.
bool virtualTerminal = false;

// The console behind a standard stream, or null when the stream goes to a file or a pipe.
HANDLE consoleOf(std::FILE* stream) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    // GetConsoleMode fails for a file or a pipe, which is how those are told from a console.
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

void setUpStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    if (const HANDLE console = consoleOf(stderr)) {
        DWORD mode = 0;
        GetConsoleMode(console, &mode);
        virtualTerminal = (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
                          SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
    }
}

bool writeText(std::FILE* stream, const std::string& text) {
    if (text.empty()) {
        return std::fflush(stream) == 0;
    }
    const HANDLE console = consoleOf(stream);
    if (console == nullptr) {
        return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
               std::fflush(stream) == 0;
    }
    // WriteConsoleW bypasses the C library's buffer, so text still held there must go out first to
    // keep its order.
    std::fflush(stream);
    const std::wstring wide = vyx::widen(text);
    const wchar_t* rest = wide.data();
    DWORD left = static_cast<DWORD>(wide.size());
    while (left != 0) {
        DWORD written = 0;
        // One call may write only part of the text, so the loop goes on from there. Zero
        // characters written counts as failure, or it would never end.
        if (!WriteConsoleW(console, rest, left, &written, nullptr) || written == 0) {
            return false;
        }
        rest += written;
        left -= written;
    }
    return true;
}

bool progressLineSupported() {
    return virtualTerminal;
}

#else

void setUpStandardStreams() {}

bool writeText(std::FILE* stream, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::fflush(stream) == 0;
}

bool progressLineSupported() {
    return isatty(fileno(stderr)) != 0;
}

#endif

}  // namespace vyxconv
