#!/bin/sh
# SPDX-License-Identifier: MIT
# Remakes tests/corpus/exports/lists/ with the real spreadsheet programs (LibreOffice Calc's
# soffice and Gnumeric's ssconvert) and writes the hand-made Anki and Quizlet exports beside
# them; see make_exports.py for what each file is.
#
#   make-exports.sh            rewrite lists/
#   make-exports.sh --check    exit 1 if lists/ is not what the programs installed here write
exec python3 "$(dirname "$0")/make_exports.py" "$@"
