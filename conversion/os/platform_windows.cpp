// SPDX-License-Identifier: MIT
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <array>
#include <limits>

#include "decode/windows1251.h"
#include "os/fault_injection.h"
#include "os/platform.h"
#include "os/temporary_name.h"
#include "vyx/wide_text.h"

namespace vyx::platform {

namespace {

using vyx::narrow;
using vyx::widen;

// Paths this long fail in the Windows file services unless they carry the extended-length
// prefix.
bool tooLong(const std::string& path) {
    return widen(path).size() >= 248 && path.rfind("\\\\?\\", 0) != 0;
}

// The full path the file services would make of `path`, as a Windows path: a relative or
// drive-relative path ("C:w.txt") against the current directory of its drive, "/" as "\\",
// "." and ".." resolved. Empty when the system cannot make one.
std::wstring fullPath(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length =
            GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            return {};
        }
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.assign(length, L'\0');
    }
    return {};
}

bool tooLongWide(const std::wstring& path) {
    return path.size() >= 248 && path.rfind(L"\\\\?\\", 0) != 0;
}

std::wstring directoryOfFull(const std::wstring& full) {
    const std::size_t separator = full.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : full.substr(0, separator + 1);
}

// Errors that a file just closed by its writer can cause for a moment while another program
// (a virus scanner, an indexer) holds it open.
bool transient(DWORD code) {
    return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
           code == ERROR_ACCESS_DENIED;
}

// Runs `attempt` (which returns 0 or a Win32 error code) again after a short pause while it
// fails with one of `retryable`'s errors, for about a second at most.
template <typename Attempt, typename Retryable>
DWORD withRetry(Attempt attempt, Retryable retryable) {
    static constexpr DWORD kPauses[] = {10, 20, 40, 80, 160, 250, 250, 250};
    DWORD code = attempt();
    for (const DWORD pause : kPauses) {
        if (code == 0 || !retryable(code)) {
            break;
        }
        Sleep(pause);
        code = attempt();
    }
    return code;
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

HANDLE handleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}
constexpr std::intptr_t kNoHandle = -1;

}  // namespace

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

// --- InputFile -----------------------------------------------------------------------------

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
        return (static_cast<std::uint64_t>(high) << 32) | low;
    };
    state = FileState{};
    state.size = join(information.nFileSizeHigh, information.nFileSizeLow);
    state.stamps[0] =
        join(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime);
    state.stamps[1] =
        join(information.ftCreationTime.dwHighDateTime, information.ftCreationTime.dwLowDateTime);
    state.stamps[2] = join(information.nFileIndexHigh, information.nFileIndexLow);
    state.stamps[3] = information.dwVolumeSerialNumber;
    return true;
}

// --- AtomicFileWriter ----------------------------------------------------------------------

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

Status AtomicFileWriter::createFailure(int code) const {
    return pathFailure(static_cast<DWORD>(code), targetPath_, ErrorKind::CannotCreate);
}

Status AtomicFileWriter::open() {
    discard();
    const std::string& targetPath = targetPath_;
    keepMode_ = false;
    if (tooLong(targetPath)) {
        return Status(ErrorKind::PathTooLong);
    }
    // The file services are handed full paths: ReplaceFileW fails on some relative ones, and
    // the temporary file belongs beside the card file even for a drive-relative path.
    const std::wstring fullTarget = fullPath(widen(targetPath));
    if (fullTarget.empty()) {
        return createFailure(static_cast<int>(GetLastError()));
    }
    if (tooLongWide(fullTarget)) {
        return Status(ErrorKind::PathTooLong);
    }
    fullTargetPath_ = narrow(fullTarget);
    const DWORD attributes = GetFileAttributesW(fullTarget.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) {
            return createFailure(ERROR_ACCESS_DENIED);
        }
        // ReplaceFileW keeps the old file's attributes and security on commit.
        keepMode_ = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    }
    const std::wstring directory = directoryOfFull(fullTarget);
    const int result = createUnderFreshName(ERROR_FILE_EXISTS, [&](const std::string& name) {
        const std::wstring candidate = directory + widen(name);
        if (tooLongWide(candidate)) {
            return static_cast<int>(ERROR_FILENAME_EXCED_RANGE);
        }
        if (const int code = injectedFault(Operation::CreateTemporary); code != 0) {
            return code;
        }
        const HANDLE handle = CreateFileW(candidate.c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            return static_cast<int>(GetLastError());
        }
        temporaryPath_ = narrow(candidate);
        handle_ = reinterpret_cast<std::intptr_t>(handle);
        return 0;
    });
    return result == 0 ? Status{} : createFailure(result);
}

Status AtomicFileWriter::write(const char* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size != 0) {
        DWORD code = static_cast<DWORD>(injectedFault(Operation::WriteTemporary));
        DWORD count = 0;
        if (code == 0) {
            const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
            code =
                WriteFile(handleOf(handle_), bytes, wanted, &count, nullptr) ? 0 : GetLastError();
        }
        if (code != 0) {
            return createFailure(static_cast<int>(code));
        }
        bytes += count;
        size -= count;
    }
    return {};
}

Status AtomicFileWriter::commit() {
    DWORD code = static_cast<DWORD>(injectedFault(Operation::SyncTemporary));
    if (code == 0 && !FlushFileBuffers(handleOf(handle_))) {
        code = GetLastError();
    }
    if (code != 0) {
        return createFailure(static_cast<int>(code));
    }
    CloseHandle(handleOf(handle_));
    handle_ = kNoHandle;
    const std::wstring target = widen(fullTargetPath_);
    const std::wstring temporary = widen(temporaryPath_);
    const auto move = [&]() -> DWORD {
        return MoveFileExW(temporary.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? 0
                   : GetLastError();
    };
    code = withRetry(
        [&]() -> DWORD {
            if (const DWORD injected = static_cast<DWORD>(injectedFault(Operation::Rename))) {
                return injected;
            }
            if (!keepMode_) {
                return move();
            }
            return ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                       ? 0
                       : GetLastError();
        },
        transient);
    if (code == ERROR_UNABLE_TO_MOVE_REPLACEMENT && keepMode_) {
        // ReplaceFileW has already removed the old card file but could not rename the new
        // one: the temporary file is all there is now, so it is moved into place, never
        // deleted.
        code = withRetry(move, transient);
    }
    if (code != 0) {
        return createFailure(static_cast<int>(code));
    }
    temporaryPath_.clear();
    return {};
}

void AtomicFileWriter::discard() {
    if (handle_ != kNoHandle) {
        CloseHandle(handleOf(handle_));
        handle_ = kNoHandle;
    }
    if (!temporaryPath_.empty()) {
        DeleteFileW(widen(temporaryPath_).c_str());
        temporaryPath_.clear();
    }
}

}  // namespace vyx::platform
