// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform.h"

namespace vyx {

// Where the word list's bytes come from. A conversion reads them twice (once to learn the
// encoding and length, once to convert), so a source can start over.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `capacity` bytes; the count, 0 at the end, or -1 with error().
    virtual std::int64_t read(void* buffer, std::size_t capacity) = 0;
    virtual bool rewind() = 0;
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
    std::string error() const override { return {}; }

private:
    std::string_view bytes_;
    std::size_t offset_ = 0;
};

class FileSource final : public ByteSource {
public:
    explicit FileSource(platform::InputFile& file) : file_(file) {}

    std::int64_t read(void* buffer, std::size_t capacity) override {
        return file_.read(buffer, capacity);
    }
    bool rewind() override { return file_.rewind(); }
    std::string error() const override { return file_.error(); }

private:
    platform::InputFile& file_;
};

}  // namespace vyx
