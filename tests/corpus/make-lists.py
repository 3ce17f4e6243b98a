#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the word lists of tests/corpus/lists/: lists as other programs write them (a
spreadsheet's "Unicode Text", Anki's notes, flash-card sites' TSV and CSV exports, comma- and
semicolon-separated lists) and lists in the old encodings their users' files come in, each
byte as those programs write it. reading_test.cpp holds what each must convert to.

    make-lists.py [DIRECTORY]   write the lists (by default beside this script, in lists/)
    make-lists.py --check       exit 1 if lists/ differs from what this script writes
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LISTS = os.path.join(HERE, "lists")


def lines(rows, end="\n"):
    return "".join(row + end for row in rows)


def utf16le_with_mark(text):
    return b"\xff\xfe" + text.encode("utf-16-le")


# Words for the encodings: enough letters that the encoding shows.
RUSSIAN = [
    ("кошка", "cat"), ("собака", "dog"), ("лошадь", "horse"), ("корова", "cow"),
    ("медведь", "bear"), ("птица", "bird"), ("рыба", "fish"), ("мышь", "mouse"),
]
UKRAINIAN = [
    ("їжак", "hedgehog"), ("ґанок", "porch"), ("єнот", "raccoon"), ("річка", "river"),
    ("дівчина", "girl"), ("яблуко", "apple"), ("сіль", "salt"), ("птах", "bird"),
]
GERMAN = [
    ("Mädchen", "girl"), ("schön", "beautiful"), ("Straße", "street"), ("grün", "green"),
    ("Bäckerei", "bakery"), ("Frühstück", "breakfast"), ("Größe", "size"), ("Tür", "door"),
]


def plain(name, words, end="\r\n"):
    return lines([name] + [w + "\t" + t for w, t in words], end)


def make():
    files = {}

    # A spreadsheet's "Unicode Text" (Excel, LibreOffice): UTF-16 LE with its mark, CR LF,
    # TAB-separated; a cell holding a quote, a TAB or a line break (LF within a cell) is put in
    # quotes, its quotes doubled; the name row's empty second cell still ends in a TAB.
    files["spreadsheet-unicode-text.txt"] = utf16le_with_mark(lines([
        "Lesson 1\t",
        'dog\t"собака ""пёс"""',
        '"to be\tor"\t"быть\nили"',
        "cat\tкошка",
        '"say ""hi"""\tсказать',
    ], "\r\n"))
    # Every cell quoted (LibreOffice's "Quote all text cells"), UTF-8, LF.
    files["spreadsheet-all-quoted.txt"] = lines([
        '"Verbs"\t""',
        '"to be"\t"быть"',
        '"to go"\t"идти"',
        '"to say ""yes"""\t"сказать «да»"',
    ]).encode()
    # A flash-card site's TSV export: no name line, LF.
    files["flashcards-export.tsv"] = lines([
        "dog\tсобака", "cat\tкошка", "to be\tбыть", "word, phrase\tслово, фраза",
    ]).encode()

    # Anki's "Notes in Plain Text": a #key:value header, HTML fields, a tags column, quoted
    # fields where they hold the separator, a quote or a line break.
    files["anki-notes.txt"] = lines([
        "#separator:tab",
        "#html:true",
        "#tags column:3",
        "dog<br>pup\t<b>собака</b>&nbsp;[sound:dog.mp3]\tanimals",
        '"a ""cat"""\tкошка &amp; кот\tanimals',
        "to be\t<div>быть</div><div>есть</div>\tverbs",
        'house\t"дом,&nbsp;здание"\t',
    ]).encode()
    files["anki-deck.txt"] = lines([
        "#separator:Semicolon",
        "#html:false",
        "#deck:Russian::Verbs",
        "#notetype:Basic",
        "to go;идти",
        '"to see; to look";смотреть',
        "<to be>;быть",
    ]).encode()

    # Comma- and semicolon-separated lists, cells in quotes where they need it.
    files["comma-export.csv"] = lines([
        "dog,собака",
        '"cat, kitten",кошка',
        '"say ""hi""","сказать ""привет"""',
        "to be,быть",
    ], "\r\n").encode()
    files["comma-named.csv"] = lines([
        "Words, vol 1",
        "dog,собака",
        '"cat, kitten",кошка',
        "",
        "fox,лиса",
    ]).encode()
    # Excel in a Russian locale: semicolons, windows-1251, the name row's empty cell.
    files["semicolon-excel.csv"] = lines([
        "Глаголы;",
        "идти;to go",
        "видеть;to see",
        '"есть; кушать";to eat',
        "говорить;to speak",
        "знать;to know",
        "думать;to think",
    ], "\r\n").encode("cp1251")
    files["semicolon-spaced.txt"] = lines([
        "Food",
        "bread; хлеб",
        "milk; молоко",
        "water ;вода",
    ]).encode()

    # Plain lists that must stay plain, byte for byte: blank lines between groups, a name with
    # a comma, quotes that are no spreadsheet's.
    files["blank-lines.txt"] = lines([
        "Colours", "red\tкрасный", "green\tзелёный", "", "   ", "big\tбольшой", "", "small\tмаленький",
    ], "\r\n").encode()
    files["name-with-comma.txt"] = plain("Words, vol 1", [
        ("cat, kitten", "кошка, котёнок"), ("dog", "собака"),
    ]).encode()
    files["quoted-word.txt"] = plain("Verbs", [("\"to be\"", "быть")], "\n").encode()
    files["quote-inside.txt"] = plain("Words", [
        ('word "x"', "слово «икс»"), ('"a" and "b"', '"а" и "б"'), ("it's", "это"),
    ], "\n").encode()
    files["leading-quote.txt"] = plain("Phrases", [
        ('"Hi", he said', "«Привет», сказал он"), ("bye", "пока"),
    ], "\n").encode()

    # Encodings without a mark.
    files["koi8-r.txt"] = plain("Животные", RUSSIAN).encode("koi8_r")
    files["koi8-u.txt"] = plain("Тварини і природа", UKRAINIAN).encode("koi8_u")
    files["cp866.txt"] = plain("Животные", RUSSIAN).encode("cp866")
    files["iso-8859-5.txt"] = plain("Животные", RUSSIAN).encode("iso8859_5")
    files["mac-cyrillic.txt"] = plain("Животные", RUSSIAN).encode("mac_cyrillic")
    files["windows-1252-german.txt"] = plain("Wörter", GERMAN).encode("cp1252")
    files["windows-1251.txt"] = plain("Животные", RUSSIAN).encode("cp1251")
    files["utf-16le-no-mark.txt"] = plain("Животные", RUSSIAN).encode("utf-16-le")
    files["utf-16be-no-mark.txt"] = plain("Животные", RUSSIAN).encode("utf-16-be")
    # UTF-8 with one line pasted from a windows-1251 file.
    mixed = plain("Животные", RUSSIAN[:4]).encode()
    mixed += "волк\twolf\r\n".encode("cp1251")
    mixed += plain("", RUSSIAN[4:]).encode()[2:]
    files["mixed-one-line.txt"] = mixed
    return files


def main():
    files = make()
    if sys.argv[1:] == ["--check"]:
        stale = [name for name, data in sorted(files.items())
                 if not os.path.exists(os.path.join(LISTS, name))
                 or open(os.path.join(LISTS, name), "rb").read() != data]
        extra = sorted(set(os.listdir(LISTS)) - set(files)) if os.path.isdir(LISTS) else []
        for name in stale + extra:
            print(f"tests/corpus/lists/{name} is not what make-lists.py writes", file=sys.stderr)
        return 1 if stale or extra else 0
    directory = sys.argv[1] if len(sys.argv) > 1 else LISTS
    os.makedirs(directory, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(directory, name), "wb") as out:
            out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
