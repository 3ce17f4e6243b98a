// SPDX-License-Identifier: MIT
#include "write_behind.h"

#include <utility>

namespace vyx::platform {

// Filled buffers circulate between two threads under one mutex: submit() queues the caller's and
// swaps in a spare, run() writes it with the mutex released and returns it to the spares, and
// finish() lets the queue drain before joining.
WriteBehind::WriteBehind(Write write) : write_(std::move(write)), thread_([this] { run(); }) {}

WriteBehind::~WriteBehind() {
    finish();
}

int WriteBehind::submit(std::vector<char>& buffer, std::size_t size) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Buffers are allocated only when no spare is left, so a writer that keeps up may need just
    // one of the three.
    if (spare_.empty() && buffers_ < kBuffers) {
        spare_.emplace_back(buffer.size());
        ++buffers_;
    }
    changed_.wait(lock, [this] { return !spare_.empty() || error_ != 0; });
    if (error_ != 0) {
        return error_;
    }
    queue_.push_back({std::move(buffer), size});
    buffer = std::move(spare_.back());
    spare_.pop_back();
    // The caller's vector was moved from, so its old size is read from the queued piece.
    buffer.resize(queue_.back().bytes.size());
    changed_.notify_all();
    return 0;
}

int WriteBehind::finish() {
    if (thread_.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    // Needs no lock: the only thread that sets the error has been joined.
    return error_;
}

void WriteBehind::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        if (queue_.empty()) {
            return;  // stopping, and all written
        }
        Piece piece = std::move(queue_.front());
        queue_.pop_front();
        const bool failed = error_ != 0;
        lock.unlock();
        const int code = failed ? 0 : write_(piece.bytes.data(), piece.size);
        lock.lock();
        if (code != 0 && error_ == 0) {
            error_ = code;
        }
        spare_.push_back(std::move(piece.bytes));
        changed_.notify_all();
    }
}

}  // namespace vyx::platform
