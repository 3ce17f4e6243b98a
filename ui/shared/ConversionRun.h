// SPDX-License-Identifier: MIT
#pragma once

// What both windows do around a conversion: start it on the background run, follow it into
// the progress bar about once a frame, and at its end put the bar back to empty and show what
// went wrong or what the user should know. The window draws; this decides what it draws.
// Several word lists are converted one after the other under one bar, and told of in one box
// at the end.

#include <cstdint>
#include <string>
#include <vector>

#include "BackgroundRun.h"
#include "vyx/options.h"
#include "vyx/status.h"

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
    // The warning box: the warning icon, the error box's caption, one line each (each with its
    // full stop).
    virtual void showWarnings(const std::vector<std::string>& lines) = 0;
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

    // "Создать": converts the word lists at `wordListPaths` (UTF-8), one after the other. With
    // none chosen (no path, or an empty one) the error box says so and nothing starts; nothing
    // starts either while a run is going. Returns whether a run started.
    bool start(const std::vector<std::string>& wordListPaths, vyx::SideOrder order);
    // The same with every choice a run takes (the preview window's).
    bool start(const std::vector<std::string>& wordListPaths,
               const vyx::ConversionOptions& options);

    // Moves the bar to the run's progress; at a list's end starts the next, and at the last
    // one's, finishes: the bar goes back to empty, whether the lists converted or not, then
    // one box tells of every failure and warning.
    void poll();

    // The window is closing: a run still going is cancelled and waited for; the lists not yet
    // begun are left, nothing more is written, no box shows and the view hears nothing more.
    void cancel();

private:
    struct List {
        std::string path;
        std::uint64_t size = 0;     // the bar's share until the run has measured the list
        std::uint64_t maximum = 0;  // the run's own, once known
        bool measured = false;
        std::uint64_t position = 0;  // the furthest the run has told
        vyx::Status status;
        std::vector<std::string> warnings;
    };

    void startList();
    void finishList();
    void finish();
    // `moved`: whether the run has told a position yet; until then the bar keeps its own.
    void showBar(std::uint64_t position, std::uint64_t maximum, bool moved);

    RunView& view_;
    BackgroundRun run_;
    vyx::ConversionOptions options_;
    std::vector<List> lists_;
    std::size_t current_ = 0;
    std::uint64_t done_ = 0;  // the bar's measure of the lists before the current one
    int barMaximum_ = 0;      // what the bar was last given; 0 before it was given any
};

}  // namespace vyxui
