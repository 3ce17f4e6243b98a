// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace vyx {

// What went wrong, as a value: the words come from one table (messages.h), so that the window
// and the command line say the same, and nothing below the edge builds a sentence.
enum class ErrorKind {
    None,
    Cancelled,
    InvalidPath,   // an empty path, or one holding a NUL
    PathNotFound,  // the directory is not there
    FileNotFound,  // the directory is there, the file is not
    PathTooLong,
    CannotOpen,                 // path, system
    NotRegularFile,             // path
    CannotRead,                 // path, system
    CannotCreate,               // path (the card file), system
    CannotCreateTemporary,      // path (the directory), system
    CannotWriteTemporary,       // path (the directory), system
    EmptyWordList,              // path
    NotText,                    // path; `detail` the kind of file its first bytes mark it as
                                // ("PNG", "ZIP", "ELF"…), empty for bytes that no text holds
    InvalidUtf8,                // path, line, byte
    MissingTab,                 // path, line; `detail` "comma-separated" where the list looks so
    LineTooLong,                // path, line, limit (MiB)
    ChangedWhileReading,        // path
    EncodingUnavailable,        // encoding name in `detail`
    CannotReadStandardInput,    // system
    CannotWriteStandardOutput,  // system
    OutOfMemory,                // path (the word list; empty for standard input)
    Unexpected,                 // what went wrong in `detail`, as the failure told it
};

// The outcome of an operation that can fail: success, or an error and what it concerns.
class Status {
public:
    Status() = default;
    explicit Status(ErrorKind kind) : kind_(kind) {}

    static Status cancellation() { return Status(ErrorKind::Cancelled); }
    static Status withSystem(ErrorKind kind, std::string system) {
        Status status(kind);
        status.system_ = std::move(system);
        return status;
    }
    static Status atLine(ErrorKind kind, std::uint64_t line, std::uint64_t byte = 0) {
        Status status(kind);
        status.line_ = line;
        status.byte_ = byte;
        return status;
    }

    bool ok() const { return kind_ == ErrorKind::None; }
    bool cancelled() const { return kind_ == ErrorKind::Cancelled; }
    explicit operator bool() const { return ok(); }

    ErrorKind kind() const { return kind_; }
    // The file the error concerns; empty for a word list that has no name (standard input,
    // text in memory) until the caller names it.
    const std::string& path() const { return path_; }
    std::uint64_t line() const { return line_; }  // from 1, the name line being line 1
    std::uint64_t byte() const { return byte_; }  // within the line, from 1
    // The system's own text for the error, where the system reported one.
    const std::string& system() const { return system_; }
    // Anything else the text needs: the limit in MiB, the encoding's name.
    const std::string& detail() const { return detail_; }

    Status& setPath(std::string path) {
        path_ = std::move(path);
        return *this;
    }
    // Names the word list where nothing named a file yet.
    Status& orPath(const std::string& path) {
        if (path_.empty()) {
            path_ = path;
        }
        return *this;
    }
    Status& setDetail(std::string detail) {
        detail_ = std::move(detail);
        return *this;
    }

    // The text the table gives (see messages.h), without a final full stop.
    std::string message() const;

    friend bool operator==(const Status& a, const Status& b) {
        return a.kind_ == b.kind_ && a.path_ == b.path_ && a.line_ == b.line_ &&
               a.byte_ == b.byte_ && a.system_ == b.system_ && a.detail_ == b.detail_;
    }

private:
    ErrorKind kind_ = ErrorKind::None;
    std::string path_;
    std::uint64_t line_ = 0;
    std::uint64_t byte_ = 0;
    std::string system_;
    std::string detail_;
};

// A message as an error box or a command line shows it: "." is appended when the message's
// last character has a greater code than ".".
std::string messageForDisplay(const std::string& message);

}  // namespace vyx
