// SPDX-License-Identifier: MIT
#pragma once

// What a program that converts on its own command does when it is interrupted.

namespace vyx {

// From now on every signal that would end the program from outside (Ctrl-C and Ctrl-\, a
// closed terminal or pipe, kill, ulimit -t, timers, SIGUSR1…; on Windows, the console's
// Ctrl-C, Ctrl-Break and close events) first removes the card file being written under a temporary
// name, if there is one, and then end the program as they would have ended it. For programs without
// handlers of their own for these (vyxconv); a signal set to be ignored stays ignored. Where the
// card file is written without a name until it is put in place (Linux), there is nothing to remove
// and the system does it even for kill -9.
void removeTemporaryFilesOnInterrupt();

}  // namespace vyx
