#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Grabs the main window without a screen into screenshots/: vyxgen.png at scale 1 (the
# README's picture) or, with another scale factor, vyxgen@<scale>x.tmp.png (not committed).
#   scripts/screenshot.sh [scale] [build folder]
# The window is shown as it starts in a small sample folder of word lists.
set -euo pipefail
cd "$(dirname "$0")/.."
scale=${1:-1}
build=${2:-build}
tool="$PWD/$build/bin/vyxgen_screenshot"
[ -x "$tool" ] || cmake --build "$build" --target vyxgen_screenshot
mkdir -p screenshots
if [ "$scale" = 1 ]; then
    out="$PWD/screenshots/vyxgen.png"
else
    out="$PWD/screenshots/vyxgen@${scale}x.tmp.png"
fi

# A sample folder of our own, at a fixed path so that the picture does not change from run
# to run.
sample="${TMPDIR:-/tmp}/vyxgen-sample"
rm -rf "$sample"
trap 'rm -rf "$sample"' EXIT
words="$sample/Words"
mkdir -p "$words/Deutsch" "$words/English" "$words/Français" "$words/.cache"
printf 'Animals\r\ndog\tсобака\r\ncat\tкошка\r\n' >"$words/animals.txt"
printf 'Colours\r\nred\tкрасный\r\n' >"$words/colours.txt"
printf 'Verbs\r\ngo\tидти\r\n' >"$words/Verbs.TXT"
printf 'not a word list\n' >"$words/notes.md"

cd "$words"
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR="$scale" "$tool" "$out"
echo "$out"
