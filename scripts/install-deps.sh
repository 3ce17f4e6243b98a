#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, from Debian's packages, what the named sets need and the machine lacks:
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

# qt6-base-dev brings libgl-dev and a font along; both are named because the window needs them.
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
    xdg-utils libglib2.0-bin  # xdg-mime and gio, for scripts/check-text-default.sh
    bash-completion           # for scripts/check-completion.sh
)
tests=(
    "${window[@]}" xvfb xauth libgtest-dev
    clang libclang-rt-14-dev libexpat1-dev  # scripts/fuzz.sh
    python3                                 # the reading tests' corpus script
    bindfs                                  # a FUSE file system for the interruption tests
    "${windows[@]}" "${package[@]}"
)

[ $# -gt 0 ] || set -- all
wanted=()
for set in "$@"; do
    case $set in
    window) wanted+=("${window[@]}") ;;
    tests | all) wanted+=("${tests[@]}") ;;
    windows) wanted+=("${windows[@]}") ;;
    package) wanted+=("${package[@]}") ;;
    *)
        echo "install-deps.sh: unknown set \"$set\" (window, tests, windows, package, all)" >&2
        exit 2
        ;;
    esac
done

# One question to dpkg for all of them: the wanted packages it does not list as installed.
mapfile -t missing < <(
    comm -23 <(printf '%s\n' "${wanted[@]}" | sort -u) \
        <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${wanted[@]}" 2>/dev/null |
            awk '$1 == "ii" { print $2 }' | sort -u)
)
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
log=$(mktemp "${TMPDIR:-/tmp}/install-deps.XXXXXX.log")
# apt-get, quiet: its output goes to the log, shown when it fails. The variables go through
# env, after sudo, which would drop them. Another apt at work (a fresh system's automatic
# updates, say) is waited for rather than failed on.
apt_get() {
    "${sudo[@]}" env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get -q -y \
        -o Dpkg::Use-Pty=0 -o DPkg::Lock::Timeout=600 --no-install-recommends "$@" \
        >>"$log" 2>&1 || {
        tail -n 30 "$log" >&2
        echo "install-deps.sh: apt-get $1 failed; its whole log is $log" >&2
        exit 1
    }
}

echo "Missing ${missing[*]}: updating Debian's package lists..."
apt_get update
# What apt will install with everything the missing packages depend on, and the size of the
# archives it still has to fetch (lines "'URI' FILE SIZE HASH").
count=$(LC_ALL=C apt-get -s --no-install-recommends install "${missing[@]}" |
    grep -c '^Inst ' || true)
[ "$count" -eq 1 ] && packages="1 package" || packages="$count packages"
size=$(LC_ALL=C apt-get -qq --print-uris --no-install-recommends install "${missing[@]}" |
    awk '{ total += $3 }
         END { kb = int((total + 999) / 1000)
               if (kb < 1000) printf "%d kB", kb; else printf "%.0f MB", total / 1e6 }')
echo "Installing $packages: downloading $size..."
apt_get install --download-only "${missing[@]}"
echo "Installing $packages: unpacking and setting up..."
apt_get install "${missing[@]}"
rm -f "$log"
