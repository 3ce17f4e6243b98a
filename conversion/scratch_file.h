// SPDX-License-Identifier: MIT
#pragma once

// A temporary file without a name, for spooling: created in the system's temporary
// directory and removed by the system when it is closed, even when the program dies.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform.h"
#include "status.h"
#include "write_behind.h"

namespace vyx::platform {

class ScratchFile {
public:
    ScratchFile() = default;
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // In TMPDIR (POSIX) or the user's temporary directory (Windows).
    Status create();
    Status write(const void* data, std::size_t size);
    // Writes the first `size` bytes of `buffer` and gives back, in `buffer`, one of the same
    // size to fill next. On POSIX the writing happens on a thread of its own (WriteBehind);
    // every other call waits for it first, and a failed write fails the next call.
    Status writeBuffer(std::vector<char>& buffer, std::size_t size);
    // Waits until what writeBuffer() was given is written, and says whether it was.
    Status finishWriting();
    // Empties the file; the next write goes to its first byte.
    Status clear();
    // Reads up to `capacity` bytes; the count, 0 at the end, or -1 with error().
    std::int64_t read(void* buffer, std::size_t capacity);
    // Starts reading again from the first byte.
    bool rewind();
    // The file's size (nothing else can change it: it has no name); false with error().
    bool state(FileState& state);
    // The system's text for the last failed read, rewind or state().
    const std::string& error() const { return error_; }

private:
    Status failure(const char* what, int code) const;
#ifndef _WIN32
    // Waits until what writeBuffer() was given is written; an error code or 0.
    int waitForWrites();
    std::unique_ptr<WriteBehind> writeBehind_;
#endif

    std::string directory_;
    std::string error_;
    std::intptr_t handle_ = -1;
};

}  // namespace vyx::platform
