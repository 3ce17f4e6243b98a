// SPDX-License-Identifier: MIT
#pragma once

// Flushing a file to disk on a thread of its own while it is still being written (POSIX).

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vyx::platform {

// Calls fdatasync on a thread of its own whenever asked, so that the disk works while the
// card file is still being written. Keeps the first error: Linux reports a failed write-back
// to one flush only, so a later flush that succeeds proves nothing.
class BackgroundFlush {
public:
    explicit BackgroundFlush(int fd);
    ~BackgroundFlush() { finish(); }
    BackgroundFlush(const BackgroundFlush&) = delete;
    BackgroundFlush& operator=(const BackgroundFlush&) = delete;

    // Asks for a flush; one already asked for and not yet begun covers this one too.
    void request();
    // The first failed flush's errno, 0 while none failed.
    int error() const { return error_.load(std::memory_order_acquire); }
    // Waits for a flush under way (one asked for and not begun is left to the caller's own
    // final flush) and ends the thread; returns error().
    int finish();
    // Records a failure found on the writing thread as the first one, unless one came before.
    void fail(int code);

private:
    void run();

    const int fd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    std::atomic<int> error_{0};
    std::thread thread_;  // last: starts once the members it uses exist
};

}  // namespace vyx::platform
