// SPDX-License-Identifier: MIT
#include "child_process.h"

#include <fcntl.h>
#include <limits.h>
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "scratch_directory.h"

namespace vyxtest {

// Starts a child by spawning a program or forking, then follows it through pid_, which is above 0
// only while there is a child to signal or reap. Waiting collects its exit code or signal with its
// peak memory and sets pid_ back to -1, so the destructor kills and reaps only what nobody waited
// for. Two helpers read /proc for a process's own memory and for another's open files.
ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        wait();
    }
}

bool ChildProcess::start(const std::vector<std::string>& arguments,
                         const Redirections& redirections) {
    pid_ = static_cast<pid_t>(spawnProgram(arguments, redirections));
    return pid_ != -1;
}

pid_t ChildProcess::forkOnly() {
    return ::fork();
}

// Skips exit handlers and stdio flushing, so the forked copy does not write out buffers it
// inherited from the test.
void ChildProcess::exitNow(int code) {
    ::_exit(code);
}

bool ChildProcess::signal(int number) const {
    // The guard matters: kill() with -1 or 0 would signal many processes instead of one.
    return pid_ > 0 && ::kill(pid_, number) == 0;
}

ChildEnd ChildProcess::wait() {
    ChildEnd end;
    if (pid_ <= 0) {
        return end;
    }
    int status = 0;
    struct rusage usage {};
    pid_t waited;
    // wait4 reports the usage of this one child; a signal arriving meanwhile just restarts the
    // wait.
    while ((waited = ::wait4(pid_, &status, 0, &usage)) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    if (waited <= 0) {
        return end;
    }
    end.peakResidentKilobytes = usage.ru_maxrss;
    if (WIFEXITED(status)) {
        end.exited = true;
        end.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
    }
    return end;
}

ChildEnd runChild(const std::vector<std::string>& arguments, const Redirections& redirections) {
    ChildProcess child;
    if (!child.start(arguments, redirections)) {
        return {};
    }
    return child.wait();
}

long forgetOwnPeakMemory() {
    ::malloc_trim(0);  // what earlier tests freed, given back
    // The temporary stream closes at the end of this statement, so the reset is done before status
    // is read.
    std::ofstream("/proc/self/clear_refs") << "5\n";
    std::ifstream status("/proc/self/status");
    long peak = -1;
    long resident = -1;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            peak = std::atol(line.c_str() + 6);
        } else if (line.rfind("VmRSS:", 0) == 0) {
            resident = std::atol(line.c_str() + 6);
        }
    }
    // A peak still above the resident size means the reset did not take hold.
    return peak >= 0 && peak == resident ? resident : -1;
}

std::vector<std::string> openFilesOf(pid_t pid) {
    std::vector<std::string> files;
    const std::string directory = "/proc/" + std::to_string(pid) + "/fd";
    for (const std::string& name : ScratchDirectory::entriesOf(directory)) {
        char target[PATH_MAX];
        const ssize_t length =
            ::readlink((directory + "/" + name).c_str(), target, sizeof target - 1);
        // A descriptor closed since the listing gives -1 and is left out.
        if (length > 0) {
            files.emplace_back(target, static_cast<std::size_t>(length));
        }
    }
    return files;
}

}  // namespace vyxtest
