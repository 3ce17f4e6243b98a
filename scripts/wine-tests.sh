#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the Windows build (scripts/build-windows.sh) under Wine, headless, in the project's own
# Wine prefix: the cross-built test programs under the default code page (1252) and under a
# Russian one (1251), the library's under a Japanese one (932), vyxconv.exe against the Linux vyxconv byte for byte over the fuzzing
# corpus, and the window vyxgen.exe driven as a person would (scripts/wine-window-test.sh).
#   scripts/wine-tests.sh [SUMMARY-FILE]
# Appends one line "NAME PASSED SKIPPED FAILED" per run to SUMMARY-FILE when given. Needs the
# Linux build in build/ (for its vyxconv).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-mingw
summary=${1:-/dev/null}
status=0

record() { echo "$1 $2 $3 $4" >>"$summary"; }

# Russian and Japanese locales for Wine's code pages 1251 and 932, generated into the build
# tree.
locales=$build/locale
for locale in ru_RU ja_JP; do
    if [ ! -d "$locales/$locale.UTF-8" ]; then
        mkdir -p "$locales"
        localedef -i "$locale" -f UTF-8 "$locales/$locale.UTF-8" >/dev/null 2>&1 ||
            [ -d "$locales/$locale.UTF-8" ]
    fi
done
russian=(env LOCPATH="$locales" LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8)
japanese=(env LOCPATH="$locales" LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8)
# Wine takes the code page from the locale's language (C: 1252) and file names' encoding from
# its character set, which must be UTF-8 for names in any script.
western=(env LC_ALL=C.UTF-8 LANG=C.UTF-8)

# The prefix, made once.
"${western[@]}" "$root/scripts/wine.sh" cmd /c exit >/dev/null 2>&1 || true

# --- The test programs, in both code pages ---------------------------------------------------

# The sum of the numbers in a log's lines that match a pattern.
sum_of() {
    { grep -oE "$1" "$2" || true; } | sed 's/^[0-9]*: //' | { grep -oE '[0-9]+' || true; } |
        awk '{s += $1} END {print s + 0}'
}

run_suites() {  # run_suites NAME PROGRAMS ENV...  (PROGRAMS: a ctest -R pattern)
    local name=$1 programs=$2
    shift 2
    local log=$build/ctest-$name.log
    local result=0
    "$@" ctest --test-dir "$build" -R "$programs" --no-tests=error --output-on-failure -V \
        >"$log" 2>&1 || result=$?
    local passed skipped failed
    # Each program's own summary, as ctest -V shows it (prefixed with the test's number; a
    # failed program's output comes again without the prefix).
    passed=$(sum_of '^[0-9]+: \[  PASSED  \] [0-9]+ tests?\.' "$log")
    skipped=$(sum_of '^[0-9]+: \[  SKIPPED \] [0-9]+ tests?, listed below' "$log")
    failed=$(sum_of '^[0-9]+: \[  FAILED  \] [0-9]+ tests?, listed below' "$log")
    if [ "$result" -ne 0 ] && [ "$failed" -eq 0 ]; then
        failed=1  # a program that crashed or found no tests
    fi
    echo "$name: $passed passed, $skipped skipped, $failed failed ($({ grep -cE '^ *[0-9]+/[0-9]+ Test' "$log" || true; }) programs)"
    if [ "$result" -ne 0 ]; then
        grep -E '^[0-9]+: \[  FAILED  \]|\*\*\*|Failure' "$log" | head -n 40 >&2 || true
        status=1
    fi
    record "$name" "$passed" "$skipped" "$failed"
}

run_suites wine-cp1252 . "${western[@]}"
run_suites wine-cp1251 . "${russian[@]}"
# A multi-byte code page: the library's tests only.
run_suites wine-cp932 '^conversion_tests$' "${japanese[@]}"

# --- vyxconv.exe against vyxconv over the corpus ---------------------------------------------

compare_corpus() {  # compare_corpus NAME OPTIONS ENV...
    local name=$1 options=$2
    shift 2
    local work
    work=$(mktemp -d)
    mkdir -p "$work/linux" "$work/windows"
    local file base
    for file in "$root"/fuzz/corpus/*; do
        base=$(basename "$file")
        cp "$file" "$work/linux/$base.txt"
        cp "$file" "$work/windows/$base.txt"
    done
    # Every word list in one run, by its relative name, so that the messages match too.
    (cd "$work/linux" && "$root/build/bin/vyxconv" $options *.txt >../linux.out 2>../linux.err) || true
    (cd "$work/windows" && "$@" "$root/scripts/wine.sh" "$build/bin/vyxconv.exe" $options *.txt \
        >../windows.out 2>../windows.err) || true
    local same=0 different=0
    for file in "$work"/linux/*.txt; do
        base=$(basename "$file" .txt)
        if [ -e "$work/linux/$base.vyx" ] || [ -e "$work/windows/$base.vyx" ]; then
            if cmp -s "$work/linux/$base.vyx" "$work/windows/$base.vyx"; then
                same=$((same + 1))
            else
                different=$((different + 1))
                echo "$name: $base.vyx differs" >&2
            fi
        else
            same=$((same + 1))  # neither wrote one
        fi
    done
    if cmp -s "$work/linux.err" "$work/windows.err"; then
        same=$((same + 1))
    else
        different=$((different + 1))
        echo "$name: the messages differ:" >&2
        diff "$work/linux.err" "$work/windows.err" >&2 || true
    fi
    echo "$name: $same of $((same + different)) the same (card files of $(ls "$root"/fuzz/corpus | wc -l) word lists, and the messages)"
    [ "$different" -eq 0 ] || status=1
    record "$name" "$same" 0 "$different"
    rm -rf "$work"
}

# Under 1251 the code page reads what is not UTF-8 as Linux does; under 1252 both are told
# the encoding.
compare_corpus corpus-cp1251 "" "${russian[@]}"
compare_corpus corpus-cp1252 "--encoding=windows-1251" "${western[@]}"

# --- The window --------------------------------------------------------------------------------

window_log=$build/window-test.log
if "${western[@]}" bash "$root/scripts/wine-window-test.sh" "$build" "$root/build/bin/vyxconv" \
    "$build/vyxgen-wine.png" >"$window_log" 2>&1; then
    window_status=0
else
    window_status=1
    status=1
fi
cat "$window_log"
record window-wine "$(grep -c '^ok:' "$window_log")" 0 "$(grep -c '^FAILED:' "$window_log")"
[ "$window_status" -eq 0 ] || [ "$(grep -c '^FAILED:' "$window_log")" -gt 0 ] ||
    record window-wine-aborted 0 0 1

exit "$status"
