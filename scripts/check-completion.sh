#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks vyxconv's bash completion as installed (ROOT is the unpacked package or a DESTDIR):
# each line of the table below is a command line being typed and what Tab must offer, the
# offers sorted and joined by blanks.
#   scripts/check-completion.sh ROOT
set -euo pipefail
root=${1:?usage: check-completion.sh ROOT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/a.txt" "$work/b.csv" "$work/c.vyx"
# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion
# shellcheck disable=SC1091
source "$root/usr/share/bash-completion/completions/vyxconv"
cd "$work"

offers() {  # offers WORD...: what Tab offers after them, the last being the one typed
    COMP_WORDS=(vyxconv "$@")
    COMP_CWORD=$#
    COMP_LINE="vyxconv $*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _vyxconv vyxconv "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

options='--columns= --encoding= --first-line= --format= --help --html --name= --no-html --preview --preview= --reverse --row-separator= --separator= --verbose --version -e -h -r -v'
status=0
# TYPED (| between words)       OFFERED
while IFS=$'\t' read -r typed expected; do
    IFS='|' read -r -a words <<<"$typed"
    [[ $typed != *'|' ]] || words+=("")  # read drops an empty last word
    got=$(offers "${words[@]}")
    if [ "$got" = "$expected" ]; then
        echo "ok: vyxconv ${typed//|/ }<Tab>"
    else
        echo "FAILED: vyxconv ${typed//|/ }<Tab> offers \"$got\", not \"$expected\"" >&2
        status=1
    fi
done <<TABLE
-re|k	koi8-r koi8-u
-e|dos	dos866
-e|utf-3	utf-32be utf-32le
--encoding|mac	mac-cyrillic maccyrillic
-r|	a.txt b.csv
-	- $options
a.txt|-	$options
-e|koi8-r|-	- $options
--|-	
--separator|	comma semicolon tab
--row-separator|	newline semicolon
--first-line|h	header
--columns|	
--separator| - |-	- $options
--columns|2,3|-	- $options
TABLE
exit $status
