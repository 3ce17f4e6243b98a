// SPDX-License-Identifier: MIT
#pragma once

// Files for tests: reading and writing them whole, a scratch directory that cleans up after
// itself, and what differs between systems about a file's permissions. Paths are UTF-8.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <sys/types.h>
#endif

namespace vyxtest {

// A UTF-8 path as the file system library takes it, and back.
std::filesystem::path pathOf(const std::string& utf8);
std::string utf8Of(const std::filesystem::path& path);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, std::string_view bytes);
// Whether anything stands at the path; a dangling symbolic link counts.
bool exists(const std::string& path);
// The process's working directory, and changing it.
std::string currentDirectory();
bool changeDirectory(const std::string& path);

// A fresh directory in the system's temporary directory, removed with all it holds at the
// end, read-only files and directories included.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return path_; }
    // The path of `name` inside the directory, with the system's own separator.
    std::string operator/(const std::string& name) const;

    // The names in the directory, hidden ones included, sorted.
    std::vector<std::string> entries() const { return entriesOf(path_); }
    static std::vector<std::string> entriesOf(const std::string& directory);

private:
    std::string path_;
};

// The separator between a directory and a name, as the system writes it.
#ifdef _WIN32
inline constexpr char kSeparator = '\\';
#else
inline constexpr char kSeparator = '/';
#endif

#ifdef _WIN32
// The read-only attribute of a file or directory.
bool setReadOnly(const std::string& path, bool readOnly);
bool isReadOnly(const std::string& path);
#else
// The permission bits of what stands at the path (a link's own), or mode_t(-1).
mode_t modeOf(const std::string& path);
bool setMode(const std::string& path, mode_t mode);
// Whether the tests run as the administrator, who may read and write any file.
bool isAdministrator();

// Sets the process's umask while it lives.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask);
    ~UmaskScope();
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t previous_;
};
#endif

}  // namespace vyxtest
