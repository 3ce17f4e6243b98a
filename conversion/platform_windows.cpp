/*
 * Reads a word list and replaces a card file through Win32 calls, with paths held as UTF-8 and
 * widened just before each call. A card file is built under a temporary name beside its target,
 * and commit() flushes it, closes it and swaps it in; until that succeeds, discard() can still
 * remove it. The fault hook is asked before the operations it covers, and its code takes the same
 * route as a real Win32 error. Failures become a fixed path message where one exists, else a
 * message with the system's text.
 */
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <array>

#include "file_messages.h"
#include "platform.h"
#include "temporary_name.h"
#include "windows1251.h"

namespace vyx::platform {

namespace {

FaultHook faultHook = nullptr;

// Zero means no fault, so without a hook the real call goes ahead. Callers put the result in the
// variable that later holds GetLastError(), so one check handles both.
int injectedFault(Operation operation) {
    return faultHook != nullptr ? faultHook(operation) : 0;
}

// UTF-8 to the UTF-16 that the W functions take. The empty string returns early because
// MultiByteToWideChar treats a length of 0 as an error.
std::wstring widen(const std::string& utf8) {
    if (utf8.empty()) {
        return {};
    }
    // The first call, with no buffer, only measures; the second fills. The length is passed
    // explicitly, so no terminating NUL is counted and the string's size is the text's exact
    // length.
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

// The reverse of widen(), measuring and then filling in the same way; `length` counts UTF-16 units
// without a terminating NUL.
std::string narrow(const wchar_t* wide, int length) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

std::string directoryOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos) {
        return ".";
    }
    // The separator is kept at a root, where dropping it would change the meaning: "C:\w.txt"
    // gives "C:\" and "\w.txt" gives "\", but "a\w.txt" gives "a".
    return path.substr(0, separator == 0 || path[separator - 1] == ':' ? separator + 1 : separator);
}

// Paths this long fail in the Windows file services unless they carry the extended-length
// prefix.
bool tooLong(const std::string& path) {
    // Measured in UTF-16 units, not UTF-8 bytes. Searching backwards from position 0 can match
    // only at the very start, so this tests for the prefix.
    return widen(path).size() >= 248 && path.rfind("\\\\?\\", 0) != 0;
}

// Sets `message` only when it returns true. On false the caller builds its own text, since opening
// and creating word the remaining errors differently.
bool fixedPathMessage(DWORD code, std::string& message) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
            message = messages::fileNotFound();
            return true;
        case ERROR_PATH_NOT_FOUND:
            message = messages::pathNotFound();
            return true;
        case ERROR_FILENAME_EXCED_RANGE:
            message = messages::pathTooLong();
            return true;
        case ERROR_INVALID_NAME:
            message = messages::invalidPath();
            return true;
        default:
            return false;
    }
}

HANDLE handleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}
// The integer form of INVALID_HANDLE_VALUE. Handles are kept as integers so that platform.h does
// not need windows.h.
constexpr std::intptr_t kNoHandle = -1;

}  // namespace

void setFaultHook(FaultHook hook) {
    faultHook = hook;
}

std::string systemErrorText(int code) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through the
    // pointer argument, hence the cast; LocalFree() must release it after the copy is made.
    // IGNORE_INSERTS leaves placeholders such as %1 alone, as no arguments are supplied for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) {
        return "System error " + std::to_string(code);
    }
    std::string message = narrow(text, static_cast<int>(length));
    LocalFree(text);
    // The system's texts end in ".\r\n"; the caller adds the full stop where it belongs.
    while (!message.empty() &&
           (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
        message.pop_back();
    }
    return message;
}

const std::uint16_t* ansiCodePageHighHalf() {
    // The system's ANSI code page when it has one byte a character; windows-1251 otherwise.
    static const std::array<std::uint16_t, 128> table = [] {
        // The table is built once, on the first call, and the returned pointer stays valid
        // afterwards. Starting from windows-1251 means that a byte the system cannot convert keeps
        // that entry.
        std::array<std::uint16_t, 128> result = kWindows1251HighHalf;
        CPINFO info;
        if (!GetCPInfo(CP_ACP, &info) || info.MaxCharSize != 1) {
            return result;
        }
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const char narrowByte = static_cast<char>(byte);
            wchar_t wide = 0;
            if (MultiByteToWideChar(CP_ACP, 0, &narrowByte, 1, &wide, 1) == 1) {
                // Index 0 stands for byte 0x80, so byte 0xC0 lands at index 64.
                result[static_cast<std::size_t>(byte - 0x80)] = static_cast<std::uint16_t>(wide);
            }
        }
        return result;
    }();
    return table.data();
}

std::string ansiCodePageName() {
    return "windows-1251";
}

std::size_t decodeAnsiMultiByte(const unsigned char* bytes, std::size_t size, bool final,
                                std::string& out) {
    // Only single-byte code pages here, so a caller never gets this far; were it to, each
    // byte would stand for an unknown character.
    (void)bytes;
    (void)final;
    // Three bytes of UTF-8, U+FFFD, go out for each byte in, so 4 bytes add 12. Reporting all of
    // them as consumed leaves nothing for a next call.
    for (std::size_t i = 0; i < size; ++i) {
        out += "\xEF\xBF\xBD";
    }
    return size;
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
        return Status::failure(messages::invalidPath());
    }
    if (tooLong(path)) {
        return Status::failure(messages::pathTooLong());
    }
    DWORD code = static_cast<DWORD>(injectedFault(Operation::OpenInput));
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (code == 0) {
        // Sharing everything lets other programs go on reading, writing, renaming or deleting the
        // list while it is open here.
        handle = CreateFileW(widen(path).c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        code = handle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    }
    if (code != 0) {
        std::string message;
        if (!fixedPathMessage(code, message)) {
            message = messages::cannotOpen(path, systemErrorText(static_cast<int>(code)));
        }
        return Status::failure(message);
    }
    // Turns away pipes and consoles, which cannot be rewound like a file on disk. The handle is
    // closed by hand because handle_ does not own it yet; the destructor closes only what is
    // stored there.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return Status::failure(messages::notRegularFile(path));
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    return {};
}

std::int64_t InputFile::read(void* buffer, std::size_t capacity) {
    DWORD code = static_cast<DWORD>(injectedFault(Operation::ReadInput));
    if (code == 0) {
        DWORD count = 0;
        // ReadFile takes a 32-bit count. Without the cap a capacity of 4 GiB would be cast to 0,
        // and the empty read would look like the end of the file.
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 30));
        // At the end of the file ReadFile succeeds with a count of 0, which is returned as it is.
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

// --- AtomicFileWriter ----------------------------------------------------------------------

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

// Used for failed writes, flushes and renames as well as creation. The message names the target,
// not the temporary file, whose name the user never chose.
Status AtomicFileWriter::createFailure(int code) const {
    std::string message;
    if (!fixedPathMessage(static_cast<DWORD>(code), message)) {
        message = messages::cannotCreate(targetPath_, systemErrorText(code));
    }
    return Status::failure(message);
}

Status AtomicFileWriter::open(const std::string& targetPath) {
    // Drops what an earlier open() left behind, so the writer can be used again.
    discard();
    targetPath_ = targetPath;
    keepMode_ = false;
    if (tooLong(targetPath)) {
        return Status::failure(messages::pathTooLong());
    }
    const DWORD attributes = GetFileAttributesW(widen(targetPath).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // A target that cannot be replaced is refused here, before any data is written, rather
        // than at commit().
        if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) {
            return createFailure(ERROR_ACCESS_DENIED);
        }
        // ReplaceFileW keeps the old file's attributes and security on commit.
        keepMode_ = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    }
    const std::string directory = directoryOf(targetPath);
    // A root such as "C:\" already ends in a separator; other directories get one.
    const std::string prefix =
        directory.back() == '\\' || directory.back() == '/' ? directory : directory + "\\";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = prefix + temporaryFileName();
        DWORD code = static_cast<DWORD>(injectedFault(Operation::CreateTemporary));
        HANDLE handle = INVALID_HANDLE_VALUE;
        if (code == 0) {
            // CREATE_NEW fails if the name exists, so another file is never overwritten. A share
            // mode of 0 keeps other programs from opening the file while it is being written.
            handle = CreateFileW(widen(candidate).c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            code = handle == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        }
        // Only a name already in use is worth another try; other errors would most likely meet the
        // next name too.
        if (code == ERROR_FILE_EXISTS) {
            continue;
        }
        if (code != 0) {
            return createFailure(static_cast<int>(code));
        }
        // Recorded only once the file exists, so discard() never deletes a file this writer did
        // not create.
        temporaryPath_ = candidate;
        handle_ = reinterpret_cast<std::intptr_t>(handle);
        return {};
    }
    return createFailure(ERROR_FILE_EXISTS);
}

Status AtomicFileWriter::write(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size != 0) {
        DWORD code = static_cast<DWORD>(injectedFault(Operation::WriteTemporary));
        DWORD count = 0;
        if (code == 0) {
            // The count is 32 bits here too: 3 GiB goes out in at least three calls, and the loop
            // advances by what each one wrote.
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
    // The file was opened without sharing, so it must be closed before it can be renamed by path.
    // From here a failure leaves temporaryPath_ set, and discard() still removes the file.
    CloseHandle(handleOf(handle_));
    handle_ = kNoHandle;
    code = static_cast<DWORD>(injectedFault(Operation::Rename));
    if (code == 0) {
        const std::wstring target = widen(targetPath_);
        const std::wstring temporary = widen(temporaryPath_);
        // ReplaceFileW needs an existing target, so a new file goes through MoveFileExW, as does a
        // target that is a reparse point.
        const bool replaced =
            keepMode_ ? ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                     REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                      : MoveFileExW(temporary.c_str(), target.c_str(),
                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        code = replaced ? 0 : GetLastError();
    }
    if (code != 0) {
        return createFailure(static_cast<int>(code));
    }
    // The temporary name is gone after the swap; clearing it leaves discard() nothing to delete.
    temporaryPath_.clear();
    return {};
}

// May be called repeatedly, or with nothing open. The handle goes first, since the unshared open
// file would make DeleteFileW fail.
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
