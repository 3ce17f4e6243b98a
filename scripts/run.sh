#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the window (only what it needs, in build/, which the tests
# share) and starts it in examples/, a folder of small word lists in each encoding.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target vyxgen
cd examples
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: starting vyxgen on a virtual one (xvfb-run)." >&2
    exec xvfb-run -a ../build/bin/vyxgen
fi
exec ../build/bin/vyxgen
