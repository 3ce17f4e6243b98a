#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# vyxconv on the lists other programs write, the same cards in each: a spreadsheet's comma and
# semicolon CSV, LibreOffice's text with every cell quoted, Anki's notes with HTML, beside the
# plain list; and three that stress the reading: a CSV with one 50 MB cell, a plain list with
# one blank line, a 100 MB plain list. For each, its CPU time (user + system) against the plain
# list's, its peak memory and the bytes it reads against the file's size; for the 100 MB list
# also its wall time against dd writing its card file durably, as bench/run.sh times it.
# Whether each card file holds the list's cards is checked (bench/dialect_lists.py).
#
#   bash bench/dialects.sh [VYXCONV]      (default build/bin/vyxconv; a Release build)
#
# The generator, vyxbench_gen, is taken from beside VYXCONV (built there if its build folder
# is beside it). Environment: VYX_BENCH_REPS (rounds, default 9; every list runs once a round,
# in an order that turns round after round, so that a shared machine's noise hits all alike),
# TMPDIR (where the work folder goes: about 1.5 GB, removed at the end; it should be on a disk,
# since vyxconv and dd wait for their card files to reach it). About 5 minutes here.
# The script only measures: it exits 0 whether or not the targets are met.
set -euo pipefail
export LC_ALL=C.UTF-8

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
vyxconv=${1:-build/bin/vyxconv}
if [[ ! -x $vyxconv ]]; then
    echo "no vyxconv at $vyxconv; build one:" >&2
    echo "  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVYX_BUILD_TESTS=OFF" >&2
    echo "  cmake --build build --target vyxconv vyxbench_gen -j2" >&2
    exit 1
fi
vyxconv=$(realpath "$vyxconv")
bin=$(dirname "$vyxconv")
reps=${VYX_BENCH_REPS:-9}

source bench/timing.sh
need_tool time /usr/bin/time
need_tool strace strace
if [[ ! -x $bin/vyxbench_gen && -f $bin/../CMakeCache.txt ]]; then
    cmake --build "$bin/.." -j2 --target vyxbench_gen >/dev/null
fi
gen=$bin/vyxbench_gen

work=$(mktemp -d "${TMPDIR:-/tmp}/vyxbench-dialects.XXXXXX")
trap 'rm -rf "$work"' EXIT

# --- The lists -----------------------------------------------------------------------------
# A kind: its file in $work, its label, and the list its cards are checked against.
kinds=(plain comma quoted-tab anki semicolon big-cell blank-line plain-100mb)
declare -A file label against
file=([plain]=plain.txt [comma]=comma.csv [quoted-tab]=quoted-tab.txt [anki]=anki.txt
    [semicolon]=semicolon.csv [big-cell]=big-cell.csv [blank-line]=blank-line.txt
    [plain-100mb]=plain-100mb.txt)
label=([plain]="plain TAB list" [comma]="comma CSV" [quoted-tab]="quoted TAB list"
    [anki]="Anki notes, HTML" [semicolon]="semicolon CSV" [big-cell]="comma CSV, 50 MB cell"
    [blank-line]="plain, a blank line" [plain-100mb]="plain TAB list, 100 MB")
echo "Writing the lists to $work..." >&2
"$gen" --size-mb 20 --encoding utf8-bom --line-end crlf "$work/source.txt" >/dev/null
python3 bench/dialect_lists.py make "$work/source.txt" "$work"
# The 100 MB list in UTF-8 without a mark, as the others are.
"$gen" --size-mb 100 --encoding utf8-bom --line-end crlf "$work/source-100mb.txt" >/dev/null
tail -c +4 "$work/source-100mb.txt" >"$work/plain-100mb.txt"
rm "$work/source-100mb.txt"
for kind in "${kinds[@]}"; do
    against[$kind]=$work/source.txt
done
against[plain-100mb]=$work/plain-100mb.txt

cardFileOf() { echo "$work/${file[$1]%.*}.vyx"; }

# --- How each list is read, and bytes read -------------------------------------------------
# One run of each with -v, untimed: how it was read, whether its card file holds its cards;
# it also leaves the list in the page cache. A list vyxconv refuses is not timed.
declare -A size_mb read_as outcome refused bytes_read list_read messages
for kind in "${kinds[@]}"; do
    list=$work/${file[$kind]}
    size_mb[$kind]=$(awk -v b="$(stat -c %s "$list")" 'BEGIN { printf "%.1f", b / 1048576 }')
    echo "Reading $(basename "$list") once (-v, checked, then under strace)..." >&2
    rm -f "$(cardFileOf "$kind")"
    if "$vyxconv" -v "$list" 2>"$work/messages"; then
        read_as[$kind]=$(sed -n 's/.* cards, read as [^,]*, //p' "$work/messages")
        outcome[$kind]=$(python3 bench/dialect_lists.py check "${against[$kind]}" "$kind" \
            "$(cardFileOf "$kind")") || outcome[$kind]="WRONG: ${outcome[$kind]}"
    else
        refused[$kind]=1
        read_as[$kind]=-
        outcome[$kind]="REFUSED: $(sed '/: note: /d' "$work/messages" | head -n 2 | tr '\n' ' ')"
    fi
    messages[$kind]=$(sed "/ -> /d; s/^vyxconv: //; s|$work/||g" "$work/messages" |
        head -n 4 | paste -sd '|' | sed 's/|/ | /g')
    # Bytes read: the sum of what every read() and pread64() of the process and its threads
    # returned (strace -f, each descriptor named by -y), once, since it does not vary from run
    # to run. It counts the libraries' headers too (some 10 KB) and nothing mapped into memory;
    # vyxconv reads its list with read() alone. list_read is the part read from the list.
    rm -f "$(cardFileOf "$kind")"
    strace -f -y -e trace=read,pread64 -e quiet=all -o "$work/strace" \
        "$vyxconv" "$list" 2>/dev/null || true
    read -r bytes_read[$kind] list_read[$kind] < <(awk -v list="<$(realpath "$list")>" '
        match($0, /\) = [0-9]+$/) {
            n = substr($0, RSTART + 4); all += n; if (index($0, list)) own += n }
        END { printf "%.0f %.0f\n", all, own }' "$work/strace")
done
rm -f "$work/strace"

# --- Timed rounds --------------------------------------------------------------------------
# CPU time from bash's `time` around vyxconv alone: it takes the child's getrusage() in
# microseconds, where /usr/bin/time's %U and %S are cut to hundredths of a second, a fifth of
# what the plain 20 MB list takes, and /usr/bin/time's own start would add some 4 ms of CPU.
# Peak memory from a second run under /usr/bin/time -f %M, the run right after it.
TIMEFORMAT='%3U %3S'
declare -A cpu rss cpu_of_round
# The 100 MB list's wall time against dd, timed bare as bench/run.sh times them, takes its
# turn among the lists as one more item.
items=("${kinds[@]}" wall-100mb)
wall=""
dd_wall=""
loads=()
for ((round = 0; round < reps; round++)); do
    echo "Round $((round + 1)) of $reps..." >&2
    loads+=("$(cut -d' ' -f1 /proc/loadavg)")
    for ((i = 0; i < ${#items[@]}; i++)); do
        kind=${items[(round + i) % ${#items[@]}]}
        if [[ $kind == wall-100mb ]]; then
            [[ -z ${refused[plain-100mb]:-} ]] || continue
            vyx=$(cardFileOf plain-100mb)
            run_settled "$vyx" "$vyxconv" "$work/${file[plain-100mb]}" 2>/dev/null || true
            wall+="$run_s "
            run_dd "$vyx" "$work/copy.vyx"
            dd_wall+="$run_s "
            rm -f "$work/copy.vyx"
            continue
        fi
        [[ -z ${refused[$kind]:-} ]] || continue
        list=$work/${file[$kind]}
        rm -f "$(cardFileOf "$kind")"
        { time "$vyxconv" "$list" 2>/dev/null || true; } 2>"$work/cpu"
        cpu_of_round[$kind,$round]=$(awk '{ print $1 + $2 }' "$work/cpu")
        cpu[$kind]+="${cpu_of_round[$kind,$round]} "
        rm -f "$(cardFileOf "$kind")"
        /usr/bin/time -f %M -o "$work/rss" "$vyxconv" "$list" 2>/dev/null || true
        rss[$kind]+="$(tail -n 1 "$work/rss") "
    done
done

# --- Report --------------------------------------------------------------------------------
mib() { awk '{ printf "%.1f (%.1f-%.1f)", $1 / 1024, $2 / 1024, $3 / 1024 }'; }
echo
echo "$(date -u '+%Y-%m-%d %H:%M UTC'); vyxconv: $vyxconv"
echo "machine: $(nproc) cores; load average (1 min) at the start of each round: ${loads[*]}"
echo "Medians (min-max) of $reps runs; MB = MiB = 2^20 bytes. CPU = user + system, whole process;"
echo "CPU vs plain TAB: the median (min-max) of each round's ratio to the plain list's run."
echo
echo "| list | MB | read as | card file | CPU s | CPU vs plain TAB | peak RSS MiB | bytes read / size |"
echo "|---|---|---|---|---|---|---|---|"
declare -A rss_max ratio
for kind in "${kinds[@]}"; do
    size_bytes=$(stat -c %s "$work/${file[$kind]}")
    read_share=$(awk -v r="${bytes_read[$kind]}" -v s="$size_bytes" 'BEGIN { printf "%.3f", r / s }')
    status=${outcome[$kind]%%:*}
    [[ $status == ok* ]] && status=ok
    if [[ -n ${refused[$kind]:-} ]]; then
        printf '| %s | %s | %s | %s | - | - | - | %s |\n' "${label[$kind]}" "${size_mb[$kind]}" \
            "${read_as[$kind]}" "$status" "$read_share"
        continue
    fi
    read -r cm cl ch <<<"$(stats <<<"${cpu[$kind]}")"
    read -r rm_ rl rh <<<"$(stats <<<"${rss[$kind]}")"
    rss_max[$kind]=$rh
    # Against the plain list's run of the same round, so that a slow spell of the machine
    # weighs on both sides of a ratio; lists of other sizes by CPU time per MB.
    per_mb=1
    if [[ $kind == big-cell || $kind == plain-100mb ]]; then
        per_mb=$(awk -v m="${size_mb[$kind]}" -v p="${size_mb[plain]}" 'BEGIN { print p / m }')
    fi
    ratios=""
    for ((round = 0; round < reps; round++)); do
        [[ -z ${refused[plain]:-} ]] || break
        ratios+="$(awk -v c="${cpu_of_round[$kind,$round]}" -v p="${cpu_of_round[plain,$round]}" \
            -v f="$per_mb" 'BEGIN { print c / p * f }') "
    done
    shown_ratio="- (plain list refused)"
    if [[ -n $ratios ]]; then
        read -r qm ql qh <<<"$(stats <<<"$ratios")"
        ratio[$kind]=$(awk -v q="$qm" 'BEGIN { printf "%.2f", q }')
        shown_ratio=$(awk -v m="$qm" -v l="$ql" -v h="$qh" 'BEGIN {
            printf "%.2f (%.2f-%.2f)", m, l, h }')
        [[ $per_mb == 1 ]] || shown_ratio+=" per MB"
    fi
    printf '| %s | %s | %s | %s | %s (%s-%s) | %s | %s | %s |\n' "${label[$kind]}" \
        "${size_mb[$kind]}" "${read_as[$kind]}" "$status" "$cm" "$cl" "$ch" "$shown_ratio" \
        "$(mib <<<"$rm_ $rl $rh")" "$read_share"
done

echo
echo "Each list's card file against its cards, and what vyxconv -v said besides its summary:"
for kind in "${kinds[@]}"; do
    echo "- ${label[$kind]}: ${outcome[$kind]}${messages[$kind]:+; ${messages[$kind]}}"
done
echo "Bytes read from the list itself (the rest: the libraries' headers, /proc):"
for kind in "${kinds[@]}"; do
    echo "- ${label[$kind]}: ${list_read[$kind]} of ${bytes_read[$kind]} bytes read," \
        "file $(stat -c %s "$work/${file[$kind]}") bytes"
done

wall_ratio=""
if [[ -n $wall ]]; then
    read -r wm wl wh <<<"$(stats <<<"$wall")"
    read -r dm dl dh <<<"$(stats <<<"$dd_wall")"
    wall_ratio=$(awk -v a="$wm" -v b="$dm" 'BEGIN { printf "%.2f", a / b }')
    echo
    echo "100 MB plain list, wall time: vyxconv $wm s ($wl-$wh), dd of its card file" \
        "(bs=1M conv=fsync) $dm s ($dl-$dh); ratio $wall_ratio"
fi

# --- Targets -------------------------------------------------------------------------------
# A target on a list that was refused fails; one on a list read wrongly is judged on its
# figures, and the line says it was read wrongly.
echo
echo "Targets (CPU on the median ratio, memory on the largest of the runs):"
verdict() { # verdict KIND TEXT VALUE LIMIT
    local kind=$1 text=$2 value=$3 limit=$4 note=""
    if [[ -n ${refused[$kind]:-} ]]; then
        echo "FAIL  $text: ${label[$kind]} refused"
        return
    fi
    if [[ -z $value ]]; then
        echo "FAIL  $text: no figure (the plain list refused)"
        return
    fi
    [[ ${outcome[$kind]} == ok* ]] || note=" (its card file is wrong)"
    if awk -v v="$value" -v l="$limit" 'BEGIN { exit !(v <= l) }'; then
        echo "PASS  $text: $value$note"
    else
        echo "FAIL  $text: $value$note"
    fi
}
verdict comma "comma CSV CPU <= 1.5 x plain TAB" "${ratio[comma]:-}" 1.5
verdict quoted-tab "quoted TAB CPU <= 1.5 x plain TAB" "${ratio[quoted-tab]:-}" 1.5
verdict anki "Anki with HTML CPU <= 2.5 x plain TAB" "${ratio[anki]:-}" 2.5
for kind in "${kinds[@]}"; do
    limit=8
    [[ $kind == big-cell ]] && limit=16
    verdict "$kind" "${label[$kind]} peak memory <= $limit MiB" \
        "$(awk -v k="${rss_max[$kind]:-}" 'BEGIN { if (k != "") printf "%.1f", k / 1024 }')" \
        "$limit"
done
verdict blank-line "bytes read <= 1.05 x file size, list with a blank line" \
    "$(awk -v r="${bytes_read[blank-line]}" -v s="$(stat -c %s "$work/blank-line.txt")" \
        'BEGIN { printf "%.3f", r / s }')" 1.05
verdict plain-100mb "100 MB plain list wall time <= 1.0 x dd" "$wall_ratio" 1.0
