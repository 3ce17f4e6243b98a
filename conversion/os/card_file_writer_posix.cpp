// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os/background_flush.h"
#include "os/card_file_writer.h"
#include "os/fault_injection.h"
#include "os/posix_calls.h"
#include "os/temporary_name.h"

namespace vyx::platform {

namespace {

// Written bytes before the first background flush, which starts the disk early, while most of
// the card file is still to come; then written bytes between two background flushes.
constexpr std::uint64_t kFirstFlush = std::uint64_t{1} << 20;
constexpr std::uint64_t kFlushInterval = std::uint64_t{8} << 20;

}  // namespace

CardFileWriter::~CardFileWriter() {
    discard();
}

Status CardFileWriter::createFailure(int code) const {
    return pathFailure(code, targetPath_, ErrorKind::CannotCreate);
}

Status CardFileWriter::open() {
    discard();
    const std::string& targetPath = targetPath_;
    keepMode_ = false;

    struct stat existing;
    if (::lstat(targetPath.c_str(), &existing) == 0) {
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

    const std::string directory = directoryOf(targetPath);
    const std::string prefix = directory == "/" ? "/" : directory + "/";
    const int result = createUnderFreshName(EEXIST, [&](const std::string& name) {
        const std::string candidate = prefix + name;
        if (const int code = injectedFault(Operation::CreateTemporary); code != 0) {
            return code;
        }
        // 0666 less the umask: the mode an ordinary new file gets.
        const int fd = retryOnInterrupt([&] {
            return ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        });
        if (fd < 0) {
            return errno;
        }
        temporaryPath_ = candidate;
        handle_ = fd;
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
        if (backgroundFlush_ == nullptr) {
            backgroundFlush_ = std::make_shared<BackgroundFlush>(descriptor(handle_));
        }
        const int code = injectedFault(Operation::SyncTemporary);
        if (code != 0) {
            backgroundFlush_->fail(code);
            return code;
        }
        backgroundFlush_->request();
    }
    return 0;
}

Status CardFileWriter::write(const char* data, std::size_t size) {
    const int code = writeAll(static_cast<const char*>(data), size);
    return code == 0 ? Status{} : createFailure(code);
}

Status CardFileWriter::commit() {
    const int fd = descriptor(handle_);
    if (backgroundFlush_ != nullptr) {
        const int code = backgroundFlush_->finish();
        backgroundFlush_.reset();
        if (code != 0) {
            return createFailure(code);
        }
    }
    if (keepMode_) {
        // Keeping the owner works only for the administrator; others own what they write.
        // The mode goes after it, since a change of owner may clear set-ID bits.
        [[maybe_unused]] const int owned =
            ::fchown(fd, static_cast<uid_t>(owner_), static_cast<gid_t>(group_));
        int code = injectedFault(Operation::SetMode);
        if (code == 0 && ::fchmod(fd, static_cast<mode_t>(mode_)) != 0) {
            code = errno;
        }
        if (code != 0) {
            return createFailure(code);
        }
    }
    int code = injectedFault(Operation::SyncTemporary);
    if (code == 0 && ::fsync(fd) != 0) {
        code = errno;
    }
    if (code != 0) {
        return createFailure(code);
    }
    handle_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        return createFailure(errno);
    }
    code = injectedFault(Operation::Rename);
    if (code == 0 && ::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0) {
        code = errno;
    }
    if (code != 0) {
        return createFailure(code);
    }
    temporaryPath_.clear();
    // Make the rename itself durable. The card file is in place whatever this says.
    const int directory = ::open(directoryOf(targetPath_).c_str(), O_RDONLY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return {};
}

void CardFileWriter::discard() {
    // The flushing thread ends before the descriptor it uses is closed.
    backgroundFlush_.reset();
    written_ = 0;
    flushedUpTo_ = 0;
    if (handle_ >= 0) {
        ::close(descriptor(handle_));
        handle_ = -1;
    }
    if (!temporaryPath_.empty()) {
        ::unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
}

}  // namespace vyx::platform
