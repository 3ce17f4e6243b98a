// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

#include "vyx/status.h"

namespace vyx {

// Where the card document's bytes go.
class OutputSink {
public:
    virtual ~OutputSink() = default;
    // Called before the first write; called again, it starts the output over, dropping what
    // was written (a conversion that turned out to read the text wrongly starts over).
    virtual Status open() = 0;
    virtual Status write(const char* data, std::size_t size) = 0;
};

class StringSink final : public OutputSink {
public:
    explicit StringSink(std::string& out) : out_(out), start_(out.size()) {}
    Status open() override {
        out_.resize(start_);
        return {};
    }
    Status write(const char* data, std::size_t size) override {
        out_.append(data, size);
        return {};
    }

private:
    std::string& out_;
    std::size_t start_;  // what the string held before
};

}  // namespace vyx
