// SPDX-License-Identifier: MIT
#pragma once

// A temporary file without a name, for spooling: created in the system's temporary
// directory and removed by the system when it is closed, even when the program dies.

#include <cstddef>
#include <cstdint>
#include <string>

#include "interfaces/byte_source.h"
#include "interfaces/output_sink.h"
#include "vyx/status.h"

namespace vyx::platform {

// A source to read back what was written, and a sink that starts over by emptying the file.
class ScratchFile final : public ByteSource, public OutputSink {
public:
    ScratchFile() = default;
    ~ScratchFile() override;
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // In TMPDIR (POSIX) or the user's temporary directory (Windows).
    Status create();
    // Empties the file; the next write goes to its first byte.
    Status open() override { return clear(); }
    Status write(const char* data, std::size_t size) override;
    Status clear();
    std::int64_t read(void* buffer, std::size_t capacity) override;
    bool rewind() override;
    // Copies the whole file to standard output inside the system, where it can (Linux:
    // sendfile), and sets `sent`; leaves `sent` false, having written nothing and read from
    // the first byte on, where it cannot. False with error() when reading or writing failed.
    bool sendToStandardOutput(bool& sent);
    // The file's size (nothing else can change it: it has no name); false with error().
    bool state(FileState& state) override;
    std::string error() const override { return error_; }

private:
    Status failure(ErrorKind kind, int code) const;

    std::string directory_;
    std::string error_;
    std::intptr_t handle_ = -1;
};

}  // namespace vyx::platform
