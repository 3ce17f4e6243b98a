// SPDX-License-Identifier: MIT
#include "os/windows_calls.h"

#include <algorithm>

#include "os/card_file_writer.h"
#include "os/fault_injection.h"
#include "os/system.h"
#include "os/temporary_name.h"
#include "vyx/wide_text.h"

namespace vyx::platform {

CardFileWriter::~CardFileWriter() {
    discard();
}

Status CardFileWriter::createFailure(int code) const {
    return pathFailure(static_cast<DWORD>(code), targetPath_, ErrorKind::CannotCreate);
}

Status CardFileWriter::open() {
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

Status CardFileWriter::write(const char* data, std::size_t size) {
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

Status CardFileWriter::commit() {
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

void CardFileWriter::discard() {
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
