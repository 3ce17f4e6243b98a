#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes tests/corpus/exports/lists/: word lists as users' spreadsheets save them, made by the
real programs rather than imitated. A few sheets (below) are written as flat ODF, LibreOffice
Calc exports each in some of its text settings (separator, "quote all text cells", character
set), and Gnumeric, reading LibreOffice's .ods of the same sheet, in some of its own
(separator, quoting mode, character set). Anki's and Quizlet's exports, which need an account
or a collection to make, are written by hand here as their export code and pages describe
them. export_corpus_test.cpp holds the cards each list must give.

    make_exports.py [DIRECTORY]   write the lists (by default beside this script, in lists/)
    make_exports.py --check       exit 1 if lists/ differs from what the programs write now

Needs soffice (LibreOffice) and ssconvert (Gnumeric) on the PATH; the tests do not.
"""

import os
import shutil
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
LISTS = os.path.join(HERE, "lists")

# The sheets, a row a list of cells; "\n" in a cell is a line break typed in it (Ctrl+Enter),
# an empty list an empty row. Each shows one thing a user's sheet holds; "lesson" holds them
# all at once.
SHEETS = {
    # Two columns of words, nothing else: no name, no titles.
    "words": [
        ["apple", "яблоко"],
        ["bread", "хлеб"],
        ["to give up", "сдаваться"],
        ["cheese", "сыр"],
        ["good morning", "доброе утро"],
    ],
    # The list's name alone in the first row.
    "named": [
        ["Lesson 1"],
        ["apple", "яблоко"],
        ["to give up", "сдаваться"],
        ["bread", "хлеб"],
        ["water", "вода"],
    ],
    # Column titles, in the words' two languages.
    "header": [
        ["English", "Русский"],
        ["apple", "яблоко"],
        ["to give up", "сдаваться"],
        ["house", "дом"],
    ],
    # Column titles and a third column of notes, one on every row, some with a comma.
    "header-notes": [
        ["Word", "Translation", "Notes"],
        ["apple", "яблоко", "noun"],
        ["to give up", "сдаваться", "phrasal verb"],
        ["run", "бежать", "irregular: ran, run"],
        ["cheese", "сыр", "noun, uncountable"],
    ],
    # Russian titles, the Russian words first.
    "header-ru": [
        ["Слово", "Перевод"],
        ["яблоко", "apple"],
        ["хлеб", "bread"],
        ["сдаваться", "to give up"],
    ],
    # Titles as flash-card sites name the columns.
    "term-definition": [
        ["Term", "Definition"],
        ["photosynthesis", "фотосинтез"],
        ["to give up", "сдаваться"],
        ["house", "дом"],
    ],
    # A third column of notes on every row, without titles.
    "notes": [
        ["apple", "яблоко", "fruit"],
        ["bread", "хлеб", "food"],
        ["to give up", "сдаваться", "verb"],
        ["water", "вода", "drink"],
    ],
    # An empty row in the middle, and words whose translation is not filled in yet.
    "gaps": [
        ["apple", "яблоко"],
        ["bread"],
        ["cheese", "сыр"],
        [],
        ["water", "вода"],
        ["milk"],
        ["tea", "чай"],
    ],
    # Translations holding a comma, on some rows only.
    "commas": [
        ["cheese", "сыр, твёрдый"],
        ["apple", "яблоко"],
        ["to give up", "сдаваться, бросать"],
        ["bread", "хлеб"],
    ],
    # Quotes in a cell: inside, and around the whole cell's text.
    "quotes": [
        ['say "hi"', "сказать «привет»"],
        ['the "Times"', "«Таймс»"],
        ['"yes"', "«да»"],
        ["it's", "это"],
    ],
    # Line breaks inside cells (not in the first row, where a word's first line alone would
    # be a name line to any reader when nothing marks the break).
    "multiline": [
        ["house", "дом"],
        ["to run\n(ran)", "бежать"],
        ["to go\n(went, gone)", "идти"],
    ],
    # All of it: a name, titles, notes on every row, an empty row, a word without its
    # translation, a comma, quotes, a line break in a cell.
    "lesson": [
        ["Lesson 1"],
        ["Word", "Translation", "Notes"],
        ["cheese", "сыр, твёрдый", "noun"],
        ["to give up", "сдаваться", "phrasal verb"],
        ['say "hi"', "сказать «привет»", "greeting"],
        [],
        ["to run\n(ran)", "бежать", "irregular"],
        ["bread", "", "to check"],
        ["house", "дом", "noun"],
    ],
}

# LibreOffice's CSV filter: field separator, text delimiter (34, the quote), character set
# (its rtl_TextEncoding number), first line 1, cell formats (import only), language, and
# token 7, "quote all text cells".
LO_SEPARATORS = {"tab": 9, "comma": 44, "semicolon": 59}
LO_CHARSETS = {"utf8": 76, "utf16": 65535, "cp1251": 34, "koi8r": 74}

# (sheet, separator, quote all text cells, character set): which LibreOffice exports to make.
LO_EXPORTS = [
    ("lesson", "tab", False, "utf8"),
    ("lesson", "tab", False, "utf16"),
    ("lesson", "tab", False, "cp1251"),
    ("lesson", "tab", False, "koi8r"),
    ("lesson", "tab", True, "utf8"),
    ("lesson", "tab", True, "utf16"),
    ("lesson", "comma", False, "utf8"),
    ("lesson", "comma", True, "utf8"),
    ("lesson", "semicolon", False, "utf8"),
    ("lesson", "semicolon", False, "cp1251"),
    ("lesson", "semicolon", True, "utf8"),
    ("words", "tab", False, "utf8"),
    ("words", "comma", False, "utf8"),
    ("named", "tab", False, "utf16"),
    ("named", "comma", False, "cp1251"),
    ("named", "semicolon", True, "utf8"),
    ("header", "tab", False, "utf8"),
    ("header", "comma", True, "utf8"),
    ("header", "semicolon", False, "cp1251"),
    ("header-notes", "tab", False, "utf8"),
    ("header-notes", "tab", True, "utf16"),
    ("header-notes", "comma", False, "utf8"),
    ("header-notes", "semicolon", False, "utf8"),
    ("header-ru", "tab", False, "cp1251"),
    ("header-ru", "comma", False, "koi8r"),
    ("term-definition", "tab", False, "utf8"),
    ("term-definition", "comma", True, "utf8"),
    ("notes", "tab", False, "utf8"),
    ("notes", "comma", False, "utf8"),
    ("gaps", "tab", False, "utf8"),
    ("gaps", "comma", False, "utf8"),
    ("gaps", "semicolon", True, "utf8"),
    ("commas", "tab", False, "utf8"),
    ("commas", "comma", False, "utf8"),
    ("commas", "semicolon", False, "utf8"),
    ("quotes", "tab", False, "utf8"),
    ("quotes", "comma", False, "utf8"),
    ("quotes", "semicolon", True, "utf8"),
    ("multiline", "tab", False, "utf16"),
    ("multiline", "comma", False, "utf8"),
    ("multiline", "semicolon", True, "cp1251"),
]

# Gnumeric's text export: its separator, and its quoting mode: "auto" quotes a cell holding the
# separator, a quote, a line break or a blank (quoting-on-whitespace, on by default), "always"
# every cell, empty ones too, "never" none.
GNUMERIC_SEPARATORS = {"tab": "\t", "comma": ",", "semicolon": ";"}

# (sheet, separator, quoting mode, character set or None for UTF-8): the Gnumeric exports.
GNUMERIC_EXPORTS = [
    ("lesson", "tab", "auto", None),
    ("lesson", "comma", "auto", None),
    ("lesson", "semicolon", "auto", None),
    ("lesson", "tab", "always", None),
    ("words", "tab", "auto", None),
    ("words", "comma", "auto", None),
    ("words", "semicolon", "never", None),
    ("words", "tab", "auto", "UTF-16LE"),
    ("named", "semicolon", "auto", "CP1251"),
    ("header-notes", "tab", "auto", None),
    ("header-notes", "semicolon", "always", None),
    ("gaps", "comma", "auto", None),
    ("gaps", "tab", "never", None),
    ("commas", "comma", "auto", None),
    ("commas", "comma", "never", None),
    ("commas", "semicolon", "never", None),
    ("quotes", "comma", "auto", None),
    ("quotes", "tab", "never", None),
    ("multiline", "tab", "auto", None),
    # Nothing marks where a cell's line break is: the word's first line stands alone.
    ("multiline", "tab", "never", None),
]

GNUMERIC_CHARSET_NAMES = {"UTF-16LE": "utf16le", "CP1251": "cp1251"}


def extension(separator):
    # Both programs name a TAB-separated file .txt ("Text CSV" saved as .txt, "Text
    # (configurable)") and the others .csv.
    return "txt" if separator == "tab" else "csv"


def lo_file_name(sheet, separator, quote_all, charset):
    quoting = "-quoteall" if quote_all else ""
    return f"lo-{separator}{quoting}-{charset}-{sheet}.{extension(separator)}"


def gnumeric_file_name(sheet, separator, mode, charset):
    encoding = "-" + GNUMERIC_CHARSET_NAMES[charset] if charset else ""
    return f"gnumeric-{separator}-{mode}{encoding}-{sheet}.{extension(separator)}"


def flat_odf(rows):
    """A flat ODF spreadsheet (.fods) of `rows`, every cell a text cell."""
    body = []
    for row in rows:
        cells = []
        for text in row:
            if text == "":
                cells.append("<table:table-cell/>")
                continue
            paragraphs = "".join(f"<text:p>{escape(line)}</text:p>" for line in text.split("\n"))
            cells.append(f'<table:table-cell office:value-type="string">{paragraphs}</table:table-cell>')
        # A row needs a cell, even an empty one.
        body.append("<table:table-row>" + ("".join(cells) or "<table:table-cell/>") + "</table:table-row>")
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
        'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
        'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2" '
        'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">\n'
        '<office:body><office:spreadsheet><table:table table:name="Sheet1">\n'
        + "\n".join(body)
        + "\n</table:table></office:spreadsheet></office:body></office:document>\n"
    )


def soffice(work, filter_string, outdir, inputs):
    # A private profile, so that it runs headless beside any LibreOffice the user has open.
    profile = "file://" + os.path.join(work, "lo-profile")
    subprocess.run(
        ["soffice", f"-env:UserInstallation={profile}", "--headless", "--convert-to", filter_string,
         "--outdir", outdir] + inputs,
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def spreadsheet_exports(work, directory):
    sheets = os.path.join(work, "sheets")
    os.makedirs(sheets)
    for name, rows in SHEETS.items():
        with open(os.path.join(sheets, name + ".fods"), "w", encoding="utf-8") as out:
            out.write(flat_odf(rows))

    # LibreOffice, one run for each filter setting with every sheet that needs it.
    by_filter = {}
    for sheet, separator, quote_all, charset in LO_EXPORTS:
        tokens = [LO_SEPARATORS[separator], 34, LO_CHARSETS[charset], 1, "", 0,
                  "true" if quote_all else "false"]
        filter_string = "csv:Text - txt - csv (StarCalc):" + ",".join(map(str, tokens))
        by_filter.setdefault(filter_string, []).append((sheet, lo_file_name(sheet, separator, quote_all, charset)))
    for number, (filter_string, wanted) in enumerate(by_filter.items()):
        outdir = os.path.join(work, f"lo-{number}")
        soffice(work, filter_string, outdir, [os.path.join(sheets, s + ".fods") for s, _ in wanted])
        for sheet, file_name in wanted:
            shutil.copyfile(os.path.join(outdir, sheet + ".csv"), os.path.join(directory, file_name))

    # Gnumeric does not read flat ODF: it reads LibreOffice's .ods of the same sheets.
    ods = os.path.join(work, "ods")
    soffice(work, "ods", ods, [os.path.join(sheets, name + ".fods") for name in SHEETS])
    for sheet, separator, mode, charset in GNUMERIC_EXPORTS:
        options = f"separator='{GNUMERIC_SEPARATORS[separator]}' quoting-mode={mode}"
        if charset:
            options += f" charset={charset}"
        subprocess.run(
            ["ssconvert", "--export-type=Gnumeric_stf:stf_assistant", "-O", options,
             os.path.join(ods, sheet + ".ods"),
             os.path.join(directory, gnumeric_file_name(sheet, separator, mode, charset))],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def hand_made():
    """Anki's and Quizlet's exports, byte for byte as those programs write them."""
    files = {}

    # Anki 2.1.55 and later, "Notes in Plain Text" with "Include HTML and media references" and
    # "Include tags": #key:value lines, then the fields TAB-separated, a field in quotes
    # (its quotes doubled) where it holds a TAB, a quote or a line break; tags last.
    files["anki-notes-html-tags.txt"] = "".join(line + "\n" for line in [
        "#separator:tab",
        "#html:true",
        "#tags column:3",
        "<b>dog</b>\tсобака [sound:dog.mp3]\tnoun animals",
        "to give&nbsp;up\tсдаваться\tverb",
        "cheese\t<i>сыр</i>, твёрдый\tnoun food",
        "house\t\tnoun",
        '"say ""hi"""\tсказать<br>«привет»\t',
    ]).encode()
    # The same export with the note type and deck columns included and HTML left out: the
    # word and translation are columns 3 and 4.
    files["anki-notes-notetype-deck.txt"] = "".join(line + "\n" for line in [
        "#separator:tab",
        "#html:false",
        "#notetype column:1",
        "#deck column:2",
        "#tags column:5",
        "Basic\tRussian::Food\tapple\tяблоко\tfruit",
        "Basic\tRussian::Food\tbread\tхлеб\t",
        "Basic (and reversed card)\tRussian::Verbs\tto give up\tсдаваться\tverb",
    ]).encode()
    # Anki before 2.1.55: no #lines; HTML kept, line breaks as <br>, a field holding a quote
    # in quotes; the tags, blank-separated, always the last field, empty where a note has none.
    files["anki-legacy-notes.txt"] = "\n".join([
        "<b>dog</b>\tсобака&nbsp;[sound:dog.mp3]\tnoun animals",
        "cat\t<div>кошка</div>\tnoun animals",
        "to give up\tсдаваться &amp; бросать\tverb",
        '"say ""hi"""\tсказать «привет»\t',
        "bread\tхлеб [sound:bread.mp3]\tnoun food",
    ]).encode()

    # Quizlet's "Export": the set in a text box, "between term and definition" Tab, Comma or
    # custom text, "between rows" a new line, a semicolon or custom text; nothing is quoted,
    # and the last row has no separator after it. Copied into a text file as it stands.
    quizlet = [("apple", "яблоко"), ("to give up", "сдаваться"), ("cheese", "сыр, твёрдый"),
               ("good morning", "доброе утро")]

    def quizlet_export(between, rows_between, words=quizlet):
        return rows_between.join(term + between + definition for term, definition in words).encode()

    files["quizlet-tab-newline.txt"] = quizlet_export("\t", "\n")
    files["quizlet-comma-newline.txt"] = quizlet_export(",", "\n")
    files["quizlet-dash-newline.txt"] = quizlet_export(" - ", "\n")
    files["quizlet-custom-equals-newline.txt"] = quizlet_export(" = ", "\n")
    files["quizlet-custom-colon-pipe.txt"] = quizlet_export(": ", " | ")
    files["quizlet-one-line.txt"] = "apple - яблоко;bread - хлеб".encode()
    return files


def write_all(directory):
    os.makedirs(directory, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="vyx-exports-") as work:
        spreadsheet_exports(work, directory)
    for name, data in hand_made().items():
        with open(os.path.join(directory, name), "wb") as out:
            out.write(data)


def main():
    if sys.argv[1:] == ["--check"]:
        with tempfile.TemporaryDirectory(prefix="vyx-exports-check-") as fresh:
            write_all(fresh)
            made = set(os.listdir(fresh))
            held = set(os.listdir(LISTS)) if os.path.isdir(LISTS) else set()
            differ = sorted(name for name in made & held
                            if open(os.path.join(fresh, name), "rb").read()
                            != open(os.path.join(LISTS, name), "rb").read())
            for name in differ + sorted(made - held) + sorted(held - made):
                print(f"tests/corpus/exports/lists/{name} is not what make-exports.sh writes",
                      file=sys.stderr)
            return 1 if differ or made != held else 0
    write_all(sys.argv[1] if len(sys.argv) > 1 else LISTS)
    return 0


if __name__ == "__main__":
    sys.exit(main())
