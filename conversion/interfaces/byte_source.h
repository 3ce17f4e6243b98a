// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "interfaces/file_state.h"

namespace vyx {

// Where the word list's bytes come from. A conversion reads them once, after a look at their
// start, but starts over where text taken for UTF-8 turns out not to be, or where a quote no
// program wrote shows that the list must be read otherwise; and it asks the state (size, and for a
// file its times and identity) at the start and at the end, to tell whether the bytes changed while
// it read them.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `capacity` bytes; the count, 0 at the end, or -1 with error().
    virtual std::int64_t read(void* buffer, std::size_t capacity) = 0;
    // Starts reading again from the first byte; false with error().
    virtual bool rewind() = 0;
    // The state now; false with error().
    virtual bool state(FileState& state) = 0;
    // The system's text for the last failure.
    virtual std::string error() const = 0;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}

    std::int64_t read(void* buffer, std::size_t capacity) override {
        const std::size_t count = std::min(capacity, bytes_.size() - offset_);
        if (count != 0) {
            std::memcpy(buffer, bytes_.data() + offset_, count);
        }
        offset_ += count;
        return static_cast<std::int64_t>(count);
    }
    bool rewind() override {
        offset_ = 0;
        return true;
    }
    bool state(FileState& state) override {
        state = FileState{};
        state.size = bytes_.size();
        return true;
    }
    std::string error() const override { return {}; }

private:
    std::string_view bytes_;
    std::size_t offset_ = 0;
};

}  // namespace vyx
