// SPDX-License-Identifier: MIT
#pragma once

// Wildcards in file arguments. A shell on Linux expands "*.txt" before vyxconv starts; on
// Windows neither cmd nor PowerShell does, and each program expands its own.

#include <string>
#include <vector>

namespace vyxconv {

struct ExpandedFiles {
    std::vector<std::string> files;      // to convert, in the order the arguments gave them
    std::vector<std::string> unmatched;  // the patterns no file matched, as given
};

// On Windows, each argument whose name holds "*" or "?" and that names no existing file is
// replaced by the files it matches, found with the file system's own matching (letter case
// ignored in any script) and sorted in the windows' order of names (vyxui::lessByName); a match
// keeps the argument's directory part as it was written ("sub\*.txt" gives "sub\a.txt", "D:*.txt"
// gives "D:a.txt"). A pattern matches files only, not folders, nor hidden or system files (as in
// cmd's "for" and PowerShell), and only through a file's long name: "*.txt" does not take
// "notes.txt~" because its short name is NOTES~1.TXT. "?" stands for exactly one character
// as Windows counts them (UTF-16 units: a character beyond U+FFFF takes two).
// Elsewhere the arguments come back as they are.
ExpandedFiles expandWildcards(const std::vector<std::string>& arguments);

}  // namespace vyxconv
