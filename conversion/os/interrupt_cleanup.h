// SPDX-License-Identifier: MIT
#pragma once

// The card file's temporary name as the interrupt handlers see it (see vyx/interruptions.h):
// remembered while it exists, forgotten once it is renamed or removed.

#include <string>

#ifndef _WIN32
#include <signal.h>
#endif

namespace vyx::platform {

// Remembers the path of the temporary card file, "" for none. Call with interrupts held. One
// path is remembered, the last: a program that writes card files one at a time, as vyxconv
// does, is covered whole.
void rememberTemporaryFile(const std::string& path);

// Holds off the interrupt handlers while it lives (POSIX: blocks the signals they catch on
// this thread; Windows: holds the lock the console handler takes), so that a handler never
// finds a temporary file created but not yet remembered, or renamed but not yet forgotten.
class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
#ifndef _WIN32
    sigset_t previous_;  // the thread's signal mask before
#endif
};

}  // namespace vyx::platform
