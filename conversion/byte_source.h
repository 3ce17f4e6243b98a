// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform.h"
#include "scratch_file.h"

namespace vyx {

// Where the word list's bytes come from. A conversion reads them once where the encoding is
// known from the first bytes, otherwise twice (once to learn the encoding and length, once to
// convert), so a source can start over; and it tells its state (size, and for a file its
// times and identity) so that a conversion can tell whether the bytes changed while it read
// them.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `capacity` bytes; the count, 0 at the end, or -1 with error().
    virtual std::int64_t read(void* buffer, std::size_t capacity) = 0;
    virtual bool rewind() = 0;
    // The state now; false with error().
    virtual bool state(platform::FileState& state) = 0;
    virtual std::string error() const = 0;
    // A second reader of the same bytes, from the first one, with a position of its own, that
    // another thread may use while this one reads; null where the source has none.
    virtual std::unique_ptr<ByteSource> secondReader() { return nullptr; }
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
    bool state(platform::FileState& state) override {
        state = platform::FileState{};
        state.size = bytes_.size();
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
    bool state(platform::FileState& state) override { return file_.state(state); }
    std::string error() const override { return file_.error(); }
#ifndef _WIN32
    std::unique_ptr<ByteSource> secondReader() override;
#endif

private:
    platform::InputFile& file_;
};

#ifndef _WIN32
// The second reader of a file: reads at positions of its own through the same descriptor.
class SecondFileReader final : public ByteSource {
public:
    explicit SecondFileReader(const platform::InputFile& file) : file_(file) {}

    std::int64_t read(void* buffer, std::size_t capacity) override {
        const std::int64_t count = file_.readAt(offset_, buffer, capacity, error_);
        if (count > 0) {
            offset_ += static_cast<std::uint64_t>(count);
        }
        return count;
    }
    bool rewind() override {
        offset_ = 0;
        return true;
    }
    bool state(platform::FileState& state) override { return file_.stateNow(state, error_); }
    std::string error() const override { return error_; }

private:
    const platform::InputFile& file_;
    std::uint64_t offset_ = 0;
    std::string error_;
};

inline std::unique_ptr<ByteSource> FileSource::secondReader() {
    return std::make_unique<SecondFileReader>(file_);
}
#endif

// Standard input, spooled to a temporary file.
class ScratchSource final : public ByteSource {
public:
    explicit ScratchSource(platform::ScratchFile& file) : file_(file) {}

    std::int64_t read(void* buffer, std::size_t capacity) override {
        return file_.read(buffer, capacity);
    }
    bool rewind() override { return file_.rewind(); }
    bool state(platform::FileState& state) override { return file_.state(state); }
    std::string error() const override { return file_.error(); }

private:
    platform::ScratchFile& file_;
};

}  // namespace vyx
