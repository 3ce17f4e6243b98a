// SPDX-License-Identifier: MIT
#pragma once

// Everything the windows say in their boxes, in Russian, in one table: the run's errors (from
// vyx::Status), what a successful run noticed (from its report's vyx::Notice's and counts),
// and the windows' own errors. The command line keeps its English texts (vyx::errorText());
// a new ErrorKind or Notice::Kind needs a case here too, and the tests fail until it has one.

#include <string>
#include <vector>

#include "vyx/options.h"
#include "vyx/report.h"
#include "vyx/status.h"

namespace vyxui {

// The error's text without a final full stop (see vyx::messageForDisplay()); empty for
// success. The system's own text is put in Russian where it is one of the common ones (see
// systemText()).
std::string windowErrorText(const vyx::Status& status);

// The notice's sentence, without a final full stop.
std::string windowNoticeText(const vyx::Notice& notice);

// What a successful run should tell the user, one sentence each (without a final full stop),
// warnings first: its notices, and what the window adds from the report's counts (no card
// written from a list that has text; blank lines passed over).
std::vector<std::string> warningsOf(const vyx::ConversionReport& report);

// The system's text for the error `code` (errno on Linux, GetLastError() on Windows): in
// Russian for the errors a user meets with word lists and folders on Linux; Windows' own text,
// which is already in the system's language, there.
std::string systemText(int code);

// A folder that the directory list cannot open, with the system's text for why.
std::string cannotOpenDirectoryText(const std::string& path, int code);

// An encoding as people write its name ("UTF-16 LE", "KOI8-R", "windows-1251").
std::string encodingTitle(vyx::TextEncoding encoding);

// The kind of list a list was read as ("заметки Anki", "простой список").
std::string dialectTitle(vyx::Dialect dialect);

// A separator as the windows name it: "табуляция", "запятая", "точка с запятой", "конец
// строки" ("\n"), or any other text in «…», its controls shown as visibleName() shows them.
std::string separatorTitle(const std::string& separator);

// A file's name as the boxes show it: the characters that would act instead of showing (the
// controls, line breaks among them, and the bidirectional ones that make "cards\u202Etxt.exe"
// read as "cardsexe.txt") written as [U+202E].
std::string visibleName(const std::string& name);

// "Создать" pressed with no word list chosen.
std::string noFileSelectedText();

}  // namespace vyxui
