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

// Writes the card file beside its target, and puts it in place whole on commit(): on Linux as
// a file without a name (O_TMPFILE), linked in under the card file's name where there was
// none, else given a temporary name for a moment and renamed over it; elsewhere, and on file
// systems without such files, under a temporary name from the start, which the interrupt
// handlers (vyx/interruptions.h) know of. Until commit() the previous card file is untouched
// and no one but the owner can read the new one; a writer destroyed before a successful
// commit() leaves nothing behind. The new card file gets the previous one's mode, owner
// (where allowed), extended attributes and access-control list (POSIX), or its attributes
// and access rights (Windows); a new one gets what any new file there gets.
//
// On POSIX a second thread flushes what was written to disk meanwhile, after the first MiB
// and then every 8 MiB (asking the fault hook about Operation::SyncTemporary first, on the
// thread that writes), so that the final flush has little left to do; the first failed flush
// fails the write after it and the commit. Where no thread can be started, the final flush
// does it all.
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
    // A failure to create the temporary file, with the path errors' own texts; a failure
    // once it exists, which always names the card file.
    Status createFailure(int code) const;
    Status writeFailure(int code) const;

    std::string targetPath_;
    std::string fullTargetPath_;  // as the system resolves it (Windows)
    std::string temporaryPath_;   // while the file has a temporary name
    std::intptr_t handle_ = -1;
    bool keepMode_ = false;  // a previous card file's permissions (POSIX) or attributes
                             // (Windows) go to the new one
#ifndef _WIN32
    // Put the file in place: the one with a temporary name, or the one without a name; an
    // error code, 0 on success.
    int placeNamed();
    int placeUnnamed();
    // Renames the file at its temporary name over the card file (POSIX); errno's value or 0.
    int renameOverTarget();

    std::string directory_;
    bool unnamed_ = false;
    bool withoutBackgroundFlush_ = false;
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
