// SPDX-License-Identifier: MIT
#include "terminal_progress.h"

#include <algorithm>

#include "console_output.h"

namespace vyxconv {

namespace {
// Smaller word lists convert faster than a progress line could be read.
constexpr std::uint64_t kLargeText = 8 * 1024 * 1024;
}  // namespace

TerminalProgress::TerminalProgress(std::FILE* terminal, std::string label)
    : terminal_(terminal), label_(std::move(label)) {}

// Wipes the line, so that whatever is printed next starts on a clean one.
TerminalProgress::~TerminalProgress() {
    clear();
}

void TerminalProgress::maximumChanged(std::uint64_t maximum) {
    maximum_ = maximum;
}

void TerminalProgress::positionChanged(std::uint64_t position) {
    // Also keeps the division below from dividing by zero, as maximum_ starts at 0.
    if (maximum_ < kLargeText) {
        return;
    }
    if (position == 0) {
        clear();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // Held to the maximum, so it cannot pass 100: 3 MiB of 8 MiB gives 37.
    const int percent =
        static_cast<int>(std::min<std::uint64_t>(position, maximum_) * 100 / maximum_);
    if (percent == lastPercent_ || now - lastDrawn_ < std::chrono::milliseconds(100)) {
        return;
    }
    lastPercent_ = percent;
    lastDrawn_ = now;
    shown_ = true;
    // Returns to the line's start and erases it before writing; with no line end, the next drawing
    // lands on the same line.
    writeText(terminal_, "\r\033[Kvyxconv: " + label_ + " " + std::to_string(percent) + "%");
}

void TerminalProgress::clear() {
    if (shown_) {
        writeText(terminal_, "\r\033[K");
        shown_ = false;
    }
}

}  // namespace vyxconv
