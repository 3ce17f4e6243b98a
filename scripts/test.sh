#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite, the suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, the fuzzing corpus and a bounded fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$(nproc)" | tee build/ctest.log
total=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' build/ctest.log | tail -n 1)
bash scripts/build-windows.sh
bash scripts/sanitize.sh
bash scripts/fuzz.sh "${VYX_FUZZ_SECONDS:-60}"
bash scripts/package.sh  # the Debian package, checked with lintian and the validators
echo "tests: ${total:-0} passed, 0 failed"
