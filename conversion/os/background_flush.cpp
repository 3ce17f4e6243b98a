// SPDX-License-Identifier: MIT
#include "os/background_flush.h"

#include <unistd.h>

#include "os/posix_calls.h"

namespace vyx::platform {

BackgroundFlush::BackgroundFlush(int fd) : fd_(fd), thread_([this] { run(); }) {}

void BackgroundFlush::request() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        requested_ = true;
    }
    wake_.notify_one();
}

int BackgroundFlush::finish() {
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

void BackgroundFlush::fail(int code) {
    int none = 0;
    // Swaps only where error_ still holds 0, so an EIO followed by an ENOSPC stays EIO, whichever
    // thread reports them.
    error_.compare_exchange_strong(none, code, std::memory_order_acq_rel);
}

void BackgroundFlush::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        if (stopping_) {
            return;
        }
        // Cleared before the flush: a request arriving while fdatasync runs sets it again and gets
        // another flush, since its data may have missed this one.
        requested_ = false;
        // Unlocked while the disk works, so request() on the writing thread does not wait for it.
        lock.unlock();
        const int result = retryOnInterrupt([this] { return ::fdatasync(fd_); });
        if (result != 0) {
            fail(errno);
        }
        lock.lock();
    }
}

}  // namespace vyx::platform
