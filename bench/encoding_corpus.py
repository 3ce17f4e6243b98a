#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the word lists bench/encoding-detection.sh measures encoding detection on.

    python3 bench/encoding_corpus.py OUT_DIR [SEED]

Each list is a name line and 2 to 59 lines of "word TAB translation" drawn from
bench/encoding_words.py: English-Russian by topic (some with typographic quotes and dashes,
some with names and numbers), German-, French- and Russian-Russian, Ukrainian-English, English
lists whose only Cyrillic is their name, and for windows-1252 English-German and
English-French. Lists vary in length (short ones more often), letter case (capitalised or all
capitals now and then), side order and line ends. Every list is encoded with iconv into one
encoding; a character that encoding lacks is first replaced as a user of it would write it
(ä as ae, « as ", — as -). Writes OUT_DIR/ENCODING/NNNN.txt, beside it NNNN.expected (the text
in UTF-8, as the list should read), and OUT_DIR/manifest.tsv: file, encoding, kind, lines.
The same seed gives the same lists.
"""

import os
import random
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import encoding_words as words  # noqa: E402

# iconv's name, and how many lists.
CYRILLIC = ["WINDOWS-1251", "KOI8-R", "KOI8-U", "CP866", "ISO-8859-5", "MACCYRILLIC"]
COUNTS = {name: 400 for name in CYRILLIC}
COUNTS.update({"WINDOWS-1252": 300, "UTF-16LE": 250, "UTF-16BE": 250})
UKRAINIAN_ENCODINGS = {"WINDOWS-1251", "KOI8-U", "MACCYRILLIC", "UTF-16LE", "UTF-16BE"}

# What a user of an encoding without these characters writes instead.
REPLACEMENTS = {
    "«": '"', "»": '"', "“": '"', "”": '"', "„": '"', "‘": "'", "’": "'", "–": "-", "—": "-",
    "…": "...", "№": "No.", "ä": "ae", "ö": "oe", "ü": "ue", "Ä": "Ae", "Ö": "Oe", "Ü": "Ue",
    "ß": "ss", "é": "e", "è": "e", "ê": "e", "ë": "e", "É": "E", "à": "a", "â": "a", "ç": "c",
    "Ç": "C", "î": "i", "ï": "i", "ô": "o", "œ": "oe", "ù": "u", "û": "u", "ÿ": "y",
}


def pairs(text):
    return [tuple(line.split("\t")) for line in text.strip().split("\n")]


RUSSIAN_KINDS = {
    "en-ru": [p for topic in words.EN_RU.values() for p in pairs(topic)],
    "en-ru-typographic": pairs(words.EN_RU_TYPOGRAPHIC),
    "de-ru": pairs(words.DE_RU),
    "fr-ru": pairs(words.FR_RU),
    "ru-ru": pairs(words.RU_RU),
    "en-en": pairs(words.EN_EN),
    "uk-en": pairs(words.UK_EN),
}
WESTERN_KINDS = {"en-de": pairs(words.EN_DE), "en-fr": pairs(words.EN_FR)}


def encodable(encoding):
    """The characters of the upper half an iconv single-byte encoding has."""
    result = set()
    for byte in range(0x80, 0x100):
        run = subprocess.run(["iconv", "-f", encoding, "-t", "UTF-8"], input=bytes([byte]),
                             capture_output=True)
        if run.returncode == 0:
            result.update(run.stdout.decode("utf-8"))
    return result


def adapted(text, has):
    out = []
    for c in text:
        if ord(c) < 0x80 or has is None or c in has:
            out.append(c)
        else:
            replacement = REPLACEMENTS.get(c)
            if replacement is None and c.lower() in REPLACEMENTS:
                replacement = REPLACEMENTS[c.lower()].upper()
            if replacement is None:
                raise ValueError(f"no replacement for {c!r}")
            out.append(replacement)
    return "".join(out)


def choose_kind(rng, encoding):
    if encoding == "WINDOWS-1252":
        return rng.choice(["en-de", "en-de", "en-fr"])
    kinds = ["en-ru"] * 10 + ["en-ru-typographic"] * 2 + ["de-ru"] * 2 + ["fr-ru", "ru-ru"]
    kinds += ["en-en"]
    if encoding in UKRAINIAN_ENCODINGS:
        kinds += ["uk-en"] * 2
    if encoding.startswith("UTF-16"):
        kinds += ["en-de", "en-fr"]
    return rng.choice(kinds)


def make_list(rng, kind):
    lines = rng.choice([3, 3, 3, 4, 4, 5, 6, 7, 8, 10, 12, 15, 20, 25, 30, 40, 50, 60])
    source = RUSSIAN_KINDS.get(kind) or WESTERN_KINDS[kind]
    if kind == "en-ru" and rng.random() < 0.3:
        # One topic, as most lists are.
        topic = rng.choice(list(words.EN_RU.values()))
        source = pairs(topic)
    if kind == "en-ru-typographic":
        # The typographic lines mixed among ordinary ones.
        source = source + rng.sample(RUSSIAN_KINDS["en-ru"], 20)
    chosen = [rng.choice(source) for _ in range(lines - 1)]
    if kind in ("en-ru", "de-ru", "fr-ru") and rng.random() < 0.15:
        # Two translations for some words.
        other = RUSSIAN_KINDS[kind]
        chosen = [(w, t + rng.choice([", ", "; "]) + rng.choice(other)[1])
                  if rng.random() < 0.3 else (w, t) for w, t in chosen]
    style = rng.random()
    if style < 0.10:
        chosen = [(w, t[:1].upper() + t[1:]) for w, t in chosen]
    elif style < 0.14:
        chosen = [(w, t.upper()) for w, t in chosen]
    elif style < 0.18:
        chosen = [(w.upper(), t.upper()) for w, t in chosen]
    if kind != "uk-en" and kind != "ru-ru" and rng.random() < 0.2:
        chosen = [(t, w) for w, t in chosen]
    if kind in ("en-de", "en-fr"):
        name = rng.choice(words.NAMES_EN + words.NAMES_DE)
    elif kind == "en-en":
        name = rng.choice(words.NAMES_RU)
    elif kind == "uk-en":
        name = rng.choice(words.NAMES_UK + words.NAMES_EN)
    else:
        name = rng.choice(words.NAMES_RU + words.NAMES_EN)
    if style >= 0.14 and style < 0.18:
        name = name.upper()
    end = "\r\n" if rng.random() < 0.7 else "\n"
    text = end.join([name] + [w + "\t" + t for w, t in chosen])
    if rng.random() < 0.8:
        text += end
    return text, lines


def main():
    out = sys.argv[1]
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    manifest = []
    for encoding, count in COUNTS.items():
        has = None if encoding.startswith("UTF-16") else encodable(encoding)
        folder = os.path.join(out, encoding)
        os.makedirs(folder, exist_ok=True)
        for i in range(count):
            kind = choose_kind(rng, encoding)
            text, lines = make_list(rng, kind)
            text = adapted(text, has)
            path = os.path.join(folder, f"{i:04d}.txt")
            encoded = subprocess.run(["iconv", "-f", "UTF-8", "-t", encoding], check=True,
                                     input=text.encode("utf-8"), capture_output=True).stdout
            with open(path, "wb") as f:
                f.write(encoded)
            with open(path[:-4] + ".expected", "w", encoding="utf-8", newline="") as f:
                f.write(text)
            manifest.append(f"{path}\t{encoding}\t{kind}\t{lines}")
    with open(os.path.join(out, "manifest.tsv"), "w", encoding="utf-8") as f:
        f.write("\n".join(manifest) + "\n")


if __name__ == "__main__":
    main()
