// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace vyxconv {

// What tells one file from every other on the machine, whatever path names it: on POSIX the
// device and inode numbers, on Windows the volume serial number and file index. Two paths
// that differ only in letter case on a file system that ignores case, or that reach the same
// file through "..", links or another spelling, have the same identity.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;

    bool operator<(const FileIdentity& other) const {
        return device != other.device ? device < other.device : file < other.file;
    }
};

// The identity of the file at `path` (UTF-8); false when it does not exist or cannot be
// looked at. A symbolic link at `path` is itself the file, as the card file writer replaces
// a link rather than writing through it.
bool identify(const std::string& path, FileIdentity& identity);

}  // namespace vyxconv
