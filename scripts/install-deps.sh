#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, from Debian's packages, what the named jobs need and the machine lacks:
#   scripts/install-deps.sh [window | tests | windows | package | all]...
#     window   build and start the window (scripts/run.sh); a virtual display (xvfb-run) only
#              when there is no display
#     tests    everything scripts/test.sh runs: the window, GoogleTest, clang for the fuzzing
#              run, and the windows and package sets below
#     windows  the Windows cross-build, Wine and what drives the window under it, the Windows
#              packaging tools
#     package  the Debian package and its checks (scripts/package.sh)
#     all      every set (the default)
# Safe to run again: when everything is there it installs nothing and asks apt nothing.
# Otherwise it says in one line per stage what it does (package lists, download, install),
# with the number of packages and megabytes; apt's own output goes to a log shown on failure.
set -euo pipefail

# qt6-base-dev brings the OpenGL headers and a font along; they are named for what they are.
window=(cmake ninja-build g++ qt6-base-dev libgl-dev fonts-dejavu-core)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    window+=(xvfb xauth)  # scripts/run.sh starts the window under xvfb-run
elif [ -z "${DISPLAY:-}" ]; then
    window+=(qt6-wayland)  # Wayland without X: Qt's Wayland platform plugin
fi
windows=(
    cmake ninja-build g++ g++-mingw-w64-x86-64-posix googletest  # GoogleTest's sources
    wine64 xvfb openbox xdotool x11-utils imagemagick locales     # the window under Wine
    nsis zip
)
package=(
    build-essential debhelper dpkg-dev fakeroot cmake ninja-build qt6-base-dev libgl-dev
    lintian appstream desktop-file-utils man-db
)
tests=(
    "${window[@]}" xvfb xauth libgtest-dev pkg-config
    clang libclang-rt-14-dev libexpat1-dev  # scripts/fuzz.sh
    "${windows[@]}" "${package[@]}"
)

[ $# -gt 0 ] || set -- all
wanted=()
for job in "$@"; do
    case $job in
    window) wanted+=("${window[@]}") ;;
    tests | all) wanted+=("${tests[@]}") ;;
    windows) wanted+=("${windows[@]}") ;;
    package) wanted+=("${package[@]}") ;;
    *)
        echo "install-deps.sh: unknown set \"$job\" (window, tests, windows, package, all)" >&2
        exit 2
        ;;
    esac
done

missing=()
for package in $(printf '%s\n' "${wanted[@]}" | sort -u); do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
log=$(mktemp "${TMPDIR:-/tmp}/install-deps.XXXXXX.log")
apt() {
    LC_ALL=C DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -q -y \
        -o Dpkg::Use-Pty=0 --no-install-recommends "$@" >>"$log" 2>&1 || {
        tail -n 30 "$log" >&2
        echo "install-deps.sh: apt-get $1 failed; its whole log is $log" >&2
        exit 1
    }
}

echo "Missing ${missing[*]}: updating Debian's package lists..."
apt update
# What apt will install with everything the missing packages depend on, and the size of the
# archives it still has to fetch (lines "'URI' FILE SIZE HASH").
count=$(LC_ALL=C apt-get -s --no-install-recommends install "${missing[@]}" | grep -c '^Inst ' || true)
bytes=$(LC_ALL=C apt-get -qq --print-uris --no-install-recommends install "${missing[@]}" |
    awk '{ total += $3 } END { printf "%d", total }')
echo "Downloading $count packages, $(((bytes + 500000) / 1000000)) MB..."
apt install --download-only "${missing[@]}"
echo "Unpacking and setting up $count packages..."
apt install "${missing[@]}"
rm -f "$log"
