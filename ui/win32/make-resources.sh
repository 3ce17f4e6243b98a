#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the window's icon and logo files from the pictures in ui/images (ImageMagick):
# vyxgen.ico (16, 32, 48 and 256 pixels), vyxgen-16.ico, and logo.bmp (50 x 50, 256 colours).
# Their results are kept in the repository, so building needs no ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
images=../images
convert "$images/vyxgen-16.png" "$images/vyxgen-32.png" "$images/vyxgen-48.png" \
    "$images/vyxgen-256.png" vyxgen.ico
convert "$images/vyxgen-16.png" vyxgen-16.ico
convert "$images/logo.png" -background 'rgb(148,63,0)' -flatten -colors 256 -type Palette -compress None \
    BMP3:logo.bmp
