#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and runs every test: the suite, the suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, the fuzzing corpus and a bounded fuzzing run,
# and the Windows build under Wine (its tests in two code pages, vyxconv.exe against vyxconv,
# the window driven on a virtual screen, the installer installed and uninstalled). The
# closing line counts every test that ran.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh tests
bash scripts/build.sh build
summary=build/test-summary.txt
: >"$summary"

# Counts from a ctest log: "NAME PASSED SKIPPED FAILED" into the summary.
record_ctest() {
    local total skipped
    total=$(sed -n 's/.* tests failed out of \([0-9]*\).*/\1/p' "$2" | tail -n 1)
    skipped=$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$2" || true)
    echo "$1 $((${total:-0} - skipped)) $skipped 0" >>"$summary"
}

ctest --test-dir build --no-tests=error --output-on-failure -j "$(nproc)" | tee build/ctest.log
record_ctest linux build/ctest.log
bash scripts/build-windows.sh
bash scripts/wine-tests.sh "$summary"
bash scripts/wine-install-test.sh "$summary"  # the installer, in a fresh Wine prefix
bash scripts/sanitize.sh | tee build/sanitize.log
record_ctest sanitizers build/sanitize.log
bash scripts/fuzz.sh "${VYX_FUZZ_SECONDS:-60}" | tee build/fuzz.log
record_ctest fuzz-corpus build/fuzz.log
echo "fuzzing-run 1 0 0" >>"$summary"
bash scripts/package.sh  # the Debian package, checked with lintian and the validators
awk '{ printf "  %-16s %6d passed %4d skipped %3d failed\n", $1, $2, $3, $4 }' "$summary"
awk '{ p += $2; s += $3; f += $4; n += 1 }
     END { printf "tests: %d passed, %d skipped, %d failed, in %d suites\n", p, s, f, n }' "$summary"
