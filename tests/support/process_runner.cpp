// SPDX-License-Identifier: MIT
#include "process_runner.h"

#include <filesystem>

#include "scratch_directory.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

// Runs a program with its standard streams on files and reports its exit code, through
// CreateProcessW on Windows and posix_spawn elsewhere. Both versions of Process keep the running
// child in handle_, a process handle or a process ID, with -1 for none. Starting first waits for
// an earlier child, and waiting sets handle_ back to -1, so a second wait returns at once with an
// empty result. runProcess joins the two steps, and builtProgram finds programs in the running
// test's own directory.
extern char** environ;
#endif

namespace fs = std::filesystem;

namespace vyxtest {

#ifdef _WIN32

namespace {

// One argument quoted the way the C run-time splits a command line again.
std::wstring quoted(const std::wstring& argument) {
    // An empty argument needs quotes too, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a quote, so there they are doubled and one more
        // escapes the quote: one backslash and a quote become three backslashes and a quote.
        // Before any other character they stay as they are.
        result.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        result += c;
    }
    // The closing quote follows, so trailing backslashes are doubled to keep them from escaping
    // it.
    result.append(backslashes * 2, L'\\');
    return result + L"\"";
}

HANDLE openInherited(const std::string& path, bool forWriting) {
    // TRUE makes the handle inheritable; without it the child could not use the stream.
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
    return CreateFileW(pathOf(path).wstring().c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &security,
                       forWriting ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

bool Process::start(const std::vector<std::string>& arguments, const Redirections& redirections) {
    wait();
    std::wstring commandLine;
    for (const std::string& argument : arguments) {
        commandLine += (commandLine.empty() ? L"" : L" ") + quoted(pathOf(argument).wstring());
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    const HANDLE own[] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                          GetStdHandle(STD_ERROR_HANDLE)};
    const std::string* paths[] = {&redirections.input, &redirections.output, &redirections.errors};
    HANDLE handles[3];
    for (int i = 0; i < 3; ++i) {
        // Index 0 is the input, opened for reading; 1 and 2 are created or emptied for writing.
        handles[i] = paths[i]->empty() ? own[i] : openInherited(*paths[i], i != 0);
    }
    startup.hStdInput = handles[0];
    startup.hStdOutput = handles[1];
    startup.hStdError = handles[2];
    const std::wstring directory = pathOf(redirections.workingDirectory).wstring();
    PROCESS_INFORMATION information{};
    // CreateProcessW may write into the command line, so it gets the string's own mutable buffer.
    const BOOL started = CreateProcessW(
        pathOf(arguments.at(0)).wstring().c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
        nullptr, directory.empty() ? nullptr : directory.c_str(), &startup, &information);
    // The child has its own copies by now. Only the handles opened here are closed; the test's own
    // streams stay open.
    for (int i = 0; i < 3; ++i) {
        if (!paths[i]->empty() && handles[i] != INVALID_HANDLE_VALUE) {
            CloseHandle(handles[i]);
        }
    }
    if (!started) {
        return false;
    }
    // Waiting needs the process handle alone.
    CloseHandle(information.hThread);
    handle_ = reinterpret_cast<std::intptr_t>(information.hProcess);
    return true;
}

ProcessEnd Process::wait() {
    ProcessEnd end;
    if (handle_ == -1) {
        return end;
    }
    const HANDLE process = reinterpret_cast<HANDLE>(handle_);
    DWORD code = 0;
    if (WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(process, &code)) {
        end.exited = true;
        end.exitCode = static_cast<int>(code);
    }
    CloseHandle(process);
    handle_ = -1;
    return end;
}

std::string builtProgram(const std::string& name) {
    std::wstring self(32768, L'\0');
    // The call returns the length it wrote, which cuts the buffer to the path itself.
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return utf8Of(fs::path(self).parent_path() / (name + ".exe"));
}

#else

std::intptr_t spawnProgram(const std::vector<std::string>& arguments,
                           const Redirections& redirections) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the child in the order they are added, so relative stream paths below
    // are resolved in the new working directory.
    if (!redirections.workingDirectory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, redirections.workingDirectory.c_str());
    }
    if (!redirections.input.empty()) {
        posix_spawn_file_actions_addopen(&actions, 0, redirections.input.c_str(), O_RDONLY, 0);
    }
    if (!redirections.output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, redirections.output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    if (!redirections.errors.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, redirections.errors.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // posix_spawn takes pointers to non-const characters but does not change them; they point
        // into `arguments`, which outlives the call.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    // The result is an error number, 0 for success. argv[0] is taken as a path with no search
    // through PATH, and the child gets the test's environment.
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started ? pid : -1;
}

bool Process::start(const std::vector<std::string>& arguments, const Redirections& redirections) {
    // Reaps an earlier child before its process ID is overwritten.
    wait();
    handle_ = spawnProgram(arguments, redirections);
    return handle_ != -1;
}

ProcessEnd Process::wait() {
    ProcessEnd end;
    if (handle_ == -1) {
        return end;
    }
    int status = 0;
    pid_t waited;
    // Retries when a signal interrupts the wait.
    while ((waited = ::waitpid(static_cast<pid_t>(handle_), &status, 0)) < 0 && errno == EINTR) {
    }
    handle_ = -1;
    // A child killed by a signal leaves `exited` false and the code at -1.
    if (waited > 0 && WIFEXITED(status)) {
        end.exited = true;
        end.exitCode = WEXITSTATUS(status);
    }
    return end;
}

std::string builtProgram(const std::string& name) {
    std::error_code error;
    // The link leads to the running test's executable, so the result does not depend on the
    // working directory.
    return utf8Of(fs::read_symlink("/proc/self/exe", error).parent_path() / name);
}

#endif

Process::~Process() {
    // Blocks until the child ends by itself; nothing here kills it.
    wait();
}

ProcessEnd runProcess(const std::vector<std::string>& arguments, const Redirections& redirections) {
    Process process;
    if (!process.start(arguments, redirections)) {
        return {};
    }
    return process.wait();
}

}  // namespace vyxtest
