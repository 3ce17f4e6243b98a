#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds what Windows users download, into dist/:
#   vyxgen-VERSION-setup.exe         the installer (NSIS, packaging/windows/vyxgen.nsi)
#   vyxgen-VERSION-windows-x64.zip   the two programs, and doc\LICENSE.txt and doc\README.txt,
#                                    to unpack (in a folder of their own, so that the window
#                                    started there does not list them as word lists)
#   SHA256SUMS                       the two files' SHA-256 sums
# The programs are cross-built without the tests in build-windows-release/ (Release,
# stripped); VERSION is the CMake project's. The text files get CR LF line ends, and
# README.txt a byte-order mark, for Notepad.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-windows-release
dist=$root/dist

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DVYX_BUILD_GUI=ON -DVYX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target vyxgen vyxconv
bash scripts/check-windows-dlls.sh "$build/bin/vyxgen.exe" "$build/bin/vyxconv.exe"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in $build/CMakeCache.txt" >&2; exit 1; }
copyright=$(grep -m 1 '^Copyright ' LICENSE)

# The files as they are shipped, dated by the last commit so that the zip comes out the same
# from the same sources.
stage=$build/stage
rm -rf "$stage"
mkdir -p "$stage" "$dist"
for exe in vyxgen vyxconv; do
    x86_64-w64-mingw32-strip -o "$stage/$exe.exe" "$build/bin/$exe.exe"
done
crlf() { sed 's/\r$//; s/$/\r/'; }
crlf <LICENSE >"$stage/LICENSE.txt"
{
    printf '\xEF\xBB\xBF'
    sed "s/@VERSION@/$version/g" packaging/windows/README.txt | crlf
} >"$stage/README.txt"
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)
touch -d "@$stamp" "$stage"/*

setup=vyxgen-$version-setup.exe
archive=vyxgen-$version-windows-x64.zip
rm -f "$dist/$setup" "$dist/$archive" "$dist/SHA256SUMS"

makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" \
    -DOUTFILE="$dist/$setup" -DCOPYRIGHT="$copyright" packaging/windows/vyxgen.nsi

zipped=$build/zip
rm -rf "$zipped"
mkdir -p "$zipped/doc"
cp -p "$stage/vyxgen.exe" "$stage/vyxconv.exe" "$zipped/"
cp -p "$stage/LICENSE.txt" "$stage/README.txt" "$zipped/doc/"
touch -d "@$stamp" "$zipped/doc"
(cd "$zipped" && TZ=UTC zip -q -X -D "$dist/$archive" vyxgen.exe vyxconv.exe doc/README.txt doc/LICENSE.txt)

(cd "$dist" && sha256sum "$setup" "$archive" >SHA256SUMS)
echo "Windows packages: dist/$setup, dist/$archive, dist/SHA256SUMS"
