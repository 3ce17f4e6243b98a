#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds for 64-bit Windows with mingw-w64 in build-mingw/: the window
# build-mingw/bin/vyxgen.exe, the converter build-mingw/bin/vyxconv.exe and the test programs
# (with GoogleTest built from Debian's sources). Each program is one static executable that
# needs no DLL beyond Windows' own. `ctest --test-dir build-mingw` runs the tests under Wine
# (scripts/wine.sh); scripts/test.sh does so in both code pages.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cmake -S . -B build-mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DVYX_BUILD_GUI=ON -DVYX_BUILD_TESTS=ON \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine.sh" >/dev/null
cmake --build build-mingw -j "$(nproc)"

bash scripts/check-windows-dlls.sh build-mingw/bin/*.exe
echo "Windows build: build-mingw/bin/vyxgen.exe, build-mingw/bin/vyxconv.exe"
