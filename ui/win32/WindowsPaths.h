// SPDX-License-Identifier: MIT
#pragma once

// Full Windows paths as the lists handle them.

#include <string>
#include <vector>

#include "OpeningPaths.h"

namespace vyxui {

// `directory` with one backslash at its end.
std::wstring withSeparator(const std::wstring& directory);

// How long the root of a full path is: "C:\" or "\\server\share\".
std::size_t rootLength(const std::wstring& path);

// The process's current directory.
std::wstring currentDirectory();

// The lists' order (lessByName) for names the system gives in UTF-16.
void sortByName(std::vector<std::wstring>& names);

// The word lists of `directory`: ordinary files (not hidden, not system) whose names end in
// ".txt", ".csv" or ".tsv" in any letter case, as UTF-8, in the lists' order. Empty when it
// cannot be read.
std::vector<std::string> wordLists(const std::wstring& directory);

// Any form of path a user or a file manager hands over, as one full path: relative to the
// current directory or drive, with "/" for "\", "." and "..", short (8.3) names, or the
// "\\?\" and "\\?\UNC\" prefixes.
std::wstring fullPath(const std::wstring& path);

// Whether two full paths (UTF-8) are the same but for letter case, as Windows names are.
bool sameFolder(const std::string& a, const std::string& b);

// What `path` is, and its folder and name (UTF-8); `error` gets the system's code for a path
// that is not there.
GivenPath givenPath(const std::wstring& path, unsigned long* error = nullptr);

}  // namespace vyxui
