#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the lists of other programs that bench/dialects.sh times, and checks the card files
vyxconv makes of them.

    python3 bench/dialect_lists.py make PLAIN OUT_DIR
    python3 bench/dialect_lists.py check PLAIN KIND CARD_FILE

PLAIN is a list from vyxbench_gen in UTF-8 with its mark and CR LF line ends: a name line,
then word TAB translation lines. `make` writes, into OUT_DIR, the same cards as each of these
programs writes them (UTF-8 without a mark, as they do):

  plain.txt           the plain list itself (its name line, word TAB translation, CR LF)
  comma.csv           a spreadsheet's CSV: no name line, a cell holding a comma, a quote or a
                      line break in "..." with "" for each quote, CR LF
  quoted-tab.txt      LibreOffice's text with "quote all text cells": every cell in "...", TAB
  anki.txt            Anki's notes: "#separator:tab" and "#html:true", then its fields as
                      HTML (<b>word</b>, &nbsp; and <br> in the translation, &amp;), quoted
                      where a field holds a quote, LF line ends as Anki writes them
  semicolon.csv       a spreadsheet's CSV where the comma is the decimal sign
  big-cell.csv        comma.csv's first and last cards (about 1 MiB each side) around one
                      card whose translation is a quoted cell of 50 MiB, with commas, quotes
                      and line breaks
  blank-line.txt      plain.txt with one blank line between its middle two cards

`check` reads the card file vyxconv made of OUT_DIR/KIND.* and compares its cards with the
ones the list holds (as text: Anki's HTML as the text it shows). It prints "ok, N cards" and
exits 0, or says where the first card differs and exits 1. The name is not checked: lists
without a name line are named after their file.
"""

import html
import os
import re
import sys

BIG_CELL_BYTES = 50 << 20
BIG_CELL_CONTEXT = 1 << 20  # bytes of cards before and after the big cell


def read_cards(plain_path):
    """The name and the (word, translation) pairs of a list from vyxbench_gen, as bytes."""
    with open(plain_path, "rb") as f:
        data = f.read()
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    lines = data.split(b"\r\n")
    if lines and lines[-1] == b"":
        lines.pop()
    return lines[0], [tuple(line.split(b"\t", 1)) for line in lines[1:]]


def quoted(cell):
    return b'"' + cell.replace(b'"', b'""') + b'"'


def csv_cell(cell, separator):
    """A cell as a spreadsheet writes it: quoted only where it has to be."""
    if separator in cell or b'"' in cell or b"\r" in cell or b"\n" in cell:
        return quoted(cell)
    return cell


def anki_card(index, word, translation):
    """A card's fields as Anki holds them in HTML, and the text they show: the word in bold
    every other card; in every third card the translation's first blank a non-breaking one,
    and in every fifth its last blank (if another) a line break."""
    if b"<" in word + translation or b">" in word + translation:
        raise ValueError("generated text with < or >")
    word_html = word.replace(b"&", b"&amp;")
    if index % 2 == 0:
        word_html = b"<b>" + word_html + b"</b>"
    shown = translation
    first = translation.find(b" ")
    last = translation.rfind(b" ")
    marks = {}
    if index % 3 == 0 and first >= 0:
        marks[first] = (b"&nbsp;", b"\xc2\xa0")
    if index % 5 == 0 and last >= 0 and last not in marks:
        marks[last] = (b"<br>", b"\n")
    html_parts = []
    shown_parts = []
    start = 0
    for at in sorted(marks):
        html_parts += [translation[start:at].replace(b"&", b"&amp;"), marks[at][0]]
        shown_parts += [translation[start:at], marks[at][1]]
        start = at + 1
    html_parts.append(translation[start:].replace(b"&", b"&amp;"))
    shown_parts.append(translation[start:])
    shown = b"".join(shown_parts)
    return (word_html, b"".join(html_parts)), (word, shown)


def big_cell(cards):
    """50 MiB of the cards' translations: ", " between them, a line break (LF, as spreadsheets
    write one inside a cell) after every eighth."""
    parts = []
    size = 0
    index = 0
    while size < BIG_CELL_BYTES:
        piece = cards[index % len(cards)][1] + (b"\n" if index % 8 == 7 else b", ")
        parts.append(piece)
        size += len(piece)
        index += 1
    return b"".join(parts)[:BIG_CELL_BYTES]


def around_big_cell(cards):
    """The cards before and after the big cell: about BIG_CELL_CONTEXT bytes each."""
    size = 0
    count = 0
    while size < BIG_CELL_CONTEXT:
        size += len(cards[count][0]) + len(cards[count][1]) + 3
        count += 1
    return cards[:count], cards[-count:]


def write(path, lines, line_end):
    with open(path, "wb") as f:
        f.write(line_end.join(lines))
        f.write(line_end)


def make(plain_path, out_dir):
    name, cards = read_cards(plain_path)
    crlf = b"\r\n"
    write(os.path.join(out_dir, "plain.txt"), [name] + [w + b"\t" + t for w, t in cards], crlf)
    for kind, separator in (("comma", b","), ("semicolon", b";")):
        write(os.path.join(out_dir, kind + ".csv"),
              [csv_cell(w, separator) + separator + csv_cell(t, separator) for w, t in cards],
              crlf)
    write(os.path.join(out_dir, "quoted-tab.txt"),
          [quoted(w) + b"\t" + quoted(t) for w, t in cards], crlf)
    anki = [b"#separator:tab", b"#html:true"]
    for index, (word, translation) in enumerate(cards):
        (word_html, translation_html), _ = anki_card(index, word, translation)
        anki.append(csv_cell(word_html, b"\t") + b"\t" + csv_cell(translation_html, b"\t"))
    write(os.path.join(out_dir, "anki.txt"), anki, b"\n")
    before, after = around_big_cell(cards)
    write(os.path.join(out_dir, "big-cell.csv"),
          [csv_cell(w, b",") + b"," + csv_cell(t, b",")
           for w, t in before + [(b"Long text", big_cell(cards))] + after], crlf)
    middle = len(cards) // 2
    write(os.path.join(out_dir, "blank-line.txt"),
          [name] + [w + b"\t" + t for w, t in cards[:middle]] + [b""] +
          [w + b"\t" + t for w, t in cards[middle:]], crlf)


def expected_cards(plain_path, kind):
    _, cards = read_cards(plain_path)
    if kind == "anki":
        return [anki_card(i, w, t)[1] for i, (w, t) in enumerate(cards)]
    if kind == "big-cell":
        before, after = around_big_cell(cards)
        return before + [(b"Long text", big_cell(cards))] + after
    return cards


SIDE = re.compile(rb'<side type="txt">(.*?)</side>', re.DOTALL)


def side_text(raw):
    if b"&" not in raw:
        return raw
    return html.unescape(raw.decode("utf-8")).encode("utf-8")


def shown(text):
    text = text.decode("utf-8", "replace")
    return repr(text if len(text) <= 60 else text[:60] + "...")


def check(plain_path, kind, card_path):
    expected = expected_cards(plain_path, kind)
    with open(card_path, "rb") as f:
        sides = (side_text(m.group(1)) for m in SIDE.finditer(f.read()))
        count = 0
        for have in zip(sides, sides):
            if count < len(expected) and have != expected[count]:
                want = expected[count]
                print(f"card {count + 1} differs: {shown(have[0])} / {shown(have[1])}, "
                      f"not {shown(want[0])} / {shown(want[1])}")
                return 1
            count += 1
    if count != len(expected):
        print(f"{count} cards, not {len(expected)}")
        return 1
    print(f"ok, {count} cards")
    return 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3])
        return 0
    if len(sys.argv) == 5 and sys.argv[1] == "check":
        return check(sys.argv[2], sys.argv[3], sys.argv[4])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
