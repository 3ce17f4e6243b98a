// SPDX-License-Identifier: MIT
#include "BackgroundRun.h"

#include <exception>

namespace vyxui {

// Runs one conversion on a worker thread while its owner follows it through atomics instead of a
// lock. The worker records progress as it goes, then stores result_ and sets done_ last;
// snapshot() reads these, and finish() joins the worker before reading result_. A run counts as
// running until finish() joins it, so start() refuses a new one even after done_ is set.
void BackgroundRun::Observer::maximumChanged(std::uint64_t value) {
    // The value goes in before its flag, so a reader that sees the flag also sees a value.
    maximum.store(value, std::memory_order_relaxed);
    maximumKnown.store(true, std::memory_order_release);
}

void BackgroundRun::Observer::positionChanged(std::uint64_t value) {
    position.store(value, std::memory_order_relaxed);
    positionKnown.store(true, std::memory_order_release);
}

bool BackgroundRun::Observer::cancelRequested() const {
    return cancel.load(std::memory_order_relaxed);
}

BackgroundRun::~BackgroundRun() {
    // Destroying a std::thread that is still joinable would terminate the program.
    if (running()) {
        cancel();
        finish();
    }
}

bool BackgroundRun::start(const std::string& wordListPath, vyx::SideOrder order) {
    vyx::ConversionOptions options;
    options.order = order;
    return start(wordListPath, options);
}

bool BackgroundRun::start(const std::string& wordListPath, const vyx::ConversionOptions& options) {
    if (running()) {
        return false;
    }
    // Cleared before the thread exists; a leftover cancel flag would otherwise stop the new run.
    observer_.maximumKnown.store(false);
    observer_.positionKnown.store(false);
    observer_.cancel.store(false);
    done_.store(false);
    result_ = {};
    worker_ = std::thread([this, wordListPath, options] {
        try {
            result_ = vyx::convertFile(wordListPath, options, &observer_);
        } catch (const std::exception& error) {
            // An exception leaving the thread function would terminate the program, so it becomes
            // a failed status.
            result_ = {};
            result_.status = vyx::Status(vyx::ErrorKind::Unexpected).setDetail(error.what());
        }
        done_.store(true, std::memory_order_release);
    });
    return true;
}

BackgroundRun::Snapshot BackgroundRun::snapshot() const {
    Snapshot shot;
    // Read first: if it is true, the progress read below is the run's last.
    shot.done = done_.load(std::memory_order_acquire);
    shot.maximumKnown = observer_.maximumKnown.load(std::memory_order_acquire);
    if (!shot.maximumKnown) {
        return shot;
    }
    shot.maximum = observer_.maximum.load(std::memory_order_relaxed);
    shot.positionKnown = observer_.positionKnown.load(std::memory_order_acquire);
    if (shot.positionKnown) {
        shot.position = observer_.position.load(std::memory_order_relaxed);
    }
    return shot;
}

void BackgroundRun::cancel() {
    observer_.cancel.store(true, std::memory_order_relaxed);
}

vyx::ConversionResult BackgroundRun::finish() {
    if (worker_.joinable()) {
        worker_.join();
    }
    return result_;
}

}  // namespace vyxui
