// SPDX-License-Identifier: MIT
#pragma once

// A program of this project started so that a test can watch it while it runs, signal it,
// and see how it ended: by a signal or an exit, and with how much memory at its peak (POSIX).

#include <sys/types.h>

#include <string>
#include <vector>

#include "process_runner.h"

namespace vyxtest {

struct ChildEnd {
    bool exited = false;  // by exit() (see exitCode), not by a signal
    int exitCode = -1;
    int signal = 0;                  // the signal that ended it, 0 when it exited
    long peakResidentKilobytes = 0;  // its peak resident memory
};

class ChildProcess {
public:
    ChildProcess() = default;
    // Kills a child nobody waited for.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The first argument is the program's path. False when it could not be started.
    bool start(const std::vector<std::string>& arguments, const Redirections& redirections = {});
    // Starts a copy of this process that runs `body` and exits with what it returns. The copy
    // shares nothing with the test afterwards; `body` must not return into the test framework.
    template <typename Body>
    bool fork(Body body) {
        const pid_t pid = forkOnly();
        if (pid == 0) {
            exitNow(body());
        }
        pid_ = pid;
        return pid > 0;
    }

    pid_t pid() const { return pid_; }
    bool signal(int number) const;
    ChildEnd wait();

private:
    static pid_t forkOnly();
    [[noreturn]] static void exitNow(int code);
    pid_t pid_ = -1;
};

// Runs a program to its end.
ChildEnd runChild(const std::vector<std::string>& arguments, const Redirections& redirections = {});

// Sets this process's peak memory back to what it holds now (Linux: /proc/self/clear_refs),
// and returns that in kilobytes, or -1 when the system cannot. A started program's peak counts
// the peak of the process that started it, whose memory it had until it replaced it with its
// own; a test that measures a program starts it right after this, holding little.
long forgetOwnPeakMemory();

// What the open descriptors of process `pid` lead to, as the system names them: a path, or
// for a file without a name, its directory's path followed by "/#" and its inode number and
// " (deleted)" (Linux).
std::vector<std::string> openFilesOf(pid_t pid);

}  // namespace vyxtest
