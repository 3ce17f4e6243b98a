#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything in build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs the whole test suite there. Any sanitizer report fails the test that caused it; the
# script exits non-zero when a build step or a test fails.
#
#   bash scripts/sanitize.sh [extra cmake arguments]
#
# The window and its tests are included when Qt 6 Widgets is installed (VYX_BUILD_GUI=OFF
# among the arguments leaves them out).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-asan

gui=ON
if ! dpkg-query -W -f='${Status}' qt6-base-dev 2>/dev/null | grep -q 'install ok installed'; then
    echo "Qt 6 is not installed: building without the window" >&2
    gui=OFF
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYX_SANITIZE=ON \
    -DVYX_BUILD_GUI="$gui" "$@" >/dev/null
cmake --build "$build" -j2

# Every report ends the process with a failure; leaks count as faults too.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

ctest --test-dir "$build" --no-tests=error --output-on-failure -j2
