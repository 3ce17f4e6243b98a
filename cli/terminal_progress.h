// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "vyx/conversion.h"

namespace vyxconv {

// Shows how far the conversion of a large word list has got, as a percentage on one line of
// a terminal, redrawn at most ten times a second.
class TerminalProgress final : public vyx::ProgressObserver {
public:
    TerminalProgress(std::FILE* terminal, std::string label);
    ~TerminalProgress() override;

    void maximumChanged(std::uint64_t maximum) override;
    void positionChanged(std::uint64_t position) override;

private:
    void clear();

    std::FILE* terminal_;
    std::string label_;
    std::uint64_t maximum_ = 0;
    bool shown_ = false;
    int lastPercent_ = -1;
    std::chrono::steady_clock::time_point lastDrawn_{};
};

}  // namespace vyxconv
