// SPDX-License-Identifier: MIT
#pragma once

// Paths handed to the window from outside, on its command line or dropped on it from a file
// manager, and what the window makes of them: a folder opens in both lists, word lists open
// their folder with themselves chosen. The window says what each path is; this decides.

#include <string>
#include <vector>

namespace vyxui {

enum class PathKind { Missing, Folder, WordList, OtherFile };

struct GivenPath {
    PathKind kind = PathKind::Missing;
    std::string folder;  // a folder's own full path, or the full path of a file's folder
    std::string name;    // a file's name in its folder; empty for a folder
};

struct Opening {
    bool accepted = false;
    std::string folder;               // the folder both lists show
    std::vector<std::string> chosen;  // the word lists chosen in it
};

// Whether a file name is a word list's: it ends in ".txt", ".csv" or ".tsv", in any letter
// case (the card file's name takes the place of those four characters).
bool isWordListName(const std::string& name);

// Whether two full paths name the same folder: the same bytes on Linux; Windows ignores the
// letter case.
using SameFolder = bool (*)(const std::string& a, const std::string& b);

// The command line's path: a folder opens; a word list opens its folder and is chosen;
// another file opens its folder. A missing path is not accepted (the window shows the error
// box and starts as it would without it).
Opening openingForArgument(const GivenPath& path);

// The command line's paths (a file manager's multiple selection gives several word lists of
// one folder): those that are missing are left out, for the window to name in the error box;
// the first of the rest opens as openingForArgument() has it, and every other word list in
// the folder it opens is chosen with it, as the file list's own multiple selection would.
// Not accepted when every path is missing.
Opening openingForArguments(const std::vector<GivenPath>& paths, SameFolder sameFolder = nullptr);

// A drop: one folder, or word lists all from one folder (chosen together). Anything else
// is refused, and the pointer shows that it cannot be dropped.
Opening openingForDrop(const std::vector<GivenPath>& paths, SameFolder sameFolder = nullptr);

}  // namespace vyxui
