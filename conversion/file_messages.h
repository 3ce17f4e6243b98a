// SPDX-License-Identifier: MIT
#pragma once

// The texts of every failure a conversion reports, in one place so that the window and the
// command line show the same words.

#include <cstdint>
#include <string>

namespace vyx::messages {

std::string invalidPath();
std::string pathNotFound();
std::string fileNotFound();
std::string pathTooLong();
std::string cannotOpen(const std::string& path, const std::string& systemText);
std::string cannotRead(const std::string& path, const std::string& systemText);
std::string cannotCreate(const std::string& path, const std::string& systemText);
std::string notRegularFile(const std::string& path);
std::string emptyWordList(const std::string& path);
// `line` from 1 (the name line is line 1), `byte` the byte within that line from 1.
std::string invalidUtf8(const std::string& path, std::uint64_t line, std::uint64_t byte);
std::string missingTab(const std::string& path, std::uint64_t line);
std::string lineTooLong(const std::string& path, std::uint64_t line, std::uint64_t limitMiB);
std::string changedWhileReading(const std::string& path);
// `what` is "create" or "write".
std::string temporaryFileFailed(const std::string& what, const std::string& directory,
                                const std::string& systemText);
std::string cannotReadStandardInput(const std::string& systemText);
std::string cannotWriteStandardOutput(const std::string& systemText);

}  // namespace vyx::messages
