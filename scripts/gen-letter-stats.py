#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the letter tables of conversion/decode/letter_statistics.cpp: for Russian, Ukrainian
and the Western languages, the cost (-ln P, in eighths of a nat) of each letter following each
letter within a word, word start and end included as a letter of their own.

Run by hand when the tables are to change; the output is pasted into the source, which does
not depend on this script or on the dictionaries. Needs python3 and the hunspell dictionaries
of Debian's packages hunspell-ru, hunspell-uk, hunspell-en-us, hunspell-de-de and hunspell-fr
(/usr/share/hunspell/*.dic, all UTF-8 in Debian 12):

    apt-get install hunspell-ru hunspell-uk hunspell-en-us hunspell-de-de hunspell-fr
    python3 scripts/gen-letter-stats.py

Every dictionary entry (a lemma: the word lists the program reads are mostly lemmas too) counts
once; its flags after "/" are dropped. Russian and Ukrainian have a table each, over the same
Cyrillic letters; the Western table is English, German and French, each weighing the same.
"""

import math
import sys

DICTIONARIES = "/usr/share/hunspell/"

# Symbol 0 is the word's edge (start and end); letters follow in this order. The C++ side maps
# characters to these indexes from the same strings.
CYRILLIC = "абвгдеёжзийклмнопрстуфхцчшщъыьэюяіїєґ"
# The Western alphabet: a-z, the accented letters of German, French, Spanish and Portuguese,
# and a last symbol for every other Latin letter of windows-1252.
WESTERN = "abcdefghijklmnopqrstuvwxyzàâäæçèéêëîïôœùûüÿßáíóúñãõ"
WESTERN_OTHER = "åìòøýþðšžƒ"  # counted as the last symbol

# Costs are -ln P in eighths of a nat, in one byte. A step never seen gets the chance of its
# letter overall, shared out as PSEUDO_COUNT steps (out of a million) added to each row: so
# after a rare letter, whose own steps say little, the next letter weighs as often as it comes
# at all, and a step into a rare letter stays dear.
UNIT = 8
PSEUDO_COUNT = 20.0


def words(name):
    with open(DICTIONARIES + name, encoding="utf-8") as f:
        next(f)  # the entry count
        for line in f:
            entry = line.split("/", 1)[0].split("\t", 1)[0].split(" ", 1)[0].strip()
            if entry:
                yield entry.lower()


def count(name, alphabet, other=""):
    """Bigram counts of one dictionary over `alphabet` (index 0 = edge). A word is split at
    every character that is not a letter of the alphabet; a piece holding a letter that is
    neither there nor in `other` is dropped."""
    size = len(alphabet) + 1 + (1 if other else 0)
    index = {c: i + 1 for i, c in enumerate(alphabet)}
    for c in other:
        index[c] = size - 1
    counts = [[0.0] * size for _ in range(size)]
    for word in words(name):
        piece = []
        for c in word + " ":
            if c in index:
                piece.append(index[c])
                continue
            if piece and (c.isspace() or not c.isalpha() or c.isascii()):
                previous = 0
                for symbol in piece + [0]:
                    counts[previous][symbol] += 1
                    previous = symbol
            piece = []
            if c.isalpha() and not c.isascii() and c not in index:
                # A foreign letter spoils the rest of the entry.
                break
    return counts


def scaled(counts, weight):
    total = sum(map(sum, counts))
    return [[c * weight / total for c in row] for row in counts]


def added(a, b):
    return [[x + y for x, y in zip(ra, rb)] for ra, rb in zip(a, b)]


def costs(counts):
    """Each row as -ln P(next | this) in eighths of a nat, from counts rescaled to a million
    steps, each row mixed with how often each symbol is the next one at all."""
    total = sum(map(sum, counts))
    scaled_rows = [[c * 1e6 / total for c in row] for row in counts]
    size = len(counts)
    column = [sum(row[b] for row in scaled_rows) + 0.5 for b in range(size)]
    overall = [c / sum(column) for c in column]
    table = []
    for row in scaled_rows:
        row_total = sum(row) + PSEUDO_COUNT
        table.append([min(255, round(-math.log((c + PSEUDO_COUNT * p) / row_total) * UNIT))
                      for c, p in zip(row, overall)])
    return table


def emit(name, comment, alphabet, table):
    print(f"// {comment}")
    print("// clang-format off")
    print(f"const std::uint8_t {name}[{len(table)}][{len(table)}] = {{")
    labels = ["edge"] + list(alphabet) + (["other"] if len(table) > len(alphabet) + 1 else [])
    for label, row in zip(labels, table):
        print(f"    // {label}")
        cells = [f"{c:3d}" for c in row]
        lines = [", ".join(cells[i:i + 16]) for i in range(0, len(cells), 16)]
        print("    {" + ",\n     ".join(lines) + "},")
    print("};")
    print("// clang-format on")
    print()


def main():
    russian = costs(count("ru_RU.dic", CYRILLIC))
    ukrainian = costs(count("uk_UA.dic", CYRILLIC))
    western = None
    for name in ("en_US.dic", "de_DE.dic", "fr.dic"):
        part = scaled(count(name, WESTERN, WESTERN_OTHER), 1.0)
        western = part if western is None else added(western, part)
    western = costs(western)
    print(f'const char16_t kCyrillicAlphabet[] = u"{CYRILLIC}";')
    print(f"// After these, one symbol stands for every other Latin letter.")
    print(f'const char16_t kWesternAlphabet[] = u"{WESTERN}";')
    print()
    emit("kRussianCosts", "Russian: hunspell-ru.", CYRILLIC, russian)
    emit("kUkrainianCosts", "Ukrainian: hunspell-uk.", CYRILLIC, ukrainian)
    emit("kWesternCosts", "English, German, French: hunspell-en-us, -de-de, -fr.", WESTERN, western)


if __name__ == "__main__":
    sys.exit(main())
