// SPDX-License-Identifier: MIT
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "os/interrupt_cleanup.h"
#include "vyx/interruptions.h"
#include "vyx/wide_text.h"

namespace vyx::platform {

namespace {

// The console handler runs on a thread of its own: the lock keeps it from the path while the
// converting thread changes it or renames the file.
SRWLOCK lock = SRWLOCK_INIT;
wchar_t temporaryPath[32768];
bool temporaryRemembered = false;

BOOL WINAPI removeOnControlEvent(DWORD) {
    // Taken for good: the process is ending, and the converting thread must not go on to
    // rename what is removed here. The file was opened to allow its removal; it goes once
    // the process's handle to it closes.
    AcquireSRWLockExclusive(&lock);
    if (temporaryRemembered) {
        DeleteFileW(temporaryPath);
    }
    return FALSE;  // on to the next handler, the system's, which ends the process
}

}  // namespace

InterruptsHeld::InterruptsHeld() {
    AcquireSRWLockExclusive(&lock);
}

InterruptsHeld::~InterruptsHeld() {
    ReleaseSRWLockExclusive(&lock);
}

void rememberTemporaryFile(const std::string& path) {
    const std::wstring wide = widen(path);
    temporaryRemembered = !wide.empty() && wide.size() < sizeof temporaryPath / sizeof(wchar_t);
    if (temporaryRemembered) {
        wide.copy(temporaryPath, wide.size());
        temporaryPath[wide.size()] = L'\0';
    }
}

}  // namespace vyx::platform

namespace vyx {

void removeTemporaryFilesOnInterrupt() {
    SetConsoleCtrlHandler(platform::removeOnControlEvent, TRUE);
}

}  // namespace vyx
