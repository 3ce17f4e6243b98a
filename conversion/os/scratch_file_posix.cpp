// SPDX-License-Identifier: MIT
#include <fcntl.h>
#ifdef __linux__
#include <sys/sendfile.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "os/posix_calls.h"
#include "os/scratch_file.h"
#include "os/system.h"

namespace vyx::platform {

// Keeps spooled bytes in an unnamed file reached through one descriptor, where a negative handle_
// means there is nothing to close. create() has to succeed before the other calls are of use.
// Writing, reading and sending share a single file offset, so a caller that has written must
// rewind before reading back, and clear() returns the offset to the start for new data.
ScratchFile::~ScratchFile() {
    if (handle_ >= 0) {
        ::close(descriptor(handle_));
    }
}

Status ScratchFile::failure(ErrorKind kind, int code) const {
    return Status::withSystem(kind, systemErrorText(code)).setPath(directory_);
}

Status ScratchFile::create() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. The directory is kept because failure() reports it in place
    // of a file name.
    directory_ = base != nullptr && *base != '\0' ? base : "/tmp";
    int fd = -1;
#ifdef O_TMPFILE
    // Never named at all where the file system allows it.
    fd = ::open(directory_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    // Reached with -1 where O_TMPFILE is not defined or the open failed. The name mkstemp makes is
    // unlinked at once, and the data lives on until the descriptor is closed.
    if (fd < 0) {
        std::string pattern = directory_ + "/.vyxgen-XXXXXX";
        fd = ::mkstemp(pattern.data());
        if (fd < 0) {
            return failure(ErrorKind::CannotCreateTemporary, errno);
        }
        ::unlink(pattern.c_str());
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    handle_ = keptOffStandardStreams(fd);
    return {};
}

Status ScratchFile::write(const char* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    // A write may take part of the data: if 4 of 10 bytes go out, the next turn starts at byte 4
    // with 6 left.
    while (size != 0) {
        const ssize_t count = ::write(descriptor(handle_), bytes, size);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            // A count of zero sets no errno, so it is reported as a full disk.
            return failure(ErrorKind::CannotWriteTemporary, count < 0 ? errno : ENOSPC);
        }
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
    return {};
}

Status ScratchFile::clear() {
    // An empty file is left as it is: truncating makes ext4 write the file out when it is
    // closed, which a scratch file has no need of.
    struct stat status;
    if (::fstat(descriptor(handle_), &status) != 0) {
        return failure(ErrorKind::CannotWriteTemporary, errno);
    }
    // Truncating does not move the offset. Without the seek, the next write would land at the old
    // position and leave a gap of zero bytes before it.
    if ((status.st_size != 0 && ::ftruncate(descriptor(handle_), 0) != 0) ||
        ::lseek(descriptor(handle_), 0, SEEK_SET) != 0) {
        return failure(ErrorKind::CannotWriteTemporary, errno);
    }
    return {};
}

std::int64_t ScratchFile::read(void* buffer, std::size_t capacity) {
    return readFrom(descriptor(handle_), buffer, capacity, error_);
}

bool ScratchFile::rewind() {
    return rewindToStart(descriptor(handle_), error_);
}

bool ScratchFile::sendToStandardOutput(bool& sent) {
    sent = false;
    if (!rewind()) {
        return false;
    }
#ifdef __linux__
    // With a null offset pointer, sendfile reads from the file's own offset and advances it, so
    // each turn carries on where the last one stopped.
    for (bool first = true;; first = false) {
        const ssize_t count =
            ::sendfile(STDOUT_FILENO, descriptor(handle_), nullptr, std::size_t{1} << 30);
        if (count > 0) {
            continue;
        }
        // Zero means the end of the file, so an empty file also counts as sent.
        if (count == 0) {
            sent = true;
            return true;
        }
        if (errno == EINTR) {
            continue;
        }
        // Falling back is allowed on the first call alone: once bytes have gone out, a caller
        // copying from the start would repeat them.
        if (first && (errno == EINVAL || errno == ENOSYS)) {
            return true;  // standard output takes no sendfile (one opened to append)
        }
        error_ = systemErrorText(errno);
        return false;
    }
#else
    return true;
#endif
}

bool ScratchFile::state(FileState& state) {
    struct stat status;
    if (::fstat(descriptor(handle_), &status) != 0) {
        error_ = systemErrorText(errno);
        return false;
    }
    state = FileState{};
    state.size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

}  // namespace vyx::platform
