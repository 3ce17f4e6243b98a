// SPDX-License-Identifier: MIT
#pragma once

// A temporary file without a name, for spooling: created in the system's temporary
// directory and removed by the system when it is closed, even when the program dies.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform.h"
#include "status.h"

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
    // Empties the file; the next write goes to its first byte.
    Status clear();
    // Reads up to `capacity` bytes; the count, 0 at the end, or -1 with error().
    std::int64_t read(void* buffer, std::size_t capacity);
    // Starts reading again from the first byte.
    bool rewind();
    // Copies the whole file to standard output inside the system, where it can (Linux:
    // sendfile), and sets `sent`; leaves `sent` false, having written nothing and read from
    // the first byte on, where it cannot. False with error() when reading or writing failed.
    bool sendToStandardOutput(bool& sent);
    // The file's size (nothing else can change it: it has no name); false with error().
    bool state(FileState& state);
    // The system's text for the last failed read, rewind or state().
    const std::string& error() const { return error_; }

private:
    Status failure(const char* what, int code) const;

    std::string directory_;
    std::string error_;
    std::intptr_t handle_ = -1;
};

}  // namespace vyx::platform
