#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the window lacks, builds it (only what it needs, in build/, which the tests
# share) and starts it in examples/, a folder of small word lists in each encoding. Says in
# one line what it is doing at each stage, so that a first run's wait is never silent.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh window

# The tests need GoogleTest, which the window does not: they are configured in only once it
# is there (scripts/test.sh installs it and turns them on), and stay in build/ from then on.
tests=OFF
if dpkg-query -W -f='${Status}' libgtest-dev 2>/dev/null | grep -q 'install ok installed'; then
    tests=ON
fi
echo "Configuring the build in build/..."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYX_BUILD_TESTS=$tests >/dev/null
echo "Building vyxgen..."
cmake --build build -j "$(nproc)" --target vyxgen
cd examples
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Starting vyxgen in examples/ on a virtual display (xvfb-run), as there is none."
    exec xvfb-run -a ../build/bin/vyxgen
fi
if [ -z "${DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-wayland}  # Wayland alone, without X
fi
echo "Starting vyxgen in examples/..."
exec ../build/bin/vyxgen
