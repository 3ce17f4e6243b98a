// SPDX-License-Identifier: MIT
#pragma once

// Full Windows paths as the lists handle them.

#include <string>

namespace vyxui {

// `directory` with one backslash at its end.
std::wstring withSeparator(const std::wstring& directory);

// How long the root of a full path is: "C:\" or "\\server\share\".
std::size_t rootLength(const std::wstring& path);

// The process's current directory.
std::wstring currentDirectory();

// Whether a name ends in ".txt", in any letter case.
bool endsWithTxt(const std::wstring& name);

// The lists' order: by name, letter case ignored, as the user's locale sorts.
bool lessByName(const std::wstring& a, const std::wstring& b);

}  // namespace vyxui
