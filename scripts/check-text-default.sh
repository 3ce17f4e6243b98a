#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that installing vyxgen leaves the program for text/plain (.txt files) as it was, the
# way the desktop finds it: `xdg-mime query default` (what xdg-open uses outside GNOME and
# KDE) and `gio mime` (GNOME's and Xfce's file managers, xdg-open under GNOME). Given the
# installed tree (a package unpacked with dpkg-deb -x, or a CMake install with DESTDIR), it
# builds private XDG directories (no user choice, no distribution defaults, like a brand-new
# Debian 12), adds an editor's desktop entry whose id sorts after vyxgen's, runs
# update-desktop-database as the package's trigger does, and compares the default with and
# without vyxgen's files. It then makes vyxgen the default the way the README tells, to show
# that the entry can be chosen.
#   scripts/check-text-default.sh ROOT
# What it does not cover: a desktop's own default lists (GNOME's, KDE's InitialPreference),
# which name an editor and so win over any package; and a real "Open with" dialog.
set -euo pipefail
root=${1:?usage: check-text-default.sh ROOT}
id=io.github.vyxgen.vyxgen.desktop
[ -f "$root/usr/share/applications/$id" ] || { echo "check-text-default.sh: no $id in $root" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
# GLib and xdg-mime skip an entry whose program is not on the PATH; these stand in for them.
for program in vyxgen editor; do
    printf '#!/bin/sh\nexit 0\n' >"$work/bin/$program"
    chmod +x "$work/bin/$program"
done
editor_entry='[Desktop Entry]
Type=Application
Name=Editor
Exec=editor %F
MimeType=text/plain;text/x-csrc;
'

# Prints "xdg-mime=ID gio=ID" (ID empty when there is none) for text/plain in a new system
# with the given entries.
#   default_for WITH_EDITOR WITH_VYXGEN CHOSEN
default_for() {
    local system=$work/system
    rm -rf "$system"
    mkdir -p "$system/home" "$system/config" "$system/share/applications" "$system/etc"
    [ "$1" = 0 ] || printf '%s' "$editor_entry" >"$system/share/applications/vim.desktop"
    [ "$2" = 0 ] || cp "$root/usr/share/applications/"*.desktop "$system/share/applications/"
    update-desktop-database "$system/share/applications"
    local run=(env -i PATH="$work/bin:/usr/bin:/bin" HOME="$system/home" LC_ALL=C.UTF-8
        XDG_CONFIG_HOME="$system/config" XDG_CONFIG_DIRS="$system/etc"
        XDG_DATA_HOME="$system/home/share" XDG_DATA_DIRS="$system/share")
    [ "$3" = 0 ] || "${run[@]}" xdg-mime default "$id" text/plain
    local by_xdg by_gio
    by_xdg=$("${run[@]}" xdg-mime query default text/plain 2>/dev/null || true)
    by_gio=$("${run[@]}" gio mime text/plain 2>/dev/null |
        sed -n '1s/^Default application for .*: //p')
    echo "xdg-mime=$by_xdg gio=$by_gio"
}

status=0
# WITH-EDITOR  CHOSEN-BY-USER  DEFAULT-WITHOUT-VYXGEN  DEFAULT-WITH-VYXGEN  (- for none)
while read -r editor chosen before after; do
    label="$([ "$editor" = 1 ] && echo "an editor" || echo "no editor")$([ "$chosen" = 0 ] ||
        echo ", vyxgen made the default")"
    [ "$before" = - ] && before=""
    [ "$after" = - ] && after=""
    found_before=$(default_for "$editor" 0 0)
    found_after=$(default_for "$editor" 1 "$chosen")
    if [ "$found_before" = "xdg-mime=$before gio=$before" ] &&
        [ "$found_after" = "xdg-mime=$after gio=$after" ]; then
        echo "ok: $label: text/plain opens with ${after:-nothing}"
    else
        echo "FAILED: $label: without vyxgen \"$found_before\", with it \"$found_after\"," \
            "expected ${before:-nothing}, then ${after:-nothing}" >&2
        status=1
    fi
done <<EOF
1 0 vim.desktop vim.desktop
0 0 - -
1 1 vim.desktop $id
EOF
exit $status
