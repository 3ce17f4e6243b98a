// SPDX-License-Identifier: MIT
#pragma once

// What the Windows files share: paths as the file services take them, a short wait for a
// file another program holds, and the error for a path that could not be used.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <string>

#include "vyx/status.h"

namespace vyx::platform {

// Paths this long fail in the Windows file services unless they carry the extended-length
// prefix.
bool tooLong(const std::string& path);
bool tooLongWide(const std::wstring& path);

// The full path the file services would make of `path`, as a Windows path: a relative or
// drive-relative path ("C:w.txt") against the current directory of its drive, "/" as "\\",
// "." and ".." resolved. Empty when the system cannot make one.
std::wstring fullPath(const std::wstring& path);

// The directory of a full path, with its final separator.
std::wstring directoryOfFull(const std::wstring& full);

// Errors that a file just closed by its writer can cause for a moment while another program
// (a virus scanner, an indexer) holds it open.
bool transient(DWORD code);

// Runs `attempt` (which returns 0 or a Win32 error code) again after a short pause while it
// fails with one of `retryable`'s errors, for about a second at most.
template <typename Attempt, typename Retryable>
DWORD withRetry(Attempt attempt, Retryable retryable) {
    static constexpr DWORD kPauses[] = {10, 20, 40, 80, 160, 250, 250, 250};
    DWORD code = attempt();
    for (const DWORD pause : kPauses) {
        if (code == 0 || !retryable(code)) {
            break;
        }
        Sleep(pause);
        code = attempt();
    }
    return code;
}

// The error for a path that could not be used: one of the path errors that have a fixed
// text, else `otherwise` with the system's text.
Status pathFailure(DWORD code, const std::string& path, ErrorKind otherwise);

inline HANDLE handleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}
constexpr std::intptr_t kNoHandle = -1;

}  // namespace vyx::platform
