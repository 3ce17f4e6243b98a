// SPDX-License-Identifier: MIT
#pragma once

// Running a program of this project from a test: its arguments, standard streams on files,
// working directory, and how it ended.

#include <cstdint>
#include <string>
#include <vector>

namespace vyxtest {

// Where a started program's standard streams go ("" leaves one as the test's own) and where
// it runs ("" for the test's working directory). Paths are UTF-8.
struct Redirections {
    std::string input;
    std::string output;
    std::string errors;
    std::string workingDirectory;
};

struct ProcessEnd {
    bool exited = false;  // false: it never started, or was killed by a signal
    int exitCode = -1;
};

// One started program; the destructor waits for it when nobody did.
class Process {
public:
    Process() = default;
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // The first argument is the program's path. False when it could not be started.
    bool start(const std::vector<std::string>& arguments, const Redirections& redirections = {});
    ProcessEnd wait();

private:
    std::intptr_t handle_ = -1;
};

#ifndef _WIN32
// Starts a program with its streams and working directory as `redirections` says, and
// returns its process ID, or -1 when it could not be started (POSIX).
std::intptr_t spawnProgram(const std::vector<std::string>& arguments,
                           const Redirections& redirections);
#endif

// Starts a program and waits for its end.
ProcessEnd runProcess(const std::vector<std::string>& arguments,
                      const Redirections& redirections = {});

// A program built beside the running test ("vyxconv" is vyxconv.exe on Windows).
std::string builtProgram(const std::string& name);

// vyxconv, the command-line converter.
inline std::string vyxconvPath() {
    return builtProgram("vyxconv");
}

}  // namespace vyxtest
