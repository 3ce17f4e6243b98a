#!/usr/bin/env bash
# Cross-compiles the conversion library and vyxconv for Windows with mingw-w64, to keep the
# core portable.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DVYX_BUILD_GUI=OFF -DVYX_BUILD_TESTS=OFF >/dev/null
cmake --build build-mingw -j "$(nproc)" --target vyxconv
echo "Windows build: build-mingw/bin/vyxconv.exe"
