// SPDX-License-Identifier: MIT
#pragma once

// Making the system calls that read the word list and write the card file fail on purpose,
// for the tests: the hook they set, and the platform files' side of it.

namespace vyx::platform {

// Every system call that reading the word list or writing the card file makes, as seen by
// the fault hook below.
enum class Operation {
    OpenInput,
    ReadInput,
    CreateUnnamed,  // the card file without a name (Linux: O_TMPFILE); an error that says the
                    // file system has none (EOPNOTSUPP) makes it fall back to CreateTemporary
    CreateTemporary,
    WriteTemporary,
    SetMode,
    SyncTemporary,
    LinkTemporary,  // a temporary name for the file without one, just before the rename
    Rename,         // the rename over the card file, or the link in its place where none was
};

// Test seam: when a hook is set, it is asked before each operation; a non-zero return (an
// errno value on POSIX, a Win32 error code on Windows) makes that operation fail with that
// error instead of being carried out. Not for production use; not thread-safe to change
// while a conversion runs.
using FaultHook = int (*)(Operation operation);
void setFaultHook(FaultHook hook);

// Asks the fault hook about an operation; a non-zero answer is the error to fail with.
int injectedFault(Operation operation);

}  // namespace vyx::platform
