#!/bin/sh
# SPDX-License-Identifier: MIT
# Renders the icon and the logo from vyxgen.svg (needs ImageMagick). The PNGs are committed;
# run this again after changing the drawing.
set -eu
cd "$(dirname "$0")"
convert=/usr/bin/convert
[ -x "$convert" ] || convert=convert
# Drawn 4 times larger and scaled down, for smooth edges.
for size in 16 32 48 256; do
    "$convert" -background none -density $((96 * size * 4 / 64)) vyxgen.svg \
        -resize "${size}x${size}" -strip "PNG32:vyxgen-$size.png"
done
# The logo is an opaque 50 x 50 picture on the banner's colour, in 256 colours.
"$convert" -background '#943f00' -density $((96 * 50 * 4 / 64)) vyxgen.svg \
    -resize 50x50 -flatten -colors 256 -strip PNG8:logo.png
