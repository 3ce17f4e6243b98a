// SPDX-License-Identifier: MIT
#pragma once

// What both windows do around a conversion: start it on the background run, follow it into
// the progress bar about once a frame, and at its end put the bar back to empty or show what
// went wrong. The window draws; this decides what it draws.

#include <string>

#include "BackgroundRun.h"
#include "vyx/options.h"

namespace vyxui {

// The window's side of a run, in its own toolkit.
class RunView {
public:
    // The progress bar's maximum and position.
    virtual void setBarRange(int maximum) = 0;
    virtual void setBarPosition(int value) = 0;
    // A run has started: "Создать" is disabled, and the window calls ConversionRun::poll()
    // about once a frame until runEnded().
    virtual void runStarted() = 0;
    // The run is over and its box is about to show, if there is one: polling stops and
    // "Создать" is enabled again (with the focus it had).
    virtual void runEnded() = 0;
    // The error box, with `text` as its message (the window appends the final full stop).
    virtual void showError(const std::string& text) = 0;
    // The run and its box are over. Not called for a run that closing the window cancelled.
    virtual void done() = 0;

protected:
    ~RunView() = default;
};

class ConversionRun {
public:
    explicit ConversionRun(RunView& view) : view_(view) {}
    ConversionRun(const ConversionRun&) = delete;
    ConversionRun& operator=(const ConversionRun&) = delete;

    bool running() const { return run_.running(); }

    // "Создать": converts the word list at `wordListPath` (UTF-8). With no word list chosen
    // (an empty path) the error box says so and nothing starts; nothing starts either while a
    // run is going. Returns whether a run started.
    bool start(const std::string& wordListPath, vyx::SideOrder order);

    // Moves the bar to the run's progress; at the run's end, finishes it.
    void poll();

    // The window is closing: a run still going is cancelled and waited for; it writes nothing,
    // shows no box and calls nothing on the view.
    void cancel();

private:
    void finish();

    RunView& view_;
    BackgroundRun run_;
    int barMaximum_ = 0;  // what the bar was last given; 0 before the run measured its list
};

}  // namespace vyxui
