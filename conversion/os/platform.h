// SPDX-License-Identifier: MIT
#pragma once

// What differs between POSIX and Windows: opening and reading the word list, writing the
// card file atomically, and the system's text for an error.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interfaces/byte_source.h"
#include "interfaces/output_sink.h"
#include "vyx/status.h"

namespace vyx::platform {

// Every system call that reading the word list or writing the card file makes, as seen by
// the fault hook below.
enum class Operation {
    OpenInput,
    ReadInput,
    CreateTemporary,
    WriteTemporary,
    SetMode,
    SyncTemporary,
    Rename,
};

// Test seam: when a hook is set, it is asked before each operation; a non-zero return (an
// errno value on POSIX, a Win32 error code on Windows) makes that operation fail with that
// error instead of being carried out. Not for production use; not thread-safe to change
// while a conversion runs.
using FaultHook = int (*)(Operation operation);
void setFaultHook(FaultHook hook);

// The characters of bytes 80..FF in the ANSI code page that decodes word lists without a
// byte-order mark: the system's on Windows, windows-1251 elsewhere. Null when the system's
// code page is not a single-byte one (see decodeAnsiMultiByte).
const std::uint16_t* ansiCodePageHighHalf();

// The ANSI code page's name as users know it: "windows-1251", "windows-1252", "cp932",
// "utf-8".
std::string ansiCodePageName();

// For a system code page that is not single-byte (932, 936, 949, 950, 65001; Windows only):
// decodes `bytes` to UTF-8 appended to `out`, whole characters only, and returns how many
// bytes it consumed. A character cut off by the end of `bytes` is left for the next call,
// unless `final` holds, when it becomes U+FFFD like every other invalid sequence. Never
// called where ansiCodePageHighHalf() is not null.
std::size_t decodeAnsiMultiByte(const unsigned char* bytes, std::size_t size, bool final,
                                std::string& out);

// The system's own text for an error code (errno on POSIX, GetLastError() on Windows).
std::string systemErrorText(int code);

// A word list opened for reading only. The path is UTF-8.
class InputFile final : public ByteSource {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Fails with the errors the user is shown for an unreadable word list.
    Status open(const std::string& path);
    std::int64_t read(void* buffer, std::size_t capacity) override;
    bool rewind() override;
    // The file's size, times and identity now.
    bool state(FileState& state) override;
    std::string error() const override { return error_; }

private:
    std::string path_;
    std::string error_;
    std::intptr_t handle_ = -1;
};

// Writes the card file under a temporary name in the target's directory, and puts it in
// place whole on commit(). Until then the previous card file is untouched; a writer
// destroyed before a successful commit() removes its temporary file. On POSIX a second
// thread flushes what was written to disk meanwhile, after the first MiB and then every
// 8 MiB (asking the fault hook about Operation::SyncTemporary first, on the thread that
// writes), so that the final flush has little left to do; the first failed flush fails the
// write after it and the commit.
class AtomicFileWriter final : public OutputSink {
public:
    explicit AtomicFileWriter(std::string targetPath) : targetPath_(std::move(targetPath)) {}
    ~AtomicFileWriter() override;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file; called again, starts it over.
    Status open() override;
    Status write(const char* data, std::size_t size) override;
    // Flushes to disk, gives the file its final permissions and renames it over the target.
    Status commit();
    // Removes the temporary file; the target is left as it was.
    void discard();

private:
    Status createFailure(int code) const;

    std::string targetPath_;
    std::string fullTargetPath_;  // as the system resolves it (Windows)
    std::string temporaryPath_;
    std::intptr_t handle_ = -1;
    bool keepMode_ = false;  // a previous card file's permissions (POSIX) or attributes
                             // (Windows) go to the new one
#ifndef _WIN32
    std::uint32_t mode_ = 0;
    std::uint32_t owner_ = 0;
    std::uint32_t group_ = 0;
    class BackgroundFlush;
    std::shared_ptr<BackgroundFlush> backgroundFlush_;
    // Writes and asks for a flush when due; an error code, 0 on success.
    int writeAll(const char* bytes, std::size_t size);
    std::uint64_t written_ = 0;
    std::uint64_t flushedUpTo_ = 0;
#endif
};

}  // namespace vyx::platform
