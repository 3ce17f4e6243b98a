#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds for 64-bit Windows with mingw-w64 in build-mingw/: the window
# build-mingw/bin/vyxgen.exe, the converter build-mingw/bin/vyxconv.exe and the test programs
# (with GoogleTest built from Debian's sources). Each program is one static executable that
# needs no DLL beyond Windows' own. `ctest --test-dir build-mingw` runs the tests under Wine
# (scripts/wine.sh); scripts/test.sh does so in both code pages.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cmake -S . -B build-mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DVYX_BUILD_GUI=ON -DVYX_BUILD_TESTS=ON \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine.sh" >/dev/null
cmake --build build-mingw -j "$(nproc)"

# Nothing but Windows' own DLLs.
for exe in build-mingw/bin/*.exe; do
    extra=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' |
        grep -viE '^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|shlwapi|advapi32|ole32|oleaut32|uxtheme|msvcrt|ws2_32|bcrypt|ntdll|imm32|version|winmm|api-ms-win-[a-z0-9-]+)\.dll$' || true)
    if [ -n "$extra" ]; then
        echo "$exe needs DLLs that Windows does not have: $extra" >&2
        exit 1
    fi
done
echo "Windows build: build-mingw/bin/vyxgen.exe, build-mingw/bin/vyxconv.exe"
