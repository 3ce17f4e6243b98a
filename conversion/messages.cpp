// SPDX-License-Identifier: MIT
#include "vyx/messages.h"

#include <string>

#include "os/system.h"

namespace vyx {

namespace {

// An empty path, as a word list from standard input has, is shown as kStandardInputName; the
// message would otherwise quote nothing.
std::string quoted(const std::string& path) {
    return "\"" + (path.empty() ? std::string(kStandardInputName) : path) + "\"";
}

}  // namespace

// The switch names each ErrorKind and has no default, so a compiler that checks enum switches can
// point out a new kind without a text.
std::string errorText(const Status& status) {
    const std::string& path = status.path();
    // For kinds that carry no line this is "0"; only InvalidUtf8, MissingTab and LineTooLong show
    // it, so a Status of those kinds needs its line set.
    const std::string line = std::to_string(status.line());
    switch (status.kind()) {
        case ErrorKind::None:
            return {};
        case ErrorKind::Cancelled:
            return "The conversion was cancelled";
        case ErrorKind::InvalidPath:
            return "Invalid characters in path";
        case ErrorKind::PathNotFound:
            return "The specified path was not found";
        case ErrorKind::FileNotFound:
            return "The specified file was not found";
        case ErrorKind::PathTooLong:
            return "The specified path is too long";
        case ErrorKind::CannotOpen:
            return "Cannot open file " + quoted(path) + ". " + status.system();
        case ErrorKind::NotRegularFile:
            return "Cannot open file " + quoted(path) + ". It is not a regular file";
        case ErrorKind::CannotRead:
            return "Cannot read file " + quoted(path) + ". " + status.system();
        case ErrorKind::CannotCreate:
            return "Cannot create file " + quoted(path) + ". " + status.system();
        // The path here is the directory, not the card file, which is why errorTextNamesFile()
        // answers false for this kind and the next.
        case ErrorKind::CannotCreateTemporary:
            return "Cannot create a temporary file in " + quoted(path) + ". " + status.system();
        case ErrorKind::CannotWriteTemporary:
            return "Cannot write a temporary file in " + quoted(path) + ". " + status.system();
        case ErrorKind::EmptyWordList:
            return "The word list " + quoted(path) + " is empty";
        case ErrorKind::NotText:
            // Detail "PNG" gives "it holds PNG data"; an empty one gives "it holds binary data,
            // not text".
            return quoted(path) + " is not a word list: it holds " +
                   (status.detail().empty() ? std::string("binary data, not text")
                                            : status.detail() + " data");
        case ErrorKind::InvalidUtf8:
            return quoted(path) + " is not valid UTF-8 (line " + line + ", byte " +
                   std::to_string(status.byte()) + ")";
        case ErrorKind::MissingTab:
            if (status.detail().compare(0, 10, "separator=") == 0) {
                // A list read with another separator than TAB.
                return "Line " + line + " of " + quoted(path) + " has no \"" +
                       status.detail().substr(10) + "\" between the word and its translation";
            }
            // Any other detail describes the list: "comma-separated" adds "; the list looks
            // comma-separated" and the advice to use TABs, while an empty one adds nothing.
            return "Line " + line + " of " + quoted(path) +
                   " has no TAB between the word and its translation" +
                   (status.detail().empty()
                        ? std::string()
                        : "; the list looks " + status.detail() +
                              ": put a TAB between each word and its translation");
        case ErrorKind::LineTooLong:
            return "Line " + line + " of " + quoted(path) + " is too long (more than " +
                   status.detail() + " MiB)";
        case ErrorKind::ChangedWhileReading:
            return "The word list " + quoted(path) + " changed while it was being read";
        case ErrorKind::EncodingUnavailable:
            return "The encoding \"" + status.detail() + "\" is not available";
        case ErrorKind::CannotReadStandardInput:
            return "Cannot read standard input. " + status.system();
        case ErrorKind::CannotWriteStandardOutput:
            return "Cannot write standard output. " + status.system();
        case ErrorKind::OutOfMemory:
            return "Not enough memory to convert " + quoted(path);
        case ErrorKind::Unexpected:
            return status.detail();
    }
    return {};
}

// True for the kinds whose text above quotes the path as a file. Unlike errorText(), this switch
// has a default, so a new kind silently counts as naming none until it is listed here.
bool errorTextNamesFile(const Status& status) {
    switch (status.kind()) {
        case ErrorKind::CannotOpen:
        case ErrorKind::NotRegularFile:
        case ErrorKind::CannotRead:
        case ErrorKind::CannotCreate:
        case ErrorKind::EmptyWordList:
        case ErrorKind::NotText:
        case ErrorKind::InvalidUtf8:
        case ErrorKind::MissingTab:
        case ErrorKind::LineTooLong:
        case ErrorKind::ChangedWhileReading:
        case ErrorKind::OutOfMemory:
            return true;
        default:
            return false;
    }
}

std::string systemErrorText(int code) {
    return platform::systemErrorText(code);
}

std::string Status::message() const {
    return errorText(*this);
}

}  // namespace vyx
