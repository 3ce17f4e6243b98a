// SPDX-License-Identifier: MIT
#include "os/windows_calls.h"

#include "os/system.h"
#include "vyx/wide_text.h"

namespace vyx::platform {

// The limit counts UTF-16 units, so the UTF-8 path is widened first: 200 Cyrillic letters take 400
// bytes but count as 200 and pass.
bool tooLong(const std::string& path) {
    return widen(path).size() >= 248 && path.rfind("\\\\?\\", 0) != 0;
}

bool tooLongWide(const std::wstring& path) {
    return path.size() >= 248 && path.rfind(L"\\\\?\\", 0) != 0;
}

std::wstring fullPath(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length =
            GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            return {};
        }
        // On success the length leaves out the terminating NUL; when the buffer is too small it
        // includes it. A 300-character path first gives 301, and with a buffer of 301 then gives
        // 300, which is below the size.
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.assign(length, L'\0');
    }
    // Reached when the second buffer was too small as well, as when the current directory grew
    // between the calls.
    return {};
}

std::wstring directoryOfFull(const std::wstring& full) {
    // "C:\a\w.txt" gives "C:\a\"; without a separator the result is empty.
    const std::size_t separator = full.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : full.substr(0, separator + 1);
}

// Access denied can also be permanent, so repeats need a bound, as withRetry() has.
bool transient(DWORD code) {
    return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
           code == ERROR_ACCESS_DENIED;
}

Status pathFailure(DWORD code, const std::string& path, ErrorKind otherwise) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
            return Status(ErrorKind::FileNotFound);
        case ERROR_PATH_NOT_FOUND:
            return Status(ErrorKind::PathNotFound);
        case ERROR_FILENAME_EXCED_RANGE:
            return Status(ErrorKind::PathTooLong);
        case ERROR_INVALID_NAME:
            return Status(ErrorKind::InvalidPath);
        default:
            return Status::withSystem(otherwise, systemErrorText(static_cast<int>(code)))
                .setPath(path);
    }
}

}  // namespace vyx::platform
