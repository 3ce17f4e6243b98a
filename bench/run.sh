#!/usr/bin/env bash
# Times vyxconv on large generated word lists, side by side with dd writing the same card file
# durably, and reports the ratio, peak memory and time per MB against the targets.
#
#   bash bench/run.sh [BUILD_DIR]      (BUILD_DIR defaults to "build", relative to the repo)
#
# Environment: VYX_BENCH_REPS (timed runs of each, default 5; the median is reported).
# The script only measures: it exits 0 whether or not the targets are met.
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=${1:-build}
reps=${VYX_BENCH_REPS:-5}
data=bench/data

# --- Tools -------------------------------------------------------------------------------
if [[ ! -x /usr/bin/time ]]; then
    echo "Installing /usr/bin/time (package 'time')..."
    if [[ $(id -u) -eq 0 ]]; then
        apt-get install -y time
    else
        sudo apt-get install -y time
    fi
fi

if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
if [[ $build_type != Release ]]; then
    echo "warning: $build is a '$build_type' build; the figures are meant for Release" >&2
fi
cmake --build "$build" -j2 --target vyxconv vyxbench_gen
bin=$root/$build/bin
if [[ $build = /* ]]; then
    bin=$build/bin
fi
vyxconv=$bin/vyxconv
gen=$bin/vyxbench_gen

# --- Inputs ------------------------------------------------------------------------------
mkdir -p "$data"
# name  size-MB  encoding
inputs=(
    "words-10mb-utf8 10 utf8-bom"
    "words-100mb-utf8 100 utf8-bom"
    "words-100mb-cp1251 100 cp1251"
    "words-100mb-utf16le 100 utf16le"
)
for spec in "${inputs[@]}"; do
    read -r name size enc <<<"$spec"
    file=$data/$name.txt
    if [[ ! -f $file || $gen -nt $file ]]; then
        "$gen" --size-mb "$size" --encoding "$enc" --line-end crlf "$file"
    fi
done

# --- Measuring ---------------------------------------------------------------------------
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
now() { date +%s.%N; }
timelog=$(mktemp)
errlog=$(mktemp)
trap 'rm -f "$timelog" "$errlog" "$data/copy.vyx"' EXIT

# Runs vyxconv once on $1; sets run_s, run_rss_kb, run_user, run_sys, run_minflt. Returns its
# exit status.
run_vyxconv() {
    local txt=$1 t0 t1 rc=0
    rm -f "${txt%.txt}.vyx"
    sync
    t0=$(now)
    /usr/bin/time -v -o "$timelog" "$vyxconv" "$txt" 2>"$errlog" || rc=$?
    t1=$(now)
    run_s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }')
    run_rss_kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$timelog")
    run_user=$(sed -n 's/.*User time (seconds): //p' "$timelog")
    run_sys=$(sed -n 's/.*System time (seconds): //p' "$timelog")
    run_minflt=$(sed -n 's/.*Minor (reclaiming a frame) page faults: //p' "$timelog")
    return $rc
}

run_dd() {
    local vyx=$1 t0 t1
    rm -f "$data/copy.vyx"
    sync
    t0=$(now)
    dd if="$vyx" of="$data/copy.vyx" bs=1M conv=fsync status=none
    t1=$(now)
    run_s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }')
}

echo
echo "$(date -u '+%Y-%m-%d %H:%M UTC'); vyxconv: $vyxconv ($build_type)"
echo "machine: $(nproc) cores, $(free -h | awk '/^Mem:/ { print $2 }') memory," \
    "load average $(cut -d' ' -f1-3 /proc/loadavg); $reps timed runs each, median"

if awk '{ exit !($1 > 0.5) }' /proc/loadavg; then
    echo "warning: the machine is busy (load average above 0.5); the times will be noisy" >&2
fi

declare -A conv_runs dd_runs conv_s dd_s rss_kb in_mb out_mb usr sys flt failed
for spec in "${inputs[@]}"; do
    read -r name size enc <<<"$spec"
    txt=$data/$name.txt
    vyx=$data/$name.vyx
    echo "measuring $name..." >&2
    # One untimed run of each first: the input and the card file are then in the page cache.
    if ! run_vyxconv "$txt"; then
        failed[$name]=$(head -n 3 "$errlog")
        continue
    fi
    run_dd "$vyx"
    # vyxconv and dd take turns, so that both see the same state of the machine.
    conv_times=() dd_times=() rss=0
    for ((i = 0; i < reps; i++)); do
        run_vyxconv "$txt" || true
        conv_times+=("$run_s")
        if ((run_rss_kb > rss)); then
            rss=$run_rss_kb
        fi
        usr[$name]=$run_user sys[$name]=$run_sys flt[$name]=$run_minflt
        run_dd "$vyx"
        dd_times+=("$run_s")
    done
    conv_s[$name]=$(printf '%s\n' "${conv_times[@]}" | median)
    dd_s[$name]=$(printf '%s\n' "${dd_times[@]}" | median)
    rss_kb[$name]=$rss
    conv_runs[$name]=${conv_times[*]} dd_runs[$name]=${dd_times[*]}
    in_mb[$name]=$(awk -v b="$(stat -c %s "$txt")" 'BEGIN { printf "%.1f", b / 1048576 }')
    out_mb[$name]=$(awk -v b="$(stat -c %s "$vyx")" 'BEGIN { printf "%.1f", b / 1048576 }')
done

# --- Report ------------------------------------------------------------------------------
echo
echo "MB = 2^20 bytes. Targets: ratio <= 2.0; peak RSS <= 1.5 x input + 32 MB;" \
    "time per MB at 100 MB at most 25% above that at 10 MB."
echo
printf '| %-19s | %6s | %6s | %9s | %6s | %5s | %-4s | %8s | %8s | %-4s | %7s |\n' \
    input "in MB" "out MB" "vyxconv s" "dd s" ratio ok "RSS MB" "RSS max" ok "ms/MB"
printf '|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n' \
    --------------------- -------- -------- ----------- -------- ------- ------ \
    ---------- ---------- ------ ---------
for spec in "${inputs[@]}"; do
    read -r name _ <<<"$spec"
    if [[ -n ${failed[$name]:-} ]]; then
        printf '| %-19s | vyxconv failed: %s\n' "$name" "${failed[$name]//$'\n'/ }"
        continue
    fi
    awk -v n="$name" -v in_mb="${in_mb[$name]}" -v out_mb="${out_mb[$name]}" \
        -v c="${conv_s[$name]}" -v d="${dd_s[$name]}" -v rss="${rss_kb[$name]}" '
        BEGIN {
            ratio = c / d; rss_mb = rss / 1024; cap = 1.5 * in_mb + 32
            printf "| %-19s | %6.1f | %6.1f | %9.3f | %6.3f | %5.2f | %-4s | %8.1f | %8.1f | %-4s | %7.2f |\n",
                n, in_mb, out_mb, c, d, ratio, ratio <= 2.0 ? "PASS" : "FAIL",
                rss_mb, cap, rss_mb <= cap ? "PASS" : "FAIL", 1000 * c / in_mb
        }'
done
echo
for spec in "${inputs[@]}"; do
    read -r name _ <<<"$spec"
    if [[ -n ${failed[$name]:-} ]]; then
        continue
    fi
    echo "$name: vyxconv runs ${conv_runs[$name]} s; dd runs ${dd_runs[$name]} s"
    echo "    last vyxconv run: user ${usr[$name]} s, system ${sys[$name]} s," \
        "${flt[$name]} minor page faults"
done

small=words-10mb-utf8 large=words-100mb-utf8
if [[ -n ${conv_s[$small]:-} && -n ${conv_s[$large]:-} ]]; then
    echo
    awk -v cs="${conv_s[$small]}" -v ms="${in_mb[$small]}" \
        -v cl="${conv_s[$large]}" -v ml="${in_mb[$large]}" '
        BEGIN {
            a = 1000 * cs / ms; b = 1000 * cl / ml; change = b / a - 1
            # Only a slowdown counts against the target: at 10 MB the fixed costs (start-up,
            # the two fsyncs) weigh more, so 100 MB may well come out cheaper per MB.
            printf "scaling: %.2f ms/MB at 100 MB vs %.2f ms/MB at 10 MB: %+.0f%% (target: at most +25%%) %s\n",
                b, a, 100 * change, change <= 0.25 ? "PASS" : "FAIL"
        }'
fi
