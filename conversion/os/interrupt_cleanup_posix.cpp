// SPDX-License-Identifier: MIT
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "os/interrupt_cleanup.h"
#include "vyx/interruptions.h"

namespace vyx::platform {

namespace {

// Every signal that ends a program by default and reaches it from outside: a terminal's keys
// (Ctrl-C, Ctrl-\\), a closed terminal or pipe, kill, the limits of ulimit and setrlimit, timers.
// The faults a program causes itself (SIGSEGV, SIGBUS…) are left to the sanitizers and to a
// core dump as they are.
constexpr int kInterrupts[] = {
    SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,   SIGALRM,
    SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// Read by the handler, which may use nothing but async-signal-safe calls: a fixed buffer and a
// lock-free flag.
char temporaryPath[4096];
std::atomic<bool> temporaryRemembered{false};

void removeAndEnd(int number) {
    if (temporaryRemembered.load()) {
        ::unlink(temporaryPath);
    }
    // The handler was reset to the default on entry (SA_RESETHAND); raised again, the signal
    // ends the program once the handler returns, and its parent sees it end by that signal.
    ::raise(number);
}

sigset_t interruptSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int number : kInterrupts) {
        sigaddset(&set, number);
    }
    return set;
}

}  // namespace

InterruptsHeld::InterruptsHeld() {
    const sigset_t set = interruptSet();
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

InterruptsHeld::~InterruptsHeld() {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void rememberTemporaryFile(const std::string& path) {
    temporaryRemembered.store(false);
    // A path too long for the buffer is not remembered: the handler never removes a file by
    // a cut-off name.
    if (!path.empty() && path.size() < sizeof temporaryPath) {
        std::memcpy(temporaryPath, path.c_str(), path.size() + 1);
        temporaryRemembered.store(true);
    }
}

}  // namespace vyx::platform

namespace vyx {

void removeTemporaryFilesOnInterrupt() {
    for (const int number : platform::kInterrupts) {
        struct sigaction action {};
        if (sigaction(number, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) {
            continue;
        }
        action = {};
        action.sa_handler = platform::removeAndEnd;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(number, &action, nullptr);
    }
}

}  // namespace vyx
