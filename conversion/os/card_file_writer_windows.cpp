// SPDX-License-Identifier: MIT
#include "os/windows_calls.h"

#include <algorithm>

#include "os/card_file_writer.h"
#include "os/fault_injection.h"
#include "os/file_metadata_windows.h"
#include "os/interrupt_cleanup.h"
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

Status CardFileWriter::writeFailure(int code) const {
    // Once the temporary file exists, every failure is the card file's, whatever the error:
    // "The system cannot find the file specified" from a rename names the card file too.
    return Status::withSystem(ErrorKind::CannotCreate, systemErrorText(code)).setPath(targetPath_);
}

Status CardFileWriter::open() {
    discard();
    const std::string& targetPath = targetPath_;
    keepMode_ = false;
    if (tooLong(targetPath)) {
        return Status(ErrorKind::PathTooLong);
    }
    // The file services are handed full paths: the temporary file belongs beside the card
    // file even for a drive-relative path.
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
        // The old file's attributes and access rights go to the new one on commit (not a
        // link's: a link in the card file's place is replaced).
        keepMode_ = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    }
    const std::wstring directory = directoryOfFull(fullTarget);
    // The interrupt handler removes the file should the program be stopped while it is
    // written: it is opened to allow that, and remembered as soon as it exists.
    const InterruptsHeld held;
    const int result = createUnderFreshName(ERROR_FILE_EXISTS, [&](const std::string& name) {
        const std::wstring candidate = directory + widen(name);
        if (tooLongWide(candidate)) {
            return static_cast<int>(ERROR_FILENAME_EXCED_RANGE);
        }
        if (const int code = injectedFault(Operation::CreateTemporary); code != 0) {
            return code;
        }
        const HANDLE handle =
            CreateFileW(candidate.c_str(), GENERIC_WRITE | DELETE | READ_CONTROL | WRITE_DAC,
                        FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            return static_cast<int>(GetLastError());
        }
        temporaryPath_ = narrow(candidate);
        rememberTemporaryFile(temporaryPath_);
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
            return writeFailure(static_cast<int>(code));
        }
        bytes += count;
        size -= count;
    }
    return {};
}

Status CardFileWriter::commit() {
    const std::wstring target = widen(fullTargetPath_);
    const std::wstring temporary = widen(temporaryPath_);
    DWORD code = static_cast<DWORD>(injectedFault(Operation::SetMode));
    if (code == 0 && keepMode_) {
        // What ReplaceFileW would carry over, carried over before the rename instead: the
        // rename below replaces the old file in one step, where ReplaceFileW moves it aside
        // first and leaves the card file's name empty for a moment.
        copyFileMetadata(target, handleOf(handle_));
    }
    if (code == 0) {
        code = static_cast<DWORD>(injectedFault(Operation::SyncTemporary));
    }
    if (code == 0 && !FlushFileBuffers(handleOf(handle_))) {
        code = GetLastError();
    }
    if (code != 0) {
        return writeFailure(static_cast<int>(code));
    }
    CloseHandle(handleOf(handle_));
    handle_ = kNoHandle;
    const InterruptsHeld held;
    code = withRetry(
        [&]() -> DWORD {
            if (const DWORD injected = static_cast<DWORD>(injectedFault(Operation::Rename))) {
                return injected;
            }
            return MoveFileExW(temporary.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                       ? 0
                       : GetLastError();
        },
        transient);
    if (code != 0) {
        return writeFailure(static_cast<int>(code));
    }
    temporaryPath_.clear();
    rememberTemporaryFile({});
    return {};
}

void CardFileWriter::discard() {
    if (handle_ != kNoHandle) {
        CloseHandle(handleOf(handle_));
        handle_ = kNoHandle;
    }
    if (!temporaryPath_.empty()) {
        const InterruptsHeld held;
        DeleteFileW(widen(temporaryPath_).c_str());
        temporaryPath_.clear();
        rememberTemporaryFile({});
    }
}

}  // namespace vyx::platform
