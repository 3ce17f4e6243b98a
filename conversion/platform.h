// SPDX-License-Identifier: MIT
#pragma once

// What differs between POSIX and Windows: opening and reading the word list, writing the
// card file atomically, and the system's text for an error.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "status.h"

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

// What tells whether a file's content may have changed since an earlier look: its size and,
// for a file that has a name, when it was last written and changed and which file it is.
struct FileState {
    std::uint64_t size = 0;
    std::uint64_t stamps[6] = {};

    friend bool operator==(const FileState& a, const FileState& b) {
        if (a.size != b.size) {
            return false;
        }
        for (int i = 0; i < 6; ++i) {
            if (a.stamps[i] != b.stamps[i]) {
                return false;
            }
        }
        return true;
    }
    friend bool operator!=(const FileState& a, const FileState& b) { return !(a == b); }
};

// A word list opened for reading only. The path is UTF-8.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Fails with the messages the user is shown for an unreadable word list.
    Status open(const std::string& path);
    // Reads up to `capacity` bytes; returns the count, 0 at the end, or -1 with `error()`.
    std::int64_t read(void* buffer, std::size_t capacity);
    // Starts reading again from the first byte.
    bool rewind();
    // The file's size, times and identity now; false with `error()` when they cannot be had.
    bool state(FileState& state);
    // The message for the last failed read, rewind or state().
    const std::string& error() const { return error_; }

#ifndef _WIN32
    // For a second reader on another thread, beside read() on this one: reads up to
    // `capacity` bytes from `offset` without moving the position read() reads from, and tells
    // the state, each without touching error(). -1 or false with the error's message in
    // `message`.
    std::int64_t readAt(std::uint64_t offset, void* buffer, std::size_t capacity,
                        std::string& message) const;
    bool stateNow(FileState& state, std::string& message) const;
#endif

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
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    Status open(const std::string& targetPath);
    Status write(const void* data, std::size_t size);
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
