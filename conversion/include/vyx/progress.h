// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace vyx {

// Told how far a run has got. The maximum and the positions count the word list's bytes, its
// byte-order mark included, so that the maximum is known before the first card without a
// pass over the text. All calls come from the thread that runs the conversion.
class ProgressObserver {
public:
    virtual ~ProgressObserver() = default;
    // Once, before the first card: the word list's size in bytes.
    virtual void maximumChanged(std::uint64_t maximum) { (void)maximum; }
    // After each card: the 1-based index of the next byte to read, never less than the last
    // position told; after the last card it is past the maximum. After a successful run: 0.
    virtual void positionChanged(std::uint64_t position) { (void)position; }
    // Asked after each card; true stops the run as cancelled, and nothing is written.
    virtual bool cancelRequested() const { return false; }
};

}  // namespace vyx
