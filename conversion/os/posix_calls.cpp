// SPDX-License-Identifier: MIT
#include "os/posix_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os/system.h"

namespace vyx::platform {

namespace {

// Sorts out why a path could not be used, and does small jobs on open descriptors. pathFailure
// takes the parent from directoryOf and asks the system whether it is a directory, which separates
// a missing file from a missing path. The read and rewind helpers return a failure value and fill
// the caller's text from errno.
bool isDirectory(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // For "/x" the cut would be empty, so the root is returned outright; "a/b" gives "a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

Status pathFailure(int code, const std::string& path, ErrorKind otherwise) {
    switch (code) {
        case ENAMETOOLONG:
            return Status(ErrorKind::PathTooLong);
        case ENOTDIR:
            return Status(ErrorKind::PathNotFound);
        // ENOENT does not say which part is missing: for "a/b", FileNotFound if "a" is a
        // directory, else PathNotFound.
        case ENOENT:
            return Status(isDirectory(directoryOf(path)) ? ErrorKind::FileNotFound
                                                         : ErrorKind::PathNotFound);
        default:
            return Status::withSystem(otherwise, systemErrorText(code)).setPath(path);
    }
}

int keptOffStandardStreams(int fd) {
    if (fd < 0 || fd > 2) {
        return fd;
    }
    // 3 is the lowest number the copy may get, so it cannot land on another closed standard
    // stream.
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (copy < 0) {
        return fd;  // no descriptor to spare: better this one than none
    }
    ::close(fd);
    return copy;
}

std::int64_t readFrom(int fd, void* buffer, std::size_t capacity, std::string& error) {
    const ssize_t count = retryOnInterrupt([&] { return ::read(fd, buffer, capacity); });
    if (count < 0) {
        error = systemErrorText(errno);
    }
    return count;
}

bool rewindToStart(int fd, std::string& error) {
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        error = systemErrorText(errno);
        return false;
    }
    return true;
}

}  // namespace vyx::platform
