#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine in the project's own Wine prefix (build-mingw/wine,
# created on first use), headless and quiet: no Mono or Gecko prompts, no debug output.
# The cross-built tests run through it (CMake's emulator for the Windows build).
#   scripts/wine.sh PROGRAM.exe [ARGUMENT...]
# WINEPREFIX, if set, names another prefix. For a Russian system code page (1251) run it
# with LC_ALL=ru_RU.UTF-8 and LOCPATH naming where that locale was generated.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build-mingw/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win64
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    # Only one process may create the prefix.
    (
        flock 9
        [ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot --init >/dev/null 2>&1 || true
    ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"
