#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Qt window in a big folder of word lists, without a screen: how long it takes to list
# the folder (against `ls` of the same folder), how it brings in a change made by another
# program (how long, and the longest it held up its events), and how much CPU an idle window
# uses while another program writes in its folder.
#
#   bash bench/folders.sh [BUILD_DIR] [COUNT]
#
# BUILD_DIR (default build) is a build with the window; COUNT (default 20000) is how many word
# lists the folder holds. Environment: VYX_BENCH_REPS (runs of each measure, default 5; the
# median is reported). The folders go to bench/data/folders/ (git-ignored). The script only
# measures: it exits 0 whatever the figures.
set -euo pipefail
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=${1:-build}
count=${2:-20000}
reps=${VYX_BENCH_REPS:-5}
cmake --build "$build" -j2 --target vyxbench_folders >/dev/null
tool=$(cd "$build" && pwd)/bin/vyxbench_folders

data=$root/bench/data/folders
mkdir -p "$data"
folder=$data/lists-$count
if [[ ! -f $folder/"урок $count.txt" || $(ls "$folder" | wc -l) -ne $count ]]; then
    rm -rf "$folder"
    mkdir -p "$folder"
    (cd "$folder" && for ((n = 1; n <= count; n++)); do
        printf 'Урок %d\r\nслово\tword\r\n' "$n" >"урок $n.txt"
    done)
fi
work=$data/work
trap 'kill "${writer:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Listing: ls, and the window from its start until the list is filled and drawn (and, for the
# part that is the window's own, in an empty folder).
ls_ms=$(for ((i = 0; i < reps; i++)); do
    start=$(now_ms)
    ls "$folder" >/dev/null
    echo $(($(now_ms) - start))
done | median)
list_ms=$(for ((i = 0; i < reps; i++)); do "$tool" list "$folder" | cut -d' ' -f1; done | median)
mkdir -p "$data/empty"
empty_ms=$(for ((i = 0; i < reps; i++)); do "$tool" list "$data/empty" | cut -d' ' -f1; done | median)

# A change: a copy of the folder each run, as the change alters it.
change_ms=()
stall_ms=()
kept=""
for ((i = 0; i < reps; i++)); do
    rm -rf "$work"
    cp -r "$folder" "$work"
    read -r ms stall rows top choice < <("$tool" change "$work")
    change_ms+=("$ms")
    stall_ms+=("$stall")
    kept="$rows $top $choice"
done
change_median=$(printf '%s\n' "${change_ms[@]}" | median)
stall_max=$(printf '%s\n' "${stall_ms[@]}" | sort -n | tail -n 1)

# Idle while another program writes in the folder for 5 s: a word list written a line at a
# time (a download), and another file saved again and again through a temporary one (an
# editor).
idle_cpu() {  # idle_cpu WRITER
    rm -rf "$work"
    cp -r "$folder" "$work"
    "$1" &
    writer=$!
    "$tool" idle "$work" 5
    kill "$writer" 2>/dev/null || true
    wait "$writer" 2>/dev/null || true
}
appending() { while :; do printf 'слово\tword\r\n' >>"$work/урок 1.txt"; sleep 0.01; done; }
saving() {
    while :; do
        printf 'notes\n' >"$work/.notes.md.tmp" && mv "$work/.notes.md.tmp" "$work/notes.md"
        sleep 0.01
    done
}
quiet() { while :; do sleep 1; done; }
idle_quiet=$(idle_cpu quiet)
idle_appending=$(idle_cpu appending)
idle_saving=$(idle_cpu saving)

cat <<TABLE
Folder of $count word lists, $(nproc) CPUs, medians of $reps runs:

| measure | figure |
|---|---|
| \`ls\` of the folder | $ls_ms ms |
| window up, list filled and drawn | $list_ms ms |
| … the same window in an empty folder | $empty_ms ms |
| a change (+$((count / 10)), −$((count / 20)) lists) shown whole, after the last one on disk | $change_median ms |
| longest the window held up its events during the change | $stall_max ms (worst run) |
| after the change | $kept |
| CPU of an idle window over 5 s, nothing written | $idle_quiet ms |
| … a word list appended to every 10 ms | $idle_appending ms |
| … another file saved through a temporary one every 10 ms | $idle_saving ms |
TABLE
