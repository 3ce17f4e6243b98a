// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "decode/windows1251.h"
#include "os/fault_injection.h"
#include "os/platform.h"
#include "os/temporary_name.h"

namespace vyx::platform {

namespace {

template <typename Call>
auto retryOnInterrupt(Call call) {
    for (;;) {
        auto result = call();
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool isDirectory(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The error for a path that could not be used: one of the path errors that have a fixed
// text, else `otherwise` with the system's text.
Status pathFailure(int code, const std::string& path, ErrorKind otherwise) {
    switch (code) {
        case ENAMETOOLONG:
            return Status(ErrorKind::PathTooLong);
        case ENOTDIR:
            return Status(ErrorKind::PathNotFound);
        case ENOENT:
            return Status(isDirectory(directoryOf(path)) ? ErrorKind::FileNotFound
                                                         : ErrorKind::PathNotFound);
        default:
            return Status::withSystem(otherwise, systemErrorText(code)).setPath(path);
    }
}

int descriptor(std::intptr_t handle) {
    return static_cast<int>(handle);
}

}  // namespace

std::string systemErrorText(int code) {
    char buffer[256];
    // The GNU strerror_r returns its text, which may not be in the buffer; the POSIX one
    // fills the buffer.
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
    return ::strerror_r(code, buffer, sizeof buffer);
#else
    if (::strerror_r(code, buffer, sizeof buffer) != 0) {
        return "Error " + std::to_string(code);
    }
    return buffer;
#endif
}

const std::uint16_t* ansiCodePageHighHalf() {
    return kWindows1251HighHalf.data();
}

std::string ansiCodePageName() {
    return "windows-1251";
}

std::size_t decodeAnsiMultiByte(const unsigned char* bytes, std::size_t size, bool final,
                                std::string& out) {
    // Only single-byte code pages here, so a caller never gets this far; were it to, each
    // byte would stand for an unknown character.
    (void)bytes;
    (void) final;
    for (std::size_t i = 0; i < size; ++i) {
        out += "\xEF\xBF\xBD";
    }
    return size;
}

// --- InputFile -----------------------------------------------------------------------------

InputFile::~InputFile() {
    if (handle_ >= 0) {
        ::close(descriptor(handle_));
    }
}

Status InputFile::open(const std::string& path) {
    path_ = path;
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
        const int statusCode = errno;
        ::close(fd);
        return Status::withSystem(ErrorKind::CannotOpen, systemErrorText(statusCode)).setPath(path);
    }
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
    handle_ = fd;
    return {};
}

std::int64_t InputFile::read(void* buffer, std::size_t capacity) {
    int code = injectedFault(Operation::ReadInput);
    if (code == 0) {
        const ssize_t count =
            retryOnInterrupt([&] { return ::read(descriptor(handle_), buffer, capacity); });
        if (count >= 0) {
            return count;
        }
        code = errno;
    }
    error_ = systemErrorText(code);
    return -1;
}

bool InputFile::rewind() {
    if (::lseek(descriptor(handle_), 0, SEEK_SET) != 0) {
        error_ = systemErrorText(errno);
        return false;
    }
    return true;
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
    state.stamps[0] = static_cast<std::uint64_t>(modified.tv_sec);
    state.stamps[1] = static_cast<std::uint64_t>(modified.tv_nsec);
    state.stamps[2] = static_cast<std::uint64_t>(changed.tv_sec);
    state.stamps[3] = static_cast<std::uint64_t>(changed.tv_nsec);
    state.stamps[4] = static_cast<std::uint64_t>(status.st_ino);
    state.stamps[5] = static_cast<std::uint64_t>(status.st_dev);
    return true;
}

// --- AtomicFileWriter ----------------------------------------------------------------------

namespace {

// Written bytes before the first background flush, which starts the disk early, while most of
// the card file is still to come; then written bytes between two background flushes.
constexpr std::uint64_t kFirstFlush = std::uint64_t{1} << 20;
constexpr std::uint64_t kFlushInterval = std::uint64_t{8} << 20;

}  // namespace

// Calls fdatasync on a thread of its own whenever asked, so that the disk works while the
// card file is still being written. Keeps the first error: Linux reports a failed write-back
// to one flush only, so a later flush that succeeds proves nothing.
class AtomicFileWriter::BackgroundFlush {
public:
    explicit BackgroundFlush(int fd) : fd_(fd), thread_([this] { run(); }) {}
    ~BackgroundFlush() { finish(); }
    BackgroundFlush(const BackgroundFlush&) = delete;
    BackgroundFlush& operator=(const BackgroundFlush&) = delete;

    // Asks for a flush; one already asked for and not yet begun covers this one too.
    void request() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            requested_ = true;
        }
        wake_.notify_one();
    }
    // The first failed flush's errno, 0 while none failed.
    int error() const { return error_.load(std::memory_order_acquire); }
    // Waits for a flush under way (one asked for and not begun is left to the caller's own
    // final flush) and ends the thread; returns error().
    int finish() {
        if (thread_.joinable()) {
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                stopping_ = true;
            }
            wake_.notify_one();
            thread_.join();
        }
        return error();
    }
    void fail(int code) {
        int none = 0;
        error_.compare_exchange_strong(none, code, std::memory_order_acq_rel);
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return requested_ || stopping_; });
            if (stopping_) {
                return;
            }
            requested_ = false;
            lock.unlock();
            const int result = retryOnInterrupt([this] { return ::fdatasync(fd_); });
            if (result != 0) {
                fail(errno);
            }
            lock.lock();
        }
    }

    const int fd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    std::atomic<int> error_{0};
    std::thread thread_;  // last: starts once the members it uses exist
};

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

Status AtomicFileWriter::createFailure(int code) const {
    return pathFailure(code, targetPath_, ErrorKind::CannotCreate);
}

Status AtomicFileWriter::open() {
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

int AtomicFileWriter::writeAll(const char* bytes, std::size_t size) {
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

Status AtomicFileWriter::write(const char* data, std::size_t size) {
    const int code = writeAll(static_cast<const char*>(data), size);
    return code == 0 ? Status{} : createFailure(code);
}

Status AtomicFileWriter::commit() {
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

void AtomicFileWriter::discard() {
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
