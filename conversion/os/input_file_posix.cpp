// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os/fault_injection.h"
#include "os/input_file.h"
#include "os/posix_calls.h"
#include "os/system.h"

namespace vyx::platform {

// Opens the word list, reads and rewinds it through one descriptor, and reports its size, times
// and identity. The other calls work on the `handle_` that a successful `open` sets. It is set
// only after the checks have passed, and a descriptor that fails them is closed on the spot, so
// the destructor has nothing to close after a failed first `open`.
InputFile::~InputFile() {
    if (handle_ >= 0) {
        ::close(descriptor(handle_));
    }
}

Status InputFile::open(const std::string& path) {
    path_ = path;
    // `c_str()` ends at the first NUL: a path of "a", NUL, "b" would open the file "a" instead.
    if (path.empty() || path.find('\0') != std::string::npos) {
        return Status(ErrorKind::InvalidPath);
    }
    // Non-blocking, so that a FIFO cannot hold the open; it is refused just below.
    int code = injectedFault(Operation::OpenInput);
    int fd = -1;
    if (code == 0) {
        fd = retryOnInterrupt(
            [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); });
        code = fd < 0 ? errno : 0;
    }
    if (code != 0) {
        return pathFailure(code, path, ErrorKind::CannotOpen);
    }
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        // Saved first, as `close` may overwrite `errno`.
        const int statusCode = errno;
        ::close(fd);
        return Status::withSystem(ErrorKind::CannotOpen, systemErrorText(statusCode)).setPath(path);
    }
    // Judged on the open descriptor rather than the path, so the file checked is the one read
    // later, even if its name passes to another meanwhile.
    if (!S_ISREG(status.st_mode)) {
        const bool directory = S_ISDIR(status.st_mode);
        ::close(fd);
        return directory ? Status::withSystem(ErrorKind::CannotOpen, systemErrorText(EISDIR))
                               .setPath(path)
                         : Status(ErrorKind::NotRegularFile).setPath(path);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    handle_ = keptOffStandardStreams(fd);
    return {};
}

std::int64_t InputFile::read(void* buffer, std::size_t capacity) {
    if (const int code = injectedFault(Operation::ReadInput); code != 0) {
        error_ = systemErrorText(code);
        return -1;
    }
    return readFrom(descriptor(handle_), buffer, capacity, error_);
}

bool InputFile::rewind() {
    return rewindToStart(descriptor(handle_), error_);
}

bool InputFile::state(FileState& state) {
    struct stat status;
    if (::fstat(descriptor(handle_), &status) != 0) {
        error_ = systemErrorText(errno);
        return false;
    }
    state = FileState{};
    state.size = static_cast<std::uint64_t>(status.st_size);
#if defined(__APPLE__)
    const struct timespec& modified = status.st_mtimespec;
    const struct timespec& changed = status.st_ctimespec;
#else
    const struct timespec& modified = status.st_mtim;
    const struct timespec& changed = status.st_ctim;
#endif
    // The change time also moves when a program writes and then sets the modification time back. A
    // time before 1970 wraps in the cast, -1 s becoming 2^64 - 1: equal times still compare equal,
    // but the values no longer sort by age.
    state.stamps[0] = static_cast<std::uint64_t>(modified.tv_sec);
    state.stamps[1] = static_cast<std::uint64_t>(modified.tv_nsec);
    state.stamps[2] = static_cast<std::uint64_t>(changed.tv_sec);
    state.stamps[3] = static_cast<std::uint64_t>(changed.tv_nsec);
    state.stamps[4] = static_cast<std::uint64_t>(status.st_ino);
    state.stamps[5] = static_cast<std::uint64_t>(status.st_dev);
    return true;
}

}  // namespace vyx::platform
