#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the Windows window vyxgen.exe under Wine as a person would, on a virtual screen
# (Xvfb) with a window manager (openbox, so that the windows get the keyboard focus): the
# directory list has the keyboard focus at start, and Tab reaches "Создать", which with
# nothing selected shows the error box "Vyxgen"; the focus is back on "Создать" after it; in
# the file list the first Down chooses the first word list, Enter opens its preview and Enter
# there converts it; a word
# list picked in the file list converts in both side orders; a subdirectory made while
# the window is open appears in the directory list, opens, and a word list in it converts;
# two word lists dropped on the window (WM_DROPFILES, in two path forms) convert together and
# the warning box tells of the one whose line runs on; Enter on a word list opens its preview,
# where Esc closes it and the keyboard chooses an encoding that Enter converts with; closing
# the window ends the program; a word list named on the command line (in a \\?\ form) is
# chosen at start and converts, and two named together are both chosen; --help and --version
# print where standard output is a file or a pipe, and show a message box otherwise; at 125%
# and 150% the form shrinks to fit the screen.
# Each card file is compared with what the Linux vyxconv writes for the same word list.
#   scripts/wine-window-test.sh [BUILD-MINGW] [LINUX-VYXCONV] [SCREENSHOT.png]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-mingw}" && pwd)
vyxconv=${2:-$root/build/bin/vyxconv}
screenshot=${3:-}
exe=$build/bin/vyxgen.exe
drop_files=$build/bin/drop_files.exe
box_text=$build/bin/box_text.exe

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

# The sample: word lists in a folder; its subfolder, and one more word list, come later.
words=$work/Words
mkdir -p "$words"
printf 'Животные\r\ndog\tсобака\r\ncat & <kitten>\tкошка\r\n' >"$words/animals.txt"
printf 'Colours\r\nred\tкрасный\r\n' >"$words/colours.txt"
printf 'not a word list\n' >"$words/notes.md"
expected=$work/expected
mkdir -p "$expected"
cp "$words/animals.txt" "$expected/normal.txt"
cp "$words/animals.txt" "$expected/reverse.txt"
cp "$words/colours.txt" "$expected/colours.txt"
printf '\xEF\xBB\xBFГлаголы\r\ngo\tидти\r\n' >"$expected/verbs.txt"
"$vyxconv" "$expected/normal.txt" "$expected/verbs.txt" "$expected/colours.txt"
"$vyxconv" --reverse "$expected/reverse.txt"
# The Windows path of a file of the sample (drive Z: is the root).
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

window_named() { xdotool search --onlyvisible --name "$1" | head -n 1; }
box_says() { "$root/scripts/wine.sh" "$box_text" Vyxgen 2>/dev/null | grep -qF -- "$1"; }
close_box() {
    local box
    box=$(window_named '^Vyxgen$')
    if [ -n "$box" ]; then
        xdotool windowactivate --sync "$box" key Return >/dev/null 2>&1 || true
    fi
}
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

# The keyboard: the directory list has the focus at start, and Tab goes on to the file list,
# the side order and "Создать"; Enter there with nothing selected shows the error box,
# caption "Vyxgen". Once it is closed, the focus is back on "Создать": Enter shows it again.
xdotool key Tab Tab Tab Return
check "the directory list has the focus at start" wait_for has_window '^Vyxgen$'
check "the error box says that no word list is chosen" \
    box_says "Не выбран исходный файл: выберите список слов в списке файлов."
close_box
check "the error box closes with Enter" wait_for no_window '^Vyxgen$'
xdotool key Return
check "the focus is back on Создать after the box" wait_for has_window '^Vyxgen$'
close_box
check "the error box closes again" wait_for no_window '^Vyxgen$'
check "nothing is written without a selection" test ! -e "$words/animals.vyx"

# animals.txt, the first word list, in the normal order, from the keyboard: back from
# "Создать" to the file list, whose first Down chooses its first file; Enter there opens its
# preview, and Enter in the preview converts it.
xdotool key shift+Tab shift+Tab Down Return
sleep 1
xdotool key Return
check "animals.txt converts in the normal order" wait_for same_file "$words/animals.vyx" \
    "$expected/normal.vyx"
check "the first Down chose the first file only" test ! -e "$words/colours.vyx"

# The reverse order.
click "$form" 331 512
click "$form" 92 580
check "animals.txt converts in the reverse order" wait_for same_file "$words/animals.vyx" \
    "$expected/reverse.vyx"

# A subfolder made while the window is open: it appears as the directory list's last entry,
# and Enter opens it.
mkdir "$words/Sub"
cp "$expected/verbs.txt" "$words/Sub/verbs.txt"
sleep 1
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

# Two word lists dropped from another folder, as a program that drops files without OLE
# does, in two path forms: both are chosen and convert with one press, and the warning box
# tells of the line that runs on into the next in one of them.
printf 'Имя\r\nодин\r\nдва\ttwo\r\n' >"$words/runon.txt"
"$root/scripts/wine.sh" "$drop_files" "$(windows_path "$words/colours.txt")" \
    "z:$words/RUNON.TXT" >/dev/null 2>&1
sleep 1
click "$form" 92 580
check "the warning box opens" wait_for has_window '^Vyxgen$'
check "the warning box tells of the line without TAB" \
    box_says "runon.txt: В строке 2 нет TAB: слово продолжается на следующей строке."
if [ -n "$screenshot" ]; then
    import -window root -crop 720x660+0+0 "${screenshot%.png}-warning.png"
fi
close_box
check "the warning box closes" wait_for no_window '^Vyxgen$'
check "both dropped word lists convert" same_file "$words/colours.vyx" "$expected/colours.vyx"
check "the one with the warning converts too" test -s "$words/runon.vyx"

# The preview window: Enter on a word list in KOI8-R opens it, with the focus on the encoding;
# "w" chooses windows-1251 there and Enter converts the list so, as vyxconv --encoding does.
# Esc closes it and writes nothing.
printf 'Животные\r\nкошка\tcat\r\nсобака\tdog\r\n' | iconv -f UTF-8 -t KOI8-R >"$words/koi8.txt"
cp "$words/koi8.txt" "$expected/koi8.txt"
"$vyxconv" --encoding=windows-1251 "$expected/koi8.txt"
sleep 1
click "$form" 60 329
xdotool key Down Down Return
check "Enter on a word list opens its preview" wait_for has_window 'koi8\.txt$'
if [ -n "$screenshot" ]; then
    sleep 1
    import -window root -crop 760x700+0+0 "${screenshot%.png}-preview.png"
fi
xdotool key Escape
check "Esc closes the preview" wait_for no_window 'koi8\.txt$'
check "the preview closed by Esc writes nothing" test ! -e "$words/koi8.vyx"
xdotool key Return
check "Enter opens the preview again" wait_for has_window 'koi8\.txt$'
xdotool key w
sleep 0.5
xdotool key Return
check "the preview's encoding converts the list" wait_for same_file "$words/koi8.vyx" \
    "$expected/koi8.vyx"
check "the preview is closed after Создать" no_window 'koi8\.txt$'
check "no box came up after the preview" no_window '^Vyxgen$'

# Converted as automatic reads it, the list gets the warning box, which tells of the guessed
# encoding and offers «Просмотр…» beside OK; that button opens the list's preview.
xdotool windowactivate --sync "$form" >/dev/null 2>&1 || true
click "$form" 60 329
xdotool key Down Down
click "$form" 92 580
check "a guessed encoding opens the warning box" wait_for has_window '^Vyxgen$'
check "the warning box names the encoding" box_says "Файл прочитан как KOI8-R."
if [ -n "$screenshot" ]; then
    import -window root -crop 760x700+0+0 "${screenshot%.png}-warning-preview.png"
fi
xdotool key Tab Return
check "«Просмотр…» in the warning box opens the preview" wait_for has_window 'koi8\.txt$'
xdotool key Escape
check "that preview closes with Esc" wait_for no_window 'koi8\.txt$'

# Closing the window ends the program.
xdotool windowactivate --sync "$form" key alt+F4 >/dev/null 2>&1 || true
gone() { ! kill -0 "$app_pid" 2>/dev/null; }
check "closing the window ends the program" wait_for gone
app_pid=

# A word list named on the command line, in the \\?\ form and with "..": it is chosen at
# start, and one press of "Создать" converts it.
rm -f "$words/animals.vyx"
"$root/scripts/wine.sh" "$exe" "\\\\?\\$(windows_path "$words/Sub/../animals.txt")" \
    >>"$work/wine.log" 2>&1 &
app_pid=$!
check "the window opens with an argument" wait_for has_window '^VYX Card Generator V1\.3$'
form=$(window_named '^VYX Card Generator V1\.3$')
xdotool windowactivate --sync "$form" >/dev/null 2>&1 || true
sleep 1
click "$form" 92 580
check "the word list named on the command line converts" wait_for same_file \
    "$words/animals.vyx" "$expected/normal.vyx"
check "no box came up" no_window '^Vyxgen$'
xdotool windowactivate --sync "$form" key alt+F4 >/dev/null 2>&1 || true
check "the window with an argument closes" wait_for gone
app_pid=

# Two word lists on the command line, as Explorer's multiple selection hands them over: both
# are chosen, and one press of "Создать" converts both.
rm -f "$words/animals.vyx" "$words/colours.vyx"
"$root/scripts/wine.sh" "$exe" "$(windows_path "$words/animals.txt")" \
    "$(windows_path "$words/colours.txt")" >>"$work/wine.log" 2>&1 &
app_pid=$!
check "the window opens with two arguments" wait_for has_window '^VYX Card Generator V1\.3$'
form=$(window_named '^VYX Card Generator V1\.3$')
xdotool windowactivate --sync "$form" >/dev/null 2>&1 || true
sleep 1
click "$form" 92 580
check "the first of two word lists converts" wait_for same_file "$words/animals.vyx" \
    "$expected/normal.vyx"
check "the second converts with it" wait_for same_file "$words/colours.vyx" \
    "$expected/colours.vyx"
xdotool windowactivate --sync "$form" key alt+F4 >/dev/null 2>&1 || true
check "the window with two arguments closes" wait_for gone
app_pid=

# --version and --help: written to standard output where it is a file or a pipe, and the
# window does not open; with no such output, the text shows in a message box.
check "--version writes the version to a file" \
    sh -c '"$1" "$2" --version >"$3" && grep -qx "vyxgen [0-9.]*" "$3"' \
    sh "$root/scripts/wine.sh" "$exe" "$work/version.txt"
check "--help writes the usage to a pipe" \
    sh -c '"$1" "$2" --help | grep -q "^Usage: vyxgen "' sh "$root/scripts/wine.sh" "$exe"
"$root/scripts/wine.sh" "$exe" --help </dev/null >/dev/null 2>&1 &
app_pid=$!
check "--help without an output shows a box" wait_for has_window '^Vyxgen$'
check "the box holds the usage" box_says "Usage: vyxgen "
check "no window opened for --help" no_window '^VYX Card Generator V1\.3$'
close_box
check "the program ends with its box" wait_for gone
app_pid=

# At 125% and 150% (LogPixels 120 and 144) the form as designed, with its frame, is taller
# than this 768-pixel screen: it is drawn smaller, in proportion, fits, and works from the
# keyboard. In a prefix of its own, so that the DPI set there changes no other test's.
dpi_prefix=$build/wine-dpi
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
for dpi in 120 144; do
    for key in 'HKCU\Control Panel\Desktop' \
        'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
        WINEPREFIX=$dpi_prefix "$root/scripts/wine.sh" reg add "$key" /v LogPixels \
            /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    done
    # The next start reads the setting afresh.
    WINEPREFIX=$dpi_prefix "$wineserver" -w 2>/dev/null || true
    rm -f "$words/animals.vyx"
    WINEPREFIX=$dpi_prefix "$root/scripts/wine.sh" "$exe" >>"$work/wine.log" 2>&1 &
    app_pid=$!
    check "the window opens at $dpi DPI" wait_for has_window '^VYX Card Generator V1\.3$'
    form=$(window_named '^VYX Card Generator V1\.3$')
    xdotool windowactivate --sync "$form" >/dev/null 2>&1 || true
    sleep 1
    # The client area on the screen, and the window manager's frame around it.
    info=$(xwininfo -id "$form" 2>/dev/null || true)
    X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
    HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
    IFS=', ' read -r left right top bottom < <(xprop -id "$form" _NET_FRAME_EXTENTS 2>/dev/null |
        sed 's/.*= *//') || true
    echo "at $dpi DPI: the form is ${WIDTH}x$HEIGHT at $X,$Y, its frame $left,$right,$top,$bottom"
    check "the form and its frame fit the screen at $dpi DPI" \
        test "$((Y - ${top:-0}))" -ge 0 -a "$((Y + HEIGHT + ${bottom:-0}))" -le 768 \
        -a "$((X - ${left:-0}))" -ge 0 -a "$((X + WIDTH + ${right:-0}))" -le 1024
    check "the form is drawn smaller than ${dpi} DPI would draw it" \
        test "$HEIGHT" -lt "$((611 * dpi / 96))"
    check "the form keeps its proportions at $dpi DPI" \
        test "$((WIDTH * 611 / HEIGHT))" -ge 435 -a "$((WIDTH * 611 / HEIGHT))" -le 447
    xdotool key Tab Down Return
    sleep 1
    xdotool key Return
    check "a word list converts at $dpi DPI" wait_for same_file "$words/animals.vyx" \
        "$expected/normal.vyx"
    xdotool windowactivate --sync "$form" key alt+F4 >/dev/null 2>&1 || true
    check "the window at $dpi DPI closes" wait_for gone
    app_pid=
done

echo "window under Wine: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
