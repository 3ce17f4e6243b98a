// SPDX-License-Identifier: MIT
#pragma once

// What the POSIX files share: system calls retried when a signal interrupts them, the
// directory a path lies in, and the error for a path that could not be used.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

#include "vyx/status.h"

namespace vyx::platform {

// Calls `call` again while it fails with EINTR.
template <typename Call>
auto retryOnInterrupt(Call call) {
    for (;;) {
        auto result = call();
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

// The directory part of `path`: "." for a bare name, "/" for a name in the root.
std::string directoryOf(const std::string& path);

// The error for a path that could not be used: one of the path errors that have a fixed
// text, else `otherwise` with the system's text.
Status pathFailure(int code, const std::string& path, ErrorKind otherwise);

// `fd`, or where it is one of the standard streams' numbers (0, 1, 2: the program was started
// with that stream closed), a copy of it above them, `fd` being closed. Output meant for a
// closed standard stream must never land in a file the library has open.
int keptOffStandardStreams(int fd);

// What the word list and the scratch file share as byte sources: a read of up to `capacity`
// bytes, retried when a signal interrupts it, and a move back to the start. On failure -1 or
// false, with the system's text in `error`.
std::int64_t readFrom(int fd, void* buffer, std::size_t capacity, std::string& error);
bool rewindToStart(int fd, std::string& error);

inline int descriptor(std::intptr_t handle) {
    return static_cast<int>(handle);
}

}  // namespace vyx::platform
