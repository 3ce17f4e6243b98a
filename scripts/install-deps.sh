#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, from Debian's packages, whatever the build and the tests need and the machine
# lacks. Safe to run again: it installs nothing when everything is there.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config python3
    libgtest-dev googletest
    qt6-base-dev libgl-dev fonts-dejavu-core
    libexpat1-dev clang libclang-rt-14-dev
    g++-mingw-w64-x86-64-posix
    xvfb xauth
    wine64 openbox xdotool x11-utils imagemagick locales
    debhelper dpkg-dev fakeroot lintian appstream desktop-file-utils man-db
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
