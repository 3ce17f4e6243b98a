#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures the encoding guess (conversion/decode/encoding_guess.h) on generated word lists
# without a mark, beside uchardet, enca and chardet, and times it. Prints markdown tables: the
# share of lists each reads right, by encoding (bench/encoding-detection.md explains them).
#
#   bash bench/encoding-detection.sh [BUILD_DIR] [SEED]
#
# BUILD_DIR defaults to "build-bench" (configured as a Release build if it is not yet), SEED
# to 1; another seed gives another corpus of the same kind. It writes the corpus to
# bench/data/encoding-corpus-SEED and the detectors' answers, and the lists each got wrong, to
# bench/data/encoding-answers-SEED.
#
# It installs nothing. It needs iconv and python3 (no pip packages), and Debian's packages
# uchardet, enca and python3-chardet (for chardetect):
#     apt-get install uchardet enca python3-chardet
# The script only measures: it exits 0 whatever the figures.
set -euo pipefail
export LC_ALL=C.UTF-8

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
build=${1:-build-bench}
seed=${2:-1}

missing=()
for tool in iconv python3 uchardet enca chardetect; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "missing: ${missing[*]} (apt-get install uchardet enca python3-chardet)" >&2
    exit 1
fi

if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVYX_BUILD_GUI=OFF \
        -DVYX_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j2 --target vyxguess >/dev/null
guess=$build/bin/vyxguess
[[ $build = /* ]] || guess=$root/$guess

corpus=bench/data/encoding-corpus-$seed
answers=bench/data/encoding-answers-$seed
rm -rf "$corpus" "$answers"
mkdir -p "$answers"
python3 bench/encoding_corpus.py "$corpus" "$seed"
mapfile -t files < <(cut -f1 "$corpus/manifest.tsv")

"$guess" "${files[@]}" >"$answers/vyxguess.txt"
uchardet "${files[@]}" >"$answers/uchardet.txt"
enca -L ru -i "${files[@]}" >"$answers/enca.txt" 2>&1 || true
chardetect "${files[@]}" >"$answers/chardetect.txt" 2>&1 || true

echo "Corpus: seed $seed, ${#files[@]} lists."
echo
python3 bench/encoding_score.py "$corpus" "$answers"
echo
echo "Packages: $(dpkg-query -W -f='${Package} ${Version}, ' uchardet enca python3-chardet 2>/dev/null |
    sed 's/, $//')"
echo
# Time: the single-byte lists of the corpus; lists of 64 KiB and more (the corpus's
# windows-1251 lists one after the other, in windows-1251 and in KOI8-R), which are settled
# early; and 64 KiB of random upper-half bytes and spaces, which never is.
mapfile -t single < <(grep -v UTF-16 "$corpus/manifest.tsv" | cut -f1)
cat "$corpus"/WINDOWS-1251/*.txt >"$answers/long-1251.txt"
iconv -c -f WINDOWS-1251 -t KOI8-R "$answers/long-1251.txt" >"$answers/long-koi8r.txt"
python3 -c '
import random, sys
r = random.Random(1)
sys.stdout.buffer.write(bytes(r.choice(range(0x80, 0x100)) if r.random() < 0.85 else 0x20
                              for _ in range(65536)))' >"$answers/random-high.txt"
echo "Time, fastest of rounds over each set (one thread):"
echo
echo '```'
printf '%-30s' "corpus, single-byte lists:"
"$guess" --time "${single[@]}"
printf '%-30s' "windows-1251, long:"
"$guess" --time "$answers/long-1251.txt"
printf '%-30s' "KOI8-R, long:"
"$guess" --time "$answers/long-koi8r.txt"
printf '%-30s' "random upper-half bytes:"
"$guess" --time "$answers/random-high.txt"
echo '```'
