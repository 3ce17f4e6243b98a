#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Scores the encoding detectors' answers on the corpus of bench/encoding_corpus.py; prints
markdown tables. Run by bench/encoding-detection.sh.

    python3 bench/encoding_score.py CORPUS_DIR ANSWERS_DIR

ANSWERS_DIR holds each detector's output over all the corpus's files: vyxguess.txt,
uchardet.txt, enca.txt (enca -L ru -i) and chardetect.txt. A list counts as read right when
iconv, decoding it in the encoding the detector named, gives exactly the list's text. Where a
detector names nothing, or an encoding that does not decode the list, or (vyxgen) is not
confident, the list is read as the program reads it then: in the ANSI code page, here
windows-1251. So a KOI8-U list named KOI8-R is right when it holds none of the letters where
the two differ, and a weak guess is right for a windows-1251 list only (or a list that reads
the same in windows-1251).
"""

import collections
import os
import re
import subprocess
import sys

ANSI = "WINDOWS-1251"
DETECTORS = [
    ("vyxgen", "vyxguess.txt"),
    ("uchardet", "uchardet.txt"),
    ("enca -L ru", "enca.txt"),
    ("chardetect", "chardetect.txt"),
]
VYX_NAMES = {"mac-cyrillic": "MACCYRILLIC"}
ENCODINGS = ["WINDOWS-1251", "KOI8-R", "KOI8-U", "CP866", "ISO-8859-5", "MACCYRILLIC",
             "WINDOWS-1252", "UTF-16LE", "UTF-16BE"]


def answers(path, detector):
    """File -> (the encoding named, as an iconv name, or None; the answer as given)."""
    result = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if detector == "vyxgen":
                file, verdict = line.split("\t")[:2]
                name = None if verdict.startswith("weak") else VYX_NAMES.get(verdict, verdict)
            elif detector == "chardetect":
                match = re.match(r"(.*): (\S+) with confidence", line)
                if not match:
                    file, name = line.rsplit(": ", 1)[0], None
                else:
                    file, name = match.group(1), match.group(2)
            else:
                file, name = line.rsplit(": ", 1)
            given = verdict if detector == "vyxgen" else name
            if name in ("???", "unknown", "None", "no"):
                name = None
            result[file] = (name, given)
    return result


tables = {}
decoded = {}


def single_byte_table(name):
    """The characters iconv decodes each byte to in `name` ("" where it refuses the byte), or
    None when `name` is not a single-byte encoding iconv knows. One iconv call: every byte on
    a line of its own, unassigned ones dropped (-c)."""
    if name not in tables:
        table = None
        if not name.upper().startswith(("UTF", "UCS")):
            bytes_in = b"".join(bytes([b]) + b"\n" for b in range(256) if b != 0x0A)
            run = subprocess.run(["iconv", "-c", "-f", name, "-t", "UTF-8"], input=bytes_in,
                                 capture_output=True)
            lines = run.stdout.decode("utf-8", errors="replace").split("\n")[:-1]
            if len(lines) == 255 and all(len(line) <= 1 for line in lines):
                table = lines[:0x0A] + ["\n"] + lines[0x0A:]
        tables[name] = table
    return tables[name]


def reads_right(file, name, expected):
    """Whether the list decoded as `name` gives `expected`; None when iconv cannot decode it
    so (taken as no answer)."""
    key = (file, name)
    if key not in decoded:
        table = single_byte_table(name)
        if table is not None:
            with open(file, "rb") as f:
                chars = [table[b] for b in f.read()]
            decoded[key] = None if "" in chars else "".join(chars)
        else:
            run = subprocess.run(["iconv", "-f", name, "-t", "UTF-8", file], capture_output=True)
            decoded[key] = run.stdout.decode("utf-8") if run.returncode == 0 else None
    text = decoded[key]
    return None if text is None else text == expected


def main():
    corpus, answers_dir = sys.argv[1], sys.argv[2]
    lists = []
    with open(os.path.join(corpus, "manifest.tsv"), encoding="utf-8") as f:
        for line in f:
            file, encoding, kind, lines = line.rstrip("\n").split("\t")
            with open(file[:-4] + ".expected", encoding="utf-8", newline="") as e:
                lists.append((file, encoding, kind, int(lines), e.read()))
    right = collections.defaultdict(collections.Counter)
    total = collections.Counter()
    named = collections.Counter()  # vyxgen: (true encoding, named or weak)
    wrong = collections.defaultdict(list)
    for detector, answer_file in DETECTORS:
        given = answers(os.path.join(answers_dir, answer_file), detector)
        for file, encoding, kind, lines, expected in lists:
            name, said = given.get(file, (None, None))
            ok = reads_right(file, name, expected) if name else None
            if ok is None:
                ok = bool(reads_right(file, ANSI, expected))
            groups = [encoding, "all"]
            if lines <= 5:
                groups.append("3 to 5 lines")
            for group in groups:
                right[detector][group] += ok
                if detector == "vyxgen":
                    total[group] += 1
            if not ok:
                wrong[detector].append(f"{file} ({kind}, {lines} lines): {name or 'none'}")
            if detector == "vyxgen":
                named[(encoding, said.split()[0])] += 1

    print("| Lists | Count | " + " | ".join(d for d, _ in DETECTORS) + " |")
    print("|---|---:|" + "---:|" * len(DETECTORS))
    for group in ENCODINGS + ["3 to 5 lines", "all"]:
        cells = []
        for detector, _ in DETECTORS:
            n = right[detector][group]
            cells.append(f"{100.0 * n / total[group]:.1f}% ({total[group] - n})")
        label = f"**{group}**" if group == "all" else group
        print(f"| {label} | {total[group]} | " + " | ".join(cells) + " |")
    print()
    print("Read right, with the number read wrong in brackets.")
    print()
    print("vyxgen's answers (weak: not confident, read in the ANSI code page):")
    print()
    print("| List in | Answers |")
    print("|---|---|")
    for encoding in ENCODINGS:
        parts = [f"{name} {n}" for (e, name), n in sorted(named.items()) if e == encoding]
        print(f"| {encoding} | " + ", ".join(parts) + " |")
    for detector, _ in DETECTORS:
        with open(os.path.join(answers_dir, f"wrong-{detector.split()[0]}.txt"), "w",
                  encoding="utf-8") as f:
            f.write("\n".join(wrong[detector]) + "\n")


if __name__ == "__main__":
    main()
