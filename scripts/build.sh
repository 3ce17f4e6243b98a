#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds the project, tests included, in build/ (or the folder given).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYX_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
