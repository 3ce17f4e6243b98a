// SPDX-License-Identifier: MIT
#include "os/windows_calls.h"

#include <algorithm>

#include "os/fault_injection.h"
#include "os/input_file.h"
#include "os/system.h"
#include "vyx/wide_text.h"

namespace vyx::platform {

// Reads an input file through a Win32 handle, held as an integer with kNoHandle meaning none.
// open() stores the handle only after its checks pass; read(), rewind() and state() use it
// untested, so they need a successful open() first. open() reports failure in its Status, the
// others by -1 or false with the system's text in error_.
InputFile::~InputFile() {
    if (handle_ != kNoHandle) {
        CloseHandle(handleOf(handle_));
    }
}

Status InputFile::open(const std::string& path) {
    path_ = path;
    if (path.empty()) {
        return Status(ErrorKind::InvalidPath);
    }
    if (tooLong(path)) {
        return Status(ErrorKind::PathTooLong);
    }
    const std::wstring wide = widen(path);
    HANDLE handle = INVALID_HANDLE_VALUE;
    const DWORD code = withRetry(
        [&]() -> DWORD {
            // Asked inside the retried call, so an injected sharing violation is retried like a
            // real one.
            if (const DWORD injected = static_cast<DWORD>(injectedFault(Operation::OpenInput))) {
                return injected;
            }
            handle = CreateFileW(wide.c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
            return handle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        },
        [](DWORD error) {
            return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
        });
    if (code != 0) {
        return pathFailure(code, path, ErrorKind::CannotOpen);
    }
    // Devices and pipes can open successfully too, so the type is checked on the handle. It is
    // closed here because handle_, which the destructor looks at, is not set yet.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return Status(ErrorKind::NotRegularFile).setPath(path);
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    return {};
}

std::int64_t InputFile::read(void* buffer, std::size_t capacity) {
    DWORD code = static_cast<DWORD>(injectedFault(Operation::ReadInput));
    if (code == 0) {
        DWORD count = 0;
        // ReadFile takes a 32-bit length: uncapped, a capacity of 4 GiB would be cut to 0 and the
        // empty read taken for the end of the file.
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 30));
        if (ReadFile(handleOf(handle_), buffer, wanted, &count, nullptr)) {
            return count;
        }
        code = GetLastError();
    }
    error_ = systemErrorText(static_cast<int>(code));
    return -1;
}

bool InputFile::rewind() {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(handleOf(handle_), start, nullptr, FILE_BEGIN)) {
        error_ = systemErrorText(static_cast<int>(GetLastError()));
        return false;
    }
    return true;
}

bool InputFile::state(FileState& state) {
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handleOf(handle_), &information)) {
        error_ = systemErrorText(static_cast<int>(GetLastError()));
        return false;
    }
    const auto join = [](DWORD high, DWORD low) {
        // Widened before the shift, which would overrun a 32-bit DWORD: high 1 and low 5 give
        // 4294967301.
        return (static_cast<std::uint64_t>(high) << 32) | low;
    };
    state = FileState{};
    state.size = join(information.nFileSizeHigh, information.nFileSizeLow);
    state.stamps[0] =
        join(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime);
    state.stamps[1] =
        join(information.ftCreationTime.dwHighDateTime, information.ftCreationTime.dwLowDateTime);
    // The index identifies a file only within its volume, hence the serial number beside it.
    state.stamps[2] = join(information.nFileIndexHigh, information.nFileIndexLow);
    state.stamps[3] = information.dwVolumeSerialNumber;
    return true;
}

}  // namespace vyx::platform
