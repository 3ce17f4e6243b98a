// SPDX-License-Identifier: MIT
#include "ConversionRun.h"

#include "WindowTexts.h"
#include "vyx/status.h"

namespace vyxui {

bool ConversionRun::start(const std::string& wordListPath, vyx::SideOrder order) {
    if (run_.running()) {
        return false;
    }
    if (wordListPath.empty()) {
        view_.showError(kNoFileSelected);
        return false;
    }
    barMaximum_ = 0;
    run_.start(wordListPath, order);
    view_.runStarted();
    return true;
}

void ConversionRun::poll() {
    if (!run_.running()) {
        return;
    }
    const BackgroundRun::Snapshot shot = run_.snapshot();
    if (shot.maximumKnown) {
        if (shot.barMaximum != barMaximum_) {
            barMaximum_ = shot.barMaximum;
            view_.setBarRange(shot.barMaximum);
        }
        if (shot.positionKnown) {
            view_.setBarPosition(shot.barValue);
        }
    }
    if (shot.done) {
        finish();
    }
}

void ConversionRun::finish() {
    const vyx::Status status = run_.finish();
    if (status.ok()) {
        view_.setBarPosition(0);
    }
    view_.runEnded();
    if (!status.ok() && !status.cancelled()) {
        // The bar keeps the position the run had reached.
        view_.showError(status.message());
    }
    view_.done();
}

void ConversionRun::cancel() {
    if (!run_.running()) {
        return;
    }
    run_.cancel();
    run_.finish();
}

}  // namespace vyxui
