// SPDX-License-Identifier: MIT
#include "standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "os/system.h"

namespace vyx {

namespace {

// Moves data between the standard streams and a scratch file in chunks of 256 KiB. Input is
// written to the file until stdin ends, and the file is then rewound for its reader. For output
// the file first tries to send itself, and the chunk loop runs only if that neither failed nor
// sent anything. The first failure ends either copy.
constexpr std::size_t kCopyChunk = 256 * 1024;

}  // namespace

Status spoolStandardInput(platform::ScratchFile& file) {
    std::vector<char> chunk(kCopyChunk);
    while (!std::feof(stdin)) {
        const std::size_t count = std::fread(chunk.data(), 1, chunk.size(), stdin);
        if (count == 0) {
            // A count of 0 means either the end or an error, and only ferror() tells them apart.
            // Empty input is no failure here.
            if (std::ferror(stdin)) {
                return Status::withSystem(ErrorKind::CannotReadStandardInput,
                                          platform::systemErrorText(errno));
            }
            break;
        }
        Status written = file.write(chunk.data(), count);
        if (!written.ok()) {
            return written;
        }
    }
    if (!file.rewind()) {
        return Status::withSystem(ErrorKind::CannotReadStandardInput, file.error());
    }
    return {};
}

Status copyToStandardOutput(platform::ScratchFile& file) {
    // Text already buffered in stdout must leave first, or it could come out after a document sent
    // past that buffer.
    if (std::fflush(stdout) != 0) {
        return Status::withSystem(ErrorKind::CannotWriteStandardOutput,
                                  platform::systemErrorText(errno));
    }
    bool sent = false;
    if (!file.sendToStandardOutput(sent)) {
        return Status::withSystem(ErrorKind::CannotWriteStandardOutput, file.error());
    }
    if (sent) {
        return {};
    }
    std::vector<char> chunk(kCopyChunk);
    for (;;) {
        const std::int64_t count = file.read(chunk.data(), chunk.size());
        if (count < 0) {
            return Status::withSystem(ErrorKind::CannotWriteStandardOutput, file.error());
        }
        if (count == 0) {
            break;
        }
        const auto size = static_cast<std::size_t>(count);
        if (std::fwrite(chunk.data(), 1, size, stdout) != size) {
            return Status::withSystem(ErrorKind::CannotWriteStandardOutput,
                                      platform::systemErrorText(errno));
        }
    }
    // fwrite() may only have filled the buffer, so a failed write can first show here.
    if (std::fflush(stdout) != 0) {
        return Status::withSystem(ErrorKind::CannotWriteStandardOutput,
                                  platform::systemErrorText(errno));
    }
    return {};
}

}  // namespace vyx
