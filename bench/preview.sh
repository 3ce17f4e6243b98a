#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The preview window on a 1 GB word list, without a screen: how long it takes to open and to
# follow a change of the encoding (targets: 200 ms and 100 ms), and the core's look at the
# list alone, against `dd if=LIST of=/dev/null bs=1M count=1`, the cost of reading the part
# the preview reads. Each round runs the window once (a fresh process, so its first look is
# not helped by an earlier one in the same process) and dd once, taking turns; the median and
# the spread (fastest–slowest) of the rounds are reported.
#
#   bash bench/preview.sh [BUILD_DIR]
#
# BUILD_DIR (default build) is a build with the window. Environment: VYX_BENCH_REPS (rounds,
# default 9). The lists (1 GB each, in UTF-8 with a mark and in windows-1251) go to
# bench/data/ (git-ignored), made by vyxbench_gen as bench/run.sh makes them. The script only
# measures: it exits 0 whatever the figures.
set -euo pipefail
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=${1:-build}
reps=${VYX_BENCH_REPS:-9}
cmake --build "$build" -j2 --target vyxbench_preview vyxbench_gen >/dev/null
bin=$(cd "$build" && pwd)/bin

data=$root/bench/data
mkdir -p "$data"
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
spread() { sort -n | awk 'NR == 1 {lo = $1} {hi = $1} END {print lo "–" hi}'; }
now_ns() { date +%s%N; }

echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '| list | open, ms (target ≤ 200) | change, ms (target ≤ 100) | previewFile, ms | dd 1 MB, ms |\n'
printf '|---|---|---|---|---|\n'
for enc in utf8-bom cp1251; do
    list=$data/words-1024-$enc.txt
    if [[ ! -f $list || $bin/vyxbench_gen -nt $list ]]; then
        "$bin/vyxbench_gen" --size-mb 1024 --encoding "$enc" --line-end crlf "$list" >/dev/null
    fi
    : >"$data/preview-$enc.runs"
    : >"$data/preview-$enc.dd"
    for ((round = 0; round < reps; round++)); do
        "$bin/vyxbench_preview" "$list" 1 2>/dev/null >>"$data/preview-$enc.runs"
        start=$(now_ns)
        dd if="$list" of=/dev/null bs=1M count=1 status=none
        end=$(now_ns)
        awk -v ns=$((end - start)) 'BEGIN {printf "%.2f\n", ns / 1e6}' >>"$data/preview-$enc.dd"
    done
    column() { awk -v c="$1" '{print $c}' "$data/preview-$enc.runs"; }
    cell() { echo "$("$@" | median) ($("$@" | spread))"; }
    printf '| 1 GB %s | %s | %s | %s | %s |\n' "$enc" "$(cell column 1)" "$(cell column 2)" \
        "$(cell column 3)" "$(cell cat "$data/preview-$enc.dd")"
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
