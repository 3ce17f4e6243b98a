// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vyx::platform {

// Writes the buffers handed to it, in order, on a thread of its own, so that the caller goes
// on building the card file while the system copies the last piece. The caller gets back an
// empty buffer for each one it hands over; only a few are ever in use. After the first failed
// write nothing more is written: the buffers still queued are dropped, and the error is kept
// for the caller.
class WriteBehind {
public:
    // `write(bytes, size)` writes all of them, on the thread; an error code, 0 on success.
    using Write = std::function<int(const char* bytes, std::size_t size)>;

    explicit WriteBehind(Write write);
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Queues `buffer`'s first `size` bytes and hands back an empty buffer of the same size;
    // waits while every buffer is in use. Returns the first write's error, 0 while none failed.
    int submit(std::vector<char>& buffer, std::size_t size);
    // Waits until the queue is written (or dropped after an error) and ends the thread.
    int finish();

private:
    static constexpr std::size_t kBuffers = 3;  // besides the one the caller fills
    struct Piece {
        std::vector<char> bytes;
        std::size_t size;
    };

    void run();

    Write write_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Piece> queue_;
    std::vector<std::vector<char>> spare_;
    std::size_t buffers_ = 0;
    bool stopping_ = false;
    int error_ = 0;
    std::thread thread_;  // last: starts once the members it uses exist
};

}  // namespace vyx::platform
