// SPDX-License-Identifier: MIT
#include "file_messages.h"

namespace vyx::messages {

namespace {
// The path goes in unchanged, with no escaping, so the result is text to read and not to parse
// back.
std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}
}  // namespace

// Like the three texts after it, this one carries no path: a caller who wants the file named has
// to add it.
std::string invalidPath() {
    return "Invalid characters in path";
}
std::string pathNotFound() {
    return "The specified path was not found";
}
std::string fileNotFound() {
    return "The specified file was not found";
}
std::string pathTooLong() {
    return "The specified path is too long";
}

// The system's text comes last and no full stop follows it: "a.txt" with "Access denied" ends in:
// file "a.txt". Access denied
std::string cannotOpen(const std::string& path, const std::string& systemText) {
    return "Cannot open file " + quoted(path) + ". " + systemText;
}

std::string cannotRead(const std::string& path, const std::string& systemText) {
    return "Cannot read file " + quoted(path) + ". " + systemText;
}

std::string cannotCreate(const std::string& path, const std::string& systemText) {
    return "Cannot create file " + quoted(path) + ". " + systemText;
}

// Passes its own sentence where the system's text would go, so rewording cannotOpen() rewords this
// message too.
std::string notRegularFile(const std::string& path) {
    return cannotOpen(path, "It is not a regular file");
}

std::string emptyWordList(const std::string& path) {
    return "The word list " + quoted(path) + " is empty";
}

std::string invalidUtf8(const std::string& path, std::uint64_t line, std::uint64_t byte) {
    return quoted(path) + " is not valid UTF-8 (line " + std::to_string(line) + ", byte " +
           std::to_string(byte) + ")";
}

std::string missingTab(const std::string& path, std::uint64_t line) {
    return "Line " + std::to_string(line) + " of " + quoted(path) +
           " has no TAB between the word and its translation";
}

// The limit is printed as given, so a limit held in bytes must be divided first: 16777216 bytes is
// passed as 16.
std::string lineTooLong(const std::string& path, std::uint64_t line, std::uint64_t limitMiB) {
    return "Line " + std::to_string(line) + " of " + quoted(path) + " is too long (more than " +
           std::to_string(limitMiB) + " MiB)";
}

std::string changedWhileReading(const std::string& path) {
    return "The word list " + quoted(path) + " changed while it was being read";
}

// `what` lands unchanged between "Cannot " and " a temporary file", so it has to be a bare verb in
// lower case.
std::string temporaryFileFailed(const std::string& what, const std::string& directory,
                                const std::string& systemText) {
    return "Cannot " + what + " a temporary file in " + quoted(directory) + ". " + systemText;
}

std::string cannotReadStandardInput(const std::string& systemText) {
    return "Cannot read standard input. " + systemText;
}

std::string cannotWriteStandardOutput(const std::string& systemText) {
    return "Cannot write standard output. " + systemText;
}

}  // namespace vyx::messages
