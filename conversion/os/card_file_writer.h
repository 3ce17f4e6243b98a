// SPDX-License-Identifier: MIT
#pragma once

// Writing the card file atomically: whole or not at all.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "interfaces/output_sink.h"
#include "vyx/status.h"

namespace vyx::platform {

#ifndef _WIN32
class BackgroundFlush;
#endif

// Writes the card file under a temporary name in the target's directory, and puts it in
// place whole on commit(). Until then the previous card file is untouched; a writer
// destroyed before a successful commit() removes its temporary file. On POSIX a second
// thread flushes what was written to disk meanwhile, after the first MiB and then every
// 8 MiB (asking the fault hook about Operation::SyncTemporary first, on the thread that
// writes), so that the final flush has little left to do; the first failed flush fails the
// write after it and the commit.
class CardFileWriter final : public OutputSink {
public:
    explicit CardFileWriter(std::string targetPath) : targetPath_(std::move(targetPath)) {}
    ~CardFileWriter() override;
    CardFileWriter(const CardFileWriter&) = delete;
    CardFileWriter& operator=(const CardFileWriter&) = delete;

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
    std::shared_ptr<BackgroundFlush> backgroundFlush_;
    // Writes and asks for a flush when due; an error code, 0 on success.
    int writeAll(const char* bytes, std::size_t size);
    std::uint64_t written_ = 0;
    std::uint64_t flushedUpTo_ = 0;
#endif
};

}  // namespace vyx::platform
