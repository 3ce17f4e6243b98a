// SPDX-License-Identifier: MIT
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>

#include "os/scratch_file.h"
#include "os/system.h"
#include "os/temporary_name.h"
#include "vyx/wide_text.h"

namespace vyx::platform {

namespace {

// Keeps spooled bytes in a hidden temporary file that is opened once and used through that handle
// until the destructor closes it. The handle is stored as an integer, and handleOf turns it back
// for each system call. Writing and reading move the same file pointer, so a caller rewinds
// between the two, while clear() also drops the contents. Failures of create, write and clear come
// back as a Status; the others leave their text in error_.
HANDLE handleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}
constexpr std::intptr_t kNoHandle = -1;

using vyx::narrow;

}  // namespace

ScratchFile::~ScratchFile() {
    if (handle_ != kNoHandle) {
        CloseHandle(handleOf(handle_));
    }
}

Status ScratchFile::failure(ErrorKind kind, int code) const {
    return Status::withSystem(kind, systemErrorText(code)).setPath(directory_);
}

Status ScratchFile::create() {
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, path);
    // On success the length excludes the terminating null; a length above MAX_PATH is the size the
    // buffer would have needed, and the path was not filled in.
    if (length == 0 || length > MAX_PATH) {
        return failure(ErrorKind::CannotCreateTemporary, static_cast<int>(GetLastError()));
    }
    const std::wstring directory(path, length);
    directory_ = narrow(directory);
    const int result = createUnderFreshName(ERROR_FILE_EXISTS, [&](const std::string& name) {
        // The temporary path ends in a backslash, so the name is appended as it is.
        const std::wstring candidate = directory + widen(name);
        // Deleted by the system when the last handle closes, however the program ends.
        const HANDLE handle =
            CreateFileW(candidate.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN |
                            FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_SEQUENTIAL_SCAN,
                        nullptr);
        // CREATE_NEW fails with ERROR_FILE_EXISTS rather than open a file already there. handle_
        // is set on success alone, so a failed attempt leaves the destructor nothing to close.
        if (handle == INVALID_HANDLE_VALUE) {
            return static_cast<int>(GetLastError());
        }
        handle_ = reinterpret_cast<std::intptr_t>(handle);
        return 0;
    });
    return result == 0 ? Status{} : failure(ErrorKind::CannotCreateTemporary, result);
}

Status ScratchFile::write(const char* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size != 0) {
        DWORD count = 0;
        // WriteFile takes a 32-bit length, so larger sizes are cut before the cast: 3 GiB goes out
        // as three pieces of 1 GiB.
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        if (!WriteFile(handleOf(handle_), bytes, wanted, &count, nullptr)) {
            return failure(ErrorKind::CannotWriteTemporary, static_cast<int>(GetLastError()));
        }
        bytes += count;
        size -= count;
    }
    return {};
}

bool ScratchFile::sendToStandardOutput(bool& sent) {
    sent = false;  // copied through the program, as the console may need
    return rewind();
}

Status ScratchFile::clear() {
    LARGE_INTEGER start{};
    // SetEndOfFile cuts the file at the current pointer, so the move to the start must come first.
    // It also leaves the pointer where the next write belongs.
    if (!SetFilePointerEx(handleOf(handle_), start, nullptr, FILE_BEGIN) ||
        !SetEndOfFile(handleOf(handle_))) {
        return failure(ErrorKind::CannotWriteTemporary, static_cast<int>(GetLastError()));
    }
    return {};
}

std::int64_t ScratchFile::read(void* buffer, std::size_t capacity) {
    DWORD count = 0;
    // Capped like a write, so one call may return less than a very large capacity; zero means the
    // end of the file.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 30));
    if (!ReadFile(handleOf(handle_), buffer, wanted, &count, nullptr)) {
        error_ = systemErrorText(static_cast<int>(GetLastError()));
        return -1;
    }
    return count;
}

bool ScratchFile::rewind() {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(handleOf(handle_), start, nullptr, FILE_BEGIN)) {
        error_ = systemErrorText(static_cast<int>(GetLastError()));
        return false;
    }
    return true;
}

bool ScratchFile::state(FileState& state) {
    LARGE_INTEGER size{};
    // Asking for the size does not move the file pointer, so this can be called in the middle of
    // reading.
    if (!GetFileSizeEx(handleOf(handle_), &size)) {
        error_ = systemErrorText(static_cast<int>(GetLastError()));
        return false;
    }
    // Resets the fields other than the size to their defaults, so nothing the caller had there
    // remains.
    state = FileState{};
    state.size = static_cast<std::uint64_t>(size.QuadPart);
    return true;
}

}  // namespace vyx::platform
