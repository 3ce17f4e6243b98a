// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "os/background_flush.h"
#include "os/card_file_writer.h"
#include "os/fault_injection.h"
#include "os/file_metadata_posix.h"
#include "os/interrupt_cleanup.h"
#include "os/posix_calls.h"
#include "os/system.h"
#include "os/temporary_name.h"

namespace vyx::platform {

namespace {

// Written bytes before the first background flush, which starts the disk early, while most of
// the card file is still to come; then written bytes between two background flushes.
constexpr std::uint64_t kFirstFlush = std::uint64_t{1} << 20;
constexpr std::uint64_t kFlushInterval = std::uint64_t{8} << 20;

// The errors with which a file system says it makes no files without a name (O_TMPFILE):
// EOPNOTSUPP from one that cannot, EISDIR or EINVAL from a system that predates them.
bool noUnnamedFiles(int code) {
    return code == EOPNOTSUPP || code == EISDIR || code == EINVAL;
}

// A file without a name is given one through its entry in /proc; without /proc it could be
// written but never put in place.
bool canNameUnnamedFiles() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

// Gives the unnamed file `fd` the name `path`; an error code, 0 on success. Fails with EEXIST
// when the name is taken: a link never replaces.
int linkUnnamed(int fd, const std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    return errno;
}

std::string inDirectory(const std::string& directory, const std::string& name) {
    return (directory == "/" ? "/" : directory + "/") + name;
}

}  // namespace

CardFileWriter::~CardFileWriter() {
    discard();
}

Status CardFileWriter::createFailure(int code) const {
    return pathFailure(code, targetPath_, ErrorKind::CannotCreate);
}

Status CardFileWriter::writeFailure(int code) const {
    // Once the temporary file exists, every failure is the card file's, whatever the error:
    // "No such file or directory" from a rename names the card file too.
    return Status::withSystem(ErrorKind::CannotCreate, systemErrorText(code)).setPath(targetPath_);
}

Status CardFileWriter::open() {
    discard();
    const std::string& targetPath = targetPath_;
    keepMode_ = false;

    struct stat existing;
    bool targetExists = false;
    if (::lstat(targetPath.c_str(), &existing) == 0) {
        targetExists = true;
        if (S_ISDIR(existing.st_mode)) {
            return createFailure(EISDIR);
        }
        if (S_ISREG(existing.st_mode)) {
            // A read-only card file stays as it is, as on systems where read-only binds even
            // the administrator; the rename below could otherwise replace it.
            if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
                ::access(targetPath.c_str(), W_OK) != 0) {
                return createFailure(EACCES);
            }
            keepMode_ = true;
            mode_ = existing.st_mode & 07777;
            owner_ = existing.st_uid;
            group_ = existing.st_gid;
        }
        // A symbolic link (or anything else) in the card file's place is replaced by the new
        // file, never written through.
    } else if (errno != ENOENT) {
        return createFailure(errno);
    }
    directory_ = directoryOf(targetPath);
    // A directory that lets no name go would refuse the rename over the old card file, and
    // then the removal of the temporary name too: nothing is made there that could not be
    // put in place. A new card file goes in by a link of its own, which it allows.
    const bool appendOnly = appendOnlyDirectory(directory_);

    // The card file is written without a name where the system allows it: nothing is left
    // behind however the program ends, and no one can open it before it is in place.
#ifdef O_TMPFILE
    int code = canNameUnnamedFiles() ? injectedFault(Operation::CreateUnnamed) : EOPNOTSUPP;
#else
    int code = EOPNOTSUPP;
#endif
    if (code == 0) {
#ifdef O_TMPFILE
        const int fd = retryOnInterrupt(
            [&] { return ::open(directory_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600); });
        code = fd < 0 ? errno : 0;
#else
        const int fd = -1;
#endif
        if (fd >= 0) {
            handle_ = keptOffStandardStreams(fd);
            unnamed_ = true;
        }
    }
    if (code == 0) {
        if (appendOnly && targetExists) {
            discard();
            return createFailure(EPERM);
        }
        return {};
    }
    if (!noUnnamedFiles(code)) {
        return createFailure(code);
    }
    if (appendOnly) {
        return createFailure(EPERM);
    }

    // Else under a temporary name, readable by its owner alone until it is in place, and
    // removed by the interrupt handlers (see vyx/interruptions.h) should the program be
    // stopped meanwhile.
    const InterruptsHeld held;
    const int result = createUnderFreshName(EEXIST, [&](const std::string& name) {
        const std::string candidate = inDirectory(directory_, name);
        if (const int injected = injectedFault(Operation::CreateTemporary); injected != 0) {
            return injected;
        }
        const int fd = retryOnInterrupt([&] {
            return ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        });
        if (fd < 0) {
            return errno;
        }
        temporaryPath_ = candidate;
        rememberTemporaryFile(temporaryPath_);
        handle_ = keptOffStandardStreams(fd);
        return 0;
    });
    return result == 0 ? Status{} : createFailure(result);
}

int CardFileWriter::writeAll(const char* bytes, std::size_t size) {
    if (backgroundFlush_ != nullptr && backgroundFlush_->error() != 0) {
        return backgroundFlush_->error();
    }
    written_ += size;
    while (size != 0) {
        int code = injectedFault(Operation::WriteTemporary);
        ssize_t count = -1;
        if (code == 0) {
            count = retryOnInterrupt([&] { return ::write(descriptor(handle_), bytes, size); });
            code = count < 0 ? errno : (count == 0 ? ENOSPC : 0);
        }
        if (code != 0) {
            return code;
        }
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
    if (written_ - flushedUpTo_ >= (flushedUpTo_ == 0 ? kFirstFlush : kFlushInterval)) {
        flushedUpTo_ = written_;
        if (backgroundFlush_ == nullptr && !withoutBackgroundFlush_) {
            try {
                // The thread takes no interrupts: their handler runs on this one, which holds
                // them off while the temporary name changes.
                const InterruptsHeld held;
                backgroundFlush_ = std::make_shared<BackgroundFlush>(descriptor(handle_));
            } catch (const std::system_error&) {
                // No thread to be had (ulimit -u): the final flush does all the work.
                withoutBackgroundFlush_ = true;
            }
        }
        if (backgroundFlush_ != nullptr) {
            const int code = injectedFault(Operation::SyncTemporary);
            if (code != 0) {
                backgroundFlush_->fail(code);
                return code;
            }
            backgroundFlush_->request();
        }
    }
    return 0;
}

Status CardFileWriter::write(const char* data, std::size_t size) {
    const int code = writeAll(static_cast<const char*>(data), size);
    return code == 0 ? Status{} : writeFailure(code);
}

Status CardFileWriter::commit() {
    const int fd = descriptor(handle_);
    if (backgroundFlush_ != nullptr) {
        const int code = backgroundFlush_->finish();
        backgroundFlush_.reset();
        if (code != 0) {
            return writeFailure(code);
        }
    }
    // The file gets its final mode only now: until it is in place no one but its owner can
    // read it.
    int code = injectedFault(Operation::SetMode);
    if (code == 0 && keepMode_) {
        // Keeping the owner works only for the administrator; others own what they write.
        // The mode goes after it, since a change of owner may clear set-ID bits; the
        // attributes after the mode, as the access-control list among them sets the mode's
        // group bits to its mask.
        [[maybe_unused]] const int owned =
            ::fchown(fd, static_cast<uid_t>(owner_), static_cast<gid_t>(group_));
        if (::fchmod(fd, static_cast<mode_t>(mode_)) != 0) {
            code = errno;
        } else {
            copyExtendedAttributes(targetPath_, fd);
        }
    } else if (code == 0 && !inheritDefaultAccessControlList(directory_, fd) &&
               ::fchmod(fd, newFileMode()) != 0) {
        code = errno;
    }
    if (code != 0) {
        return writeFailure(code);
    }
    code = injectedFault(Operation::SyncTemporary);
    if (code == 0 && ::fsync(fd) != 0) {
        code = errno;
    }
    if (code != 0) {
        return writeFailure(code);
    }
    code = unnamed_ ? placeUnnamed() : placeNamed();
    if (code != 0) {
        return writeFailure(code);
    }
    if (handle_ >= 0) {
        ::close(descriptor(handle_));  // in place already: a late error would change nothing
        handle_ = -1;
    }
    // Make the rename itself durable. The card file is in place whatever this says.
    const int directory = ::open(directory_.c_str(), O_RDONLY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return {};
}

int CardFileWriter::renameOverTarget() {
    int code = injectedFault(Operation::Rename);
    if (code == 0 && ::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0) {
        code = errno;
    }
    if (code == 0) {
        temporaryPath_.clear();
        rememberTemporaryFile({});
    }
    return code;
}

int CardFileWriter::placeNamed() {
    const int fd = descriptor(handle_);
    handle_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        return errno;
    }
    const InterruptsHeld held;
    return renameOverTarget();
}

int CardFileWriter::placeUnnamed() {
    const int fd = descriptor(handle_);
    const InterruptsHeld held;
    // Where there was no card file, the file is linked in under the card file's own name: it
    // appears whole at once, and no temporary name is ever seen. Should one have appeared
    // meanwhile (a link never replaces), it is replaced as an old one is.
    if (!keepMode_) {
        int code = injectedFault(Operation::Rename);
        if (code == 0) {
            code = linkUnnamed(fd, targetPath_);
        }
        if (code != EEXIST) {
            return code;
        }
    }
    // Else it gets a fresh temporary name first, for a moment, and is renamed over the card
    // file: the card file's name never stands empty.
    const int linked = createUnderFreshName(EEXIST, [&](const std::string& name) {
        const std::string candidate = inDirectory(directory_, name);
        if (const int injected = injectedFault(Operation::LinkTemporary); injected != 0) {
            return injected;
        }
        const int code = linkUnnamed(fd, candidate);
        if (code == 0) {
            temporaryPath_ = candidate;
            rememberTemporaryFile(temporaryPath_);
        }
        return code;
    });
    if (linked != 0) {
        return linked;
    }
    return renameOverTarget();
}

void CardFileWriter::discard() {
    // The flushing thread ends before the descriptor it uses is closed.
    backgroundFlush_.reset();
    withoutBackgroundFlush_ = false;
    written_ = 0;
    flushedUpTo_ = 0;
    unnamed_ = false;
    if (handle_ >= 0) {
        ::close(descriptor(handle_));
        handle_ = -1;
    }
    if (!temporaryPath_.empty()) {
        const InterruptsHeld held;
        ::unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
        rememberTemporaryFile({});
    }
}

}  // namespace vyx::platform
