#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from debian/ and checks it: lintian (--pedantic, no error and no
# warning allowed), the desktop entry (and that it leaves .txt files to their program), the
# AppStream metadata, the manual pages and the bash completion as installed. The packages
# land in dist/, with the build's log in dist/build.log and lintian's report in
# dist/lintian.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package

version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Build from a copy of the files git knows about (committed or not, but not ignored), so that
# build folders and other local files never reach the source package. Outside a git checkout,
# everything but the build folders and dist/ is copied.
source_dir="$work/vyxgen-$version"
mkdir -p "$source_dir"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar --null -T - -cf - | tar -C "$source_dir" -xf -
else
    tar --exclude=./.git --exclude='./build*' --exclude=./dist --exclude=./out -cf - . | tar -C "$source_dir" -xf -
fi

echo "Building vyxgen $version for $arch..."
(cd "$source_dir" && DEB_BUILD_OPTIONS="parallel=$(nproc)" \
    dpkg-buildpackage --build=full -us -uc >"$work/build.log" 2>&1) || {
    tail -n 60 "$work/build.log"
    echo "package.sh: the package build failed (log above)" >&2
    exit 1
}

# The binary packages, and the source package with the .changes file that lists them all.
mkdir -p dist
rm -f dist/vyxgen_* dist/vyxgen-dbgsym_*
cp "$work"/vyxgen_"$version"* "$work/vyxgen-dbgsym_${version}_${arch}.deb" dist/
cp "$work/build.log" dist/build.log
ls -l dist/*.deb

status=0

# Lintian over the source and both binary packages. Information and pedantic tags are shown
# too; only errors and warnings fail.
lintian --pedantic --display-info --tag-display-limit 0 \
    "dist/vyxgen_${version}_${arch}.changes" | tee dist/lintian.txt
if grep -E '^[EW]: ' dist/lintian.txt >/dev/null; then
    echo "package.sh: lintian reports errors or warnings" >&2
    status=1
fi

# The installed files, as a user's system gets them.
root="$work/root"
dpkg-deb -x "dist/vyxgen_${version}_${arch}.deb" "$root"
id=io.github.vyxgen.vyxgen
appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || status=1
desktop-file-validate "$root/usr/share/applications/$id.desktop" || status=1
bash scripts/check-text-default.sh "$root" || status=1  # .txt files keep their program
bash scripts/check-completion.sh "$root" || status=1
for page in "$root"/usr/share/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        printf '%s: %s\n' "${page##*/}" "$warnings" >&2
        status=1
    fi
done
for file in usr/bin/vyxgen usr/bin/vyxconv usr/share/bash-completion/completions/vyxconv \
    usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/icons/hicolor/48x48/apps/$id.png; do
    [ -e "$root/$file" ] || { echo "package.sh: the package lacks /$file" >&2; status=1; }
done
"$root/usr/bin/vyxconv" --version >/dev/null || status=1

[ $status -eq 0 ] && echo "package: dist/vyxgen_${version}_${arch}.deb built and checked"
exit $status
