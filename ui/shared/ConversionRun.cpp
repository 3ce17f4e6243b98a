// SPDX-License-Identifier: MIT
#include "ConversionRun.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ProgressScale.h"
#include "WindowMessages.h"
#include "vyx/messages.h"

namespace vyxui {

namespace {

std::uint64_t fileSize(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::u8path(path), error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

// The last part of a path, as the box names a list among several.
std::string fileNameOf(const std::string& path) {
#ifdef _WIN32
    const std::size_t slash = path.find_last_of("/\\");
#else
    const std::size_t slash = path.find_last_of('/');
#endif
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool ConversionRun::start(const std::vector<std::string>& wordListPaths, vyx::SideOrder order) {
    vyx::ConversionOptions options;
    options.order = order;
    return start(wordListPaths, options);
}

bool ConversionRun::start(const std::vector<std::string>& wordListPaths,
                          const vyx::ConversionOptions& options) {
    if (run_.running()) {
        return false;
    }
    if (wordListPaths.empty() ||
        std::any_of(wordListPaths.begin(), wordListPaths.end(),
                    [](const std::string& path) { return path.empty(); })) {
        view_.showError(noFileSelectedText());
        return false;
    }
    options_ = options;
    lists_.clear();
    for (const std::string& path : wordListPaths) {
        List list;
        list.path = path;
        // One list needs no share of the bar before it is measured.
        list.size = wordListPaths.size() > 1 ? fileSize(path) : 0;
        lists_.push_back(list);
    }
    current_ = 0;
    done_ = 0;
    barMaximum_ = 0;
    startList();
    view_.runStarted();
    return true;
}

void ConversionRun::startList() {
    run_.start(lists_[current_].path, options_);
}

void ConversionRun::poll() {
    if (!run_.running()) {
        return;
    }
    const BackgroundRun::Snapshot shot = run_.snapshot();
    List& list = lists_[current_];
    if (shot.maximumKnown) {
        list.measured = true;
        list.maximum = shot.maximum;
    }
    // The bar follows a list once the run has measured it; until then it stays where the
    // lists before left it.
    if (list.measured || current_ > 0) {
        std::uint64_t maximum = done_;
        for (std::size_t i = current_; i < lists_.size(); ++i) {
            maximum += lists_[i].measured ? lists_[i].maximum : lists_[i].size;
        }
        const bool moved = list.measured && shot.positionKnown;
        if (moved) {
            // A run that succeeds ends by telling position 0; among several lists the bar
            // goes on from where this one reached.
            list.position = std::max(list.position, std::min(shot.position, list.maximum));
        }
        showBar(done_ + list.position, maximum, moved || current_ > 0);
    }
    if (shot.done) {
        finishList();
    }
}

void ConversionRun::showBar(std::uint64_t position, std::uint64_t maximum, bool moved) {
    const int barMaximum = vyxui::barMaximum(maximum);
    if (barMaximum != barMaximum_) {
        barMaximum_ = barMaximum;
        view_.setBarRange(barMaximum);
    }
    if (moved) {
        view_.setBarPosition(barValue(position, maximum));
    }
}

void ConversionRun::finishList() {
    const vyx::ConversionResult result = run_.finish();
    List& list = lists_[current_];
    list.status = result.status;
    if (result.status.ok()) {
        list.warnings = warningsOf(result.report);
    }
    done_ += list.measured ? list.maximum : list.size;
    if (++current_ < lists_.size()) {
        startList();
        return;
    }
    finish();
}

void ConversionRun::finish() {
    const bool several = lists_.size() > 1;
    std::vector<std::string> failures;
    std::vector<std::string> warnings;
    for (const List& list : lists_) {
        // Among several lists, each line names its list where its text does not.
        const std::string prefix = several ? fileNameOf(list.path) + ": " : std::string();
        if (!list.status.ok() && !list.status.cancelled()) {
            const std::string text = windowErrorText(list.status);
            failures.push_back(several && !vyx::errorTextNamesFile(list.status)
                                   ? vyx::messageForDisplay(prefix + text)
                                   : vyx::messageForDisplay(text));
        }
        for (const std::string& warning : list.warnings) {
            warnings.push_back(vyx::messageForDisplay(prefix + warning));
        }
    }
    // Empty again whatever the outcome: a bar left part-way after a failure would read as a
    // run still going, or one that can be resumed.
    view_.setBarPosition(0);
    view_.runEnded();
    if (!failures.empty()) {
        std::string text;
        for (const std::string& line : failures) {
            text += (text.empty() ? "" : "\n") + line;
        }
        if (!warnings.empty()) {
            text += "\n";
            for (const std::string& line : warnings) {
                text += "\n" + line;
            }
        }
        view_.showError(text);
    } else if (!warnings.empty()) {
        view_.showWarnings(warnings);
    }
    view_.done();
}

void ConversionRun::cancel() {
    if (!run_.running()) {
        return;
    }
    run_.cancel();
    run_.finish();
    lists_.clear();
}

}  // namespace vyxui
