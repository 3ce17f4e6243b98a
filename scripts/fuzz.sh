#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/, replays the seed corpus (fuzz/corpus/), then fuzzes the conversion for SECONDS
# (default 60), and the fast loops (vyx_fuzz_scan) and the records of other programs' lists
# (vyx_fuzz_records) for a quarter of that each.
#
#   bash scripts/fuzz.sh [SECONDS]
#
# The fuzzing run works on a scratch copy of the corpus in build-fuzz/, so fuzz/corpus/ only
# grows by hand: a crasher found is kept in build-fuzz/fuzz-artifacts/, and after the fix its
# minimised input (vyx_fuzz_conversion -minimize_crash=1 CRASH) belongs in fuzz/corpus/.
# Exits non-zero when the corpus replay or the fuzzing run finds a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
build=$root/build-fuzz

if ! [[ $seconds =~ ^[0-9]+$ ]]; then
    echo "usage: scripts/fuzz.sh [SECONDS]" >&2
    exit 2
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DVYX_BUILD_FUZZ=ON -DVYX_SANITIZE=ON -DVYX_BUILD_GUI=OFF \
    >/dev/null
cmake --build "$build" -j2 --target vyx_fuzz_conversion vyx_fuzz_scan vyx_fuzz_records

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

echo "== Replaying fuzz/corpus"
ctest --test-dir "$build" -R '^fuzz\.(records_)?corpus$' --no-tests=error --output-on-failure

if [[ $seconds -eq 0 ]]; then
    exit 0
fi

echo "== Fuzzing for $seconds s"
work=$build/fuzz-work
artifacts=$build/fuzz-artifacts
rm -rf "$work"
mkdir -p "$work" "$artifacts"
cp -- "$root"/fuzz/corpus/* "$work"/
log=$build/fuzz.log
status=0
"$build/bin/vyx_fuzz_conversion" -max_len=65536 -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" \
    >"$log" 2>&1 || status=$?
grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|CHECK FAILED|SUMMARY)' \
    "$log" || true
if [[ $status -ne 0 ]]; then
    echo "fuzzing found a fault (exit $status); see $log and $artifacts/" >&2
    tail -n 60 "$log" >&2
    exit 1
fi
echo "fuzzing: no fault in $seconds s"

# The fast loops' forms held to each other and to their references: a quarter of the time.
echo "== Fuzzing the fast loops for $(((seconds + 3) / 4)) s"
scan_log=$build/fuzz-scan.log
status=0
"$build/bin/vyx_fuzz_scan" -max_len=512 -max_total_time=$(((seconds + 3) / 4)) \
    -print_final_stats=1 -artifact_prefix="$artifacts/" >"$scan_log" 2>&1 || status=$?
grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units)' "$scan_log" || true
if [[ $status -ne 0 ]]; then
    echo "the fast loops' forms differ (exit $status); see $scan_log and $artifacts/" >&2
    tail -n 30 "$scan_log" >&2
    exit 1
fi

# Every dialect's records held to the model: a quarter of the time.
echo "== Fuzzing the records of every dialect for $(((seconds + 3) / 4)) s"
records_log=$build/fuzz-records.log
status=0
"$build/bin/vyx_fuzz_records" -max_len=4096 -max_total_time=$(((seconds + 3) / 4)) -timeout=20 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" >"$records_log" 2>&1 ||
    status=$?
grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units)' "$records_log" || true
if [[ $status -ne 0 ]]; then
    echo "a dialect's records differ from the model (exit $status); see $records_log and $artifacts/" >&2
    tail -n 30 "$records_log" >&2
    exit 1
fi
