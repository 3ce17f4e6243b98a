// SPDX-License-Identifier: MIT
#pragma once

// Making one of the platform layer's system calls fail on purpose, and the error codes the
// tests hand it, which are errno values on POSIX and Win32 error codes on Windows.

#include <cstddef>
#include <string>
#include <vector>

#include "os/fault_injection.h"

namespace vyxtest {

using vyx::platform::Operation;

const char* nameOf(Operation operation);

// Whether the operation belongs to writing the card file (not to reading the word list).
bool isWriteStep(Operation operation);

// Sets a hook while it lives.
class HookScope {
public:
    explicit HookScope(vyx::platform::FaultHook hook) { vyx::platform::setFaultHook(hook); }
    ~HookScope() { vyx::platform::setFaultHook(nullptr); }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;
};

// While it lives, questions about `failing` are answered with `error` from the
// `failOnAsk`-th one on (1 = the first; 0 = never), `failTimes` times in a row (0 = every
// time from then on, a fault that lasts), and every question is recorded.
class ScriptedFault {
public:
    ScriptedFault(Operation failing, int error, int failOnAsk = 1, int failTimes = 1);
    ~ScriptedFault();
    ScriptedFault(const ScriptedFault&) = delete;
    ScriptedFault& operator=(const ScriptedFault&) = delete;

    // Every operation asked about, in order.
    const std::vector<Operation>& questions() const;
    // How often `failing` was asked about.
    int asked() const;
    // Index in questions() of the first failed one, or npos.
    std::size_t failedAt() const;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
};

// While it lives, a ScriptedFault tells the card file writer that the file system makes no
// files without a name (Operation::CreateUnnamed fails with EOPNOTSUPP, a question not
// recorded), so that it writes under a temporary name from the start, as it does on other
// systems and file systems. Made before the ScriptedFault.
class WithoutUnnamedFiles {
public:
    WithoutUnnamedFiles();
    ~WithoutUnnamedFiles();
    WithoutUnnamedFiles(const WithoutUnnamedFiles&) = delete;
    WithoutUnnamedFiles& operator=(const WithoutUnnamedFiles&) = delete;
};

namespace errors {
#ifdef _WIN32
inline constexpr int kAccessDenied = 5;     // ERROR_ACCESS_DENIED
inline constexpr int kNoSpace = 112;        // ERROR_DISK_FULL
inline constexpr int kInputOutput = 1117;   // ERROR_IO_DEVICE
inline constexpr int kBusy = 32;            // ERROR_SHARING_VIOLATION
inline constexpr int kNotPermitted = 1314;  // ERROR_PRIVILEGE_NOT_HELD
inline constexpr int kCrossDevice = 17;     // ERROR_NOT_SAME_DEVICE
inline constexpr int kExists = 80;          // ERROR_FILE_EXISTS
inline constexpr int kNotFound = 2;         // ERROR_FILE_NOT_FOUND
#else
inline constexpr int kAccessDenied = 13;  // EACCES
inline constexpr int kNoSpace = 28;       // ENOSPC
inline constexpr int kInputOutput = 5;    // EIO
inline constexpr int kBusy = 16;          // EBUSY
inline constexpr int kNotPermitted = 1;   // EPERM
inline constexpr int kCrossDevice = 18;   // EXDEV
inline constexpr int kExists = 17;        // EEXIST
inline constexpr int kNotFound = 2;       // ENOENT
#endif
// A short name for test names: "EACCES", "ERROR_ACCESS_DENIED".
std::string nameOf(int error);
}  // namespace errors

}  // namespace vyxtest
