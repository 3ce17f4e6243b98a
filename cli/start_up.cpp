// SPDX-License-Identifier: MIT
#include "start_up.h"

#include "vyx/interruptions.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace vyxconv {

#ifndef _WIN32

namespace {

// Whether standard stream `fd` was closed, its place now taken by the null device.
bool reopenIfClosed(int fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
        return false;
    }
    // The lowest free number, which is `fd`: the streams below it are open by now.
    const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
        ::dup2(null, fd);
        ::close(null);
    }
    return true;
}

}  // namespace

StartUp prepareProcess() {
    StartUp start;
    start.inputClosed = reopenIfClosed(0);
    start.outputClosed = reopenIfClosed(1);
    reopenIfClosed(2);
    ::signal(SIGXFSZ, SIG_IGN);
    vyx::removeTemporaryFilesOnInterrupt();
    return start;
}

#else

StartUp prepareProcess() {
    vyx::removeTemporaryFilesOnInterrupt();
    return {};
}

#endif

}  // namespace vyxconv
