// SPDX-License-Identifier: MIT
#pragma once

// What vyxconv does before anything else: it sees which standard streams it was started
// without, and readies itself for limits and interruptions.

namespace vyxconv {

struct StartUp {
    // Closed when the program started (`<&-`, `>&-`): the streams' numbers now lead to the
    // null device, so that no file opened later takes them and gets what was meant for them.
    bool inputClosed = false;
    bool outputClosed = false;
};

// Fills the closed standard streams' places with the null device; makes a file size limit
// (ulimit -f) a write error to report rather than a signal that kills the program; and has
// interruptions remove a half-written card file (vyx/interruptions.h).
StartUp prepareProcess();

}  // namespace vyxconv
