#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Grabs the preview window without a screen into screenshots/: preview.png at scale 1 (the
# README's picture) or, with another scale factor, preview@<scale>x.tmp.png (not committed).
#   scripts/screenshot-preview.sh [scale] [build folder]
# The window shows a sample word list in KOI8-R, as Windows' old Russian programs wrote them.
set -euo pipefail
cd "$(dirname "$0")/.."
scale=${1:-1}
build=${2:-build}
tool="$PWD/$build/bin/vyxgen_preview_screenshot"
[ -x "$tool" ] || cmake --build "$build" --target vyxgen_preview_screenshot
mkdir -p screenshots
if [ "$scale" = 1 ]; then
    out="$PWD/screenshots/preview.png"
else
    out="$PWD/screenshots/preview@${scale}x.tmp.png"
fi

# A sample of our own, at a fixed path so that the picture does not change from run to run.
sample="${TMPDIR:-/tmp}/vyxgen-preview-sample"
rm -rf "$sample"
trap 'rm -rf "$sample"' EXIT
mkdir -p "$sample"
printf 'Животные\r\nсобака\tdog\r\nкошка\tcat\r\nлошадь\thorse\r\nкорова\tcow\r\n'\
'медведь\tbear\r\nволк\twolf\r\nлиса\tfox\r\nзаяц\thare\r\nмышь\tmouse\r\nптица\tbird\r\n' |
    iconv -f UTF-8 -t KOI8-R >"$sample/animals.txt"

QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR="$scale" "$tool" "$sample/animals.txt" "$out"
echo "$out"
