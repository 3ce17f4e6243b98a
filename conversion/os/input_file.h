// SPDX-License-Identifier: MIT
#pragma once

// The word list, opened for reading only.

#include <cstddef>
#include <cstdint>
#include <string>

#include "interfaces/byte_source.h"
#include "vyx/status.h"

namespace vyx::platform {

class InputFile final : public ByteSource {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens the word list at `path` (UTF-8); fails with the errors the user is shown for an
    // unreadable word list.
    Status open(const std::string& path);
    std::int64_t read(void* buffer, std::size_t capacity) override;
    bool rewind() override;
    // The file's size, times and identity now.
    bool state(FileState& state) override;
    std::string error() const override { return error_; }

private:
    std::string path_;
    std::string error_;
    std::intptr_t handle_ = -1;
};

}  // namespace vyx::platform
