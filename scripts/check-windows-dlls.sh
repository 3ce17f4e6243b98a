#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that each Windows program named needs no DLL beyond Windows' own, so that it runs
# wherever it is copied.
#   scripts/check-windows-dlls.sh PROGRAM.exe...
set -euo pipefail
for exe in "$@"; do
    extra=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' |
        grep -viE '^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|shlwapi|advapi32|ole32|oleaut32|uxtheme|msvcrt|ws2_32|bcrypt|ntdll|imm32|version|winmm|api-ms-win-[a-z0-9-]+)\.dll$' || true)
    if [ -n "$extra" ]; then
        echo "$exe needs DLLs that Windows does not have: $extra" >&2
        exit 1
    fi
done
