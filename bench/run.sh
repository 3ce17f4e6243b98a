#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times vyxconv on generated word lists in UTF-8, windows-1251 and UTF-16 LE, side by side
# with dd writing the same card file durably, and reports ratio, peak memory and time per MB
# against the targets; also standard-input mode against file mode.
#
#   bash bench/run.sh [BUILD_DIR]      (BUILD_DIR defaults to "build-bench", a Release build)
#
# Environment: VYX_BENCH_REPS (timed runs of each, default 5; median and spread reported),
# VYX_BENCH_SIZES (sizes in MB, default "10 100 1024"). Sizes are measured one after the
# other; within a size, runs of every case take turns, round after round, so that all of them
# see the same state of a shared machine.
# The script only measures: it exits 0 whether or not the targets are met.
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=${1:-build-bench}
reps=${VYX_BENCH_REPS:-5}
sizes=${VYX_BENCH_SIZES:-10 100 1024}
data=bench/data

# --- Tools -------------------------------------------------------------------------------
source bench/timing.sh
need_tool time /usr/bin/time

if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVYX_BUILD_GUI=OFF \
        -DVYX_BUILD_TESTS=OFF >/dev/null
fi
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
if [[ $build_type != Release ]]; then
    echo "warning: $build is a '$build_type' build; the figures are meant for Release" >&2
fi
cmake --build "$build" -j2 --target vyxconv vyxbench_gen >/dev/null
bin=$root/$build/bin
if [[ $build = /* ]]; then
    bin=$build/bin
fi
vyxconv=$bin/vyxconv
gen=$bin/vyxbench_gen

# --- Inputs ------------------------------------------------------------------------------
# A case: name, input file, mode (file or stdin).
mkdir -p "$data"
cases=()
for size in $sizes; do
    for enc in utf8-bom cp1251 utf16le; do
        name=$size-$enc
        file=$data/words-$name.txt
        if [[ ! -f $file || $gen -nt $file ]]; then
            "$gen" --size-mb "$size" --encoding "$enc" --line-end crlf "$file" >/dev/null
        fi
        cases+=("$name $file file")
        if ((size == 100)); then
            cases+=("$name-stdin $file stdin")
        fi
    done
done

# --- Measuring ---------------------------------------------------------------------------
timelog=$(mktemp)
errlog=$(mktemp)
trap 'rm -f "$timelog" "$errlog" "$data/copy.vyx" "$data"/*-stdin.vyx' EXIT

# Runs vyxconv on a case, after the words given (a wrapper, or none). Returns its status.
call_vyxconv() {
    local txt=$1 mode=$2 out=$3
    shift 3
    if [[ $mode == stdin ]]; then
        "$@" "$vyxconv" - <"$txt" >"$out" 2>"$errlog"
    else
        "$@" "$vyxconv" "$txt" 2>"$errlog"
    fi
}

# Runs vyxconv once for a case, timed bare (see run_settled); sets run_s. Returns its status.
run_vyxconv() {
    run_settled "$3" call_vyxconv "$@"
}

# Runs vyxconv once, untimed, under /usr/bin/time -v; sets run_rss_kb, its peak memory.
measure_rss() {
    local rc=0
    rm -f "$3"
    call_vyxconv "$@" /usr/bin/time -v -o "$timelog" || rc=$?
    run_rss_kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$timelog")
    return $rc
}

outputOf() {
    local txt=$2 mode=$3
    if [[ $mode == stdin ]]; then
        echo "${txt%.txt}-stdin.vyx"
    else
        echo "${txt%.txt}.vyx"
    fi
}

echo
echo "$(date -u '+%Y-%m-%d %H:%M UTC'); vyxconv: $vyxconv ($build_type)"
echo "machine: $(nproc) cores, $(free -h | awk '/^Mem:/ { print $2 }') memory," \
    "load average $(cut -d' ' -f1-3 /proc/loadavg) at the start; $reps rounds"

declare -A conv_times dd_times rss_kb in_mb failed
# One size after the other, so that the gigabytes the largest leave for the disk to write
# weigh on no smaller size's runs; within a size, the runs of every case take turns.
loads=()
for size in $sizes; do
    # One untimed run of each first, which also measures its peak memory: the inputs and card
    # files are then in the page cache.
    for spec in "${cases[@]}"; do
        read -r name txt mode <<<"$spec"
        [[ $name == "$size"-* ]] || continue
        out=$(outputOf "$name" "$txt" "$mode")
        if ! measure_rss "$txt" "$mode" "$out"; then
            failed[$name]=$(head -n 3 "$errlog")
        fi
        conv_times[$name]="" dd_times[$name]="" rss_kb[$name]=$run_rss_kb
        in_mb[$name]=$(awk -v b="$(stat -c %s "$txt")" 'BEGIN { printf "%.1f", b / 1048576 }')
    done
    for ((round = 1; round <= reps; round++)); do
        echo "$size MB, round $round of $reps..." >&2
        loads+=("$(cut -d' ' -f1 /proc/loadavg)")
        for spec in "${cases[@]}"; do
            read -r name txt mode <<<"$spec"
            [[ $name == "$size"-* && -z ${failed[$name]:-} ]] || continue
            out=$(outputOf "$name" "$txt" "$mode")
            run_vyxconv "$txt" "$mode" "$out" || true
            conv_times[$name]+="$run_s "
            run_dd "$out" "$data/copy.vyx"
            dd_times[$name]+="$run_s "
        done
    done
done
echo "load average (1 min) at the start of each round, size after size: ${loads[*]}"

# --- Report ------------------------------------------------------------------------------
echo
echo "MB = 2^20 bytes; times in seconds, median (min-max) of $reps runs. Targets: ratio to dd"
echo "<= 1.0 at 100 MB and 1 GB, <= 1.3 at 10 MB; peak RSS <= 8 MB; standard input: peak RSS"
echo "< 16 MB and time <= 1.3 x file mode."
echo
printf '| %-20s | %7s | %-21s | %-21s | %5s | %6s | %5s |\n' \
    case "in MB" "vyxconv s" "dd s" ratio "RSS MB" ms/MB
printf '|%s|%s|%s|%s|%s|%s|%s|\n' ---------------------- --------- ----------------------- \
    ----------------------- ------- -------- -------
declare -A conv_median
for spec in "${cases[@]}"; do
    read -r name txt mode <<<"$spec"
    if [[ -n ${failed[$name]:-} ]]; then
        printf '| %-20s | vyxconv failed: %s\n' "$name" "${failed[$name]//$'\n'/ }"
        continue
    fi
    read -r cm cl ch <<<"$(stats <<<"${conv_times[$name]}")"
    read -r dm dl dh <<<"$(stats <<<"${dd_times[$name]}")"
    conv_median[$name]=$cm
    awk -v n="$name" -v mb="${in_mb[$name]}" -v cm="$cm" -v cl="$cl" -v ch="$ch" \
        -v dm="$dm" -v dl="$dl" -v dh="$dh" -v rss="${rss_kb[$name]}" 'BEGIN {
        printf "| %-20s | %7.1f | %6.3f (%6.3f-%6.3f) | %6.3f (%6.3f-%6.3f) | %5.2f | %6.1f | %5.2f |\n",
            n, mb, cm, cl, ch, dm, dl, dh, cm / dm, rss / 1024, 1000 * cm / mb }'
done
echo
for spec in "${cases[@]}"; do
    read -r name txt mode <<<"$spec"
    if [[ $mode == stdin && -n ${conv_median[$name]:-} && -n ${conv_median[${name%-stdin}]:-} ]]; then
        awk -v n="$name" -v s="${conv_median[$name]}" -v f="${conv_median[${name%-stdin}]}" \
            'BEGIN { printf "%s: %.2f x the file mode time\n", n, s / f }'
    fi
done
