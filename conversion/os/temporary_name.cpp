// SPDX-License-Identifier: MIT
#include "os/temporary_name.h"

#include <chrono>
#include <cstdint>
#include <random>

namespace vyx::platform {

std::string temporaryFileName() {
    // Seeded per thread from the system's entropy, the clock and the thread's own address, so
    // that processes and threads starting together still draw different names.
    thread_local std::mt19937_64 generator{
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        reinterpret_cast<std::uintptr_t>(&generator)};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".vyxgen-";
    for (int i = 0; i < 10; ++i) {
        name += kLetters[generator() % (sizeof kLetters - 1)];
    }
    return name + ".tmp";
}

}  // namespace vyx::platform
