#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints the tables of conversion/code_pages.cpp (bytes 80..FF of each single-byte code page)
# as the system's iconv decodes them. A byte iconv leaves undefined stands for the C1 control
# of the same value, as Windows decodes it. Run by hand when a table is added; the output is
# pasted into the source, which does not depend on iconv.
set -euo pipefail
table() {
    local iconvName=$1 constant=$2 comment=$3
    echo "// $comment"
    echo "constexpr CodePageTable $constant = {"
    for row in $(seq 128 8 255); do
        printf '    '
        for i in $(seq "$row" $((row + 7))); do
            hex=$(printf "\\x$(printf %02x "$i")" | iconv -f "$iconvName" -t UTF-16BE 2>/dev/null |
                od -An -tx1 | tr -d ' \n' || true)
            [ -n "$hex" ] || hex=$(printf '%04x' "$i")
            printf '0x%s,' "${hex^^}"
            [ "$i" -eq $((row + 7)) ] || printf ' '
        done
        printf '  // %02X\n' "$row"
    done
    echo "};"
    echo
}
table WINDOWS-1252 kWindows1252 "windows-1252, Western European; 81, 8D, 8F, 90 and 9D are unassigned."
table KOI8-R kKoi8R "KOI8-R, Russian."
table KOI8-U kKoi8U "KOI8-U, Ukrainian (RFC 2319)."
table CP866 kCp866 "cp866, the Russian DOS code page."
table ISO-8859-5 kIso8859_5 "ISO-8859-5, Latin/Cyrillic."
table MACCYRILLIC kMacCyrillic "Mac Cyrillic (x-mac-cyrillic), the classic Mac OS code page."
