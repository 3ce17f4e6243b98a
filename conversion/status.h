// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>

namespace vyx {

// The outcome of an operation that can fail: success, a failure carrying the message the
// user is shown, or a run that was cancelled on request.
class Status {
public:
    Status() = default;

    static Status failure(std::string message) { return Status(Kind::Failed, std::move(message)); }
    static Status cancellation() { return Status(Kind::Cancelled, "The conversion was cancelled"); }

    bool ok() const { return kind_ == Kind::Ok; }
    bool cancelled() const { return kind_ == Kind::Cancelled; }
    explicit operator bool() const { return ok(); }

    // The message without a final full stop; see messageForDisplay().
    const std::string& message() const { return message_; }

private:
    enum class Kind { Ok, Failed, Cancelled };
    Status(Kind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

    Kind kind_ = Kind::Ok;
    std::string message_;
};

// A message as an error box or a command line shows it: "." is appended when the message's
// last character has a greater code than ".".
std::string messageForDisplay(const std::string& message);

}  // namespace vyx
