#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the Windows window vyxgen.exe under Wine as a person would, on a virtual screen
# (Xvfb) with a window manager (openbox, so that the windows get the keyboard focus):
# "Создать" with nothing selected shows the error box "Vyxgen"; a word list picked in the
# file list converts in both side orders; a subdirectory opened from the directory list
# shows its word lists, and one of them converts; closing the window ends the program. Each
# card file is compared with what the Linux vyxconv writes for the same word list.
#   scripts/wine-window-test.sh [BUILD-MINGW] [LINUX-VYXCONV] [SCREENSHOT.png]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-mingw}" && pwd)
vyxconv=${2:-$root/build/bin/vyxconv}
screenshot=${3:-}
exe=$build/bin/vyxgen.exe

work=$(mktemp -d)
xvfb_pid=
wm_pid=
app_pid=
cleanup() {
    for pid in $app_pid $wm_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...
    local description=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok: $description"
    else
        failed=$((failed + 1))
        echo "FAILED: $description" >&2
    fi
}

# Waits up to 30 s for a command to succeed.
wait_for() {
    local i
    for i in $(seq 300); do
        if "$@" 2>/dev/null; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# A free display number.
display=
for n in $(seq 90 120); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        display=:$n
        break
    fi
done
[ -n "$display" ] || { echo "no free display" >&2; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
wait_for xdpyinfo >/dev/null || wait_for xdotool getmouselocation >/dev/null
openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1

# The sample: word lists in a folder, and one more in its only subfolder.
words=$work/Words
mkdir -p "$words/Sub"
printf 'Животные\r\ndog\tсобака\r\ncat & <kitten>\tкошка\r\n' >"$words/animals.txt"
printf 'Colours\r\nred\tкрасный\r\n' >"$words/colours.txt"
printf '\xEF\xBB\xBFГлаголы\r\ngo\tидти\r\n' >"$words/Sub/verbs.txt"
printf 'not a word list\n' >"$words/notes.md"
expected=$work/expected
mkdir -p "$expected"
cp "$words/animals.txt" "$expected/normal.txt"
cp "$words/animals.txt" "$expected/reverse.txt"
cp "$words/Sub/verbs.txt" "$expected/verbs.txt"
"$vyxconv" "$expected/normal.txt" "$expected/verbs.txt"
"$vyxconv" --reverse "$expected/reverse.txt"

window_named() { xdotool search --onlyvisible --name "$1" | head -n 1; }
has_window() { [ -n "$(window_named "$1")" ]; }
no_window() { [ -z "$(window_named "$1")" ]; }
same_file() { cmp -s "$1" "$2"; }
click() {  # click WINDOW X Y (in the form's designed pixels)
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

cd "$words"
"$root/scripts/wine.sh" "$exe" >"$work/wine.log" 2>&1 &
app_pid=$!
check "the window opens" wait_for has_window '^VYX Card Generator V1\.3$'
form=$(window_named '^VYX Card Generator V1\.3$')
[ -n "$form" ] || { cat "$work/wine.log" >&2; exit 1; }
xdotool windowactivate --sync "$form" >/dev/null 2>&1 || true
sleep 1
if [ -n "$screenshot" ]; then
    import -window root -crop 460x660+0+0 "$screenshot"
fi

# "Создать" with nothing selected: the error box, caption "Vyxgen"; nothing is written.
click "$form" 92 580
check "the error box for no selection opens" wait_for has_window '^Vyxgen$'
box=$(window_named '^Vyxgen$')
if [ -n "$box" ]; then
    xdotool windowactivate --sync "$box" key Return >/dev/null 2>&1 || true
fi
check "the error box closes with Enter" wait_for no_window '^Vyxgen$'
check "nothing is written without a selection" test ! -e "$words/animals.vyx"

# animals.txt, the first word list, in the normal order.
click "$form" 60 329
click "$form" 92 580
check "animals.txt converts in the normal order" wait_for same_file "$words/animals.vyx" \
    "$expected/normal.vyx"

# The reverse order.
click "$form" 331 512
click "$form" 92 580
check "animals.txt converts in the reverse order" wait_for same_file "$words/animals.vyx" \
    "$expected/reverse.vyx"

# The directory list: the last entry is the only subfolder; Enter opens it.
click "$form" 200 90
xdotool key End Return
sleep 1
click "$form" 60 329
click "$form" 331 512
click "$form" 236 512
click "$form" 92 580
check "a word list in an opened subfolder converts" wait_for same_file "$words/Sub/verbs.vyx" \
    "$expected/verbs.vyx"
check "no error box came up" no_window '^Vyxgen$'

# Closing the window ends the program.
xdotool windowactivate --sync "$form" key alt+F4 >/dev/null 2>&1 || true
gone() { ! kill -0 "$app_pid" 2>/dev/null; }
check "closing the window ends the program" wait_for gone
app_pid=

echo "window under Wine: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
