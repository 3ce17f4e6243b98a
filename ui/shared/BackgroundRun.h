// SPDX-License-Identifier: MIT
#pragma once

// A conversion run on a worker thread, for a window that must stay responsive: the worker
// records its progress and its outcome, and the window looks at them when it repaints.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "vyx/conversion.h"

namespace vyxui {

class BackgroundRun {
public:
    // What the window shows of a run at one moment.
    struct Snapshot {
        bool maximumKnown = false;  // false until the run has measured the word list
        std::uint64_t maximum = 0;
        bool positionKnown = false;
        std::uint64_t position = 0;
        bool done = false;  // the outcome is ready; call finish()
    };

    BackgroundRun() = default;
    // Cancels a run still going and waits for it.
    ~BackgroundRun();
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    // Starts converting `wordListPath` (UTF-8). Only one run at a time; returns false when one
    // is going already.
    bool start(const std::string& wordListPath, vyx::SideOrder order);
    // The same with every choice a run takes (the preview window's).
    bool start(const std::string& wordListPath, const vyx::ConversionOptions& options);
    bool running() const { return worker_.joinable(); }

    Snapshot snapshot() const;

    // Asks the run to stop: it writes nothing and leaves any previous card file as it was.
    void cancel();

    // Waits for the worker and hands back the run's outcome (cancelled after cancel()).
    vyx::ConversionResult finish();

private:
    struct Observer final : vyx::ProgressObserver {
        std::atomic<std::uint64_t> maximum{0};
        std::atomic<bool> maximumKnown{false};
        std::atomic<std::uint64_t> position{0};
        std::atomic<bool> positionKnown{false};
        std::atomic<bool> cancel{false};

        void maximumChanged(std::uint64_t value) override;
        void positionChanged(std::uint64_t value) override;
        bool cancelRequested() const override;
    };

    Observer observer_;
    std::atomic<bool> done_{false};
    vyx::ConversionResult result_;  // written by the worker before done_
    std::thread worker_;
};

}  // namespace vyxui
