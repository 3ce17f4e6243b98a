// SPDX-License-Identifier: MIT
// Windows: the program expands its own wildcards.
#include "wildcards.h"

#include <algorithm>
#include <string_view>

#include "NameOrder.h"
#include "vyx/wide_text.h"

namespace vyxconv {

namespace {

// The part of a path where "*" and "?" are wildcards: all of it but a "\\?\" prefix.
std::wstring_view searchedPart(std::wstring_view path) {
    for (const std::wstring_view prefix :
         {std::wstring_view(L"\\\\?\\"), std::wstring_view(L"\\??\\")}) {
        if (path.substr(0, prefix.size()) == prefix) {
            return path.substr(prefix.size());
        }
    }
    return path;
}

bool holdsWildcards(std::wstring_view path) {
    return searchedPart(path).find_first_of(L"*?") != std::wstring_view::npos;
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Where the name part of a path starts: after its last separator, or after the colon of a
// drive-relative path ("D:*.txt").
std::size_t nameStart(std::wstring_view path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    if (separator != std::wstring_view::npos) {
        return separator + 1;
    }
    return path.size() >= 2 && path[1] == L':' ? 2 : 0;
}

bool sameCharacter(wchar_t a, wchar_t b) {
    // The file system's own comparison: ordinal, with Windows' upper-case table.
    return a == b || CompareStringOrdinal(&a, 1, &b, 1, TRUE) == CSTR_EQUAL;
}

// Whether `name` matches `pattern`, "*" standing for any run of characters and "?" for one.
bool matches(std::wstring_view name, std::wstring_view pattern) {
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t star = std::wstring_view::npos;  // the last "*" met, and where its run ends
    std::size_t starEnd = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            starEnd = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == L'?' || sameCharacter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (star != std::wstring_view::npos) {
            p = star + 1;  // the "*" takes one more character
            n = ++starEnd;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') {
        ++p;
    }
    return p == pattern.size();
}

// The names of the files `pattern` matches in its directory, sorted.
std::vector<std::string> matchingNames(const std::wstring& pattern) {
    const std::wstring_view namePattern = std::wstring_view(pattern).substr(nameStart(pattern));
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                         FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    const DWORD skipped = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    do {
        // The file system also matches short names; only the long one counts here.
        if ((found.dwFileAttributes & skipped) == 0 && matches(found.cFileName, namePattern)) {
            names.push_back(vyx::narrow(found.cFileName));
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return vyxui::lessByName(a, b); });
    return names;
}

}  // namespace

ExpandedFiles expandWildcards(const std::vector<std::string>& arguments) {
    ExpandedFiles expanded;
    for (const std::string& argument : arguments) {
        const std::wstring path = vyx::widen(argument);
        if (!holdsWildcards(path) || exists(path)) {
            expanded.files.push_back(argument);
            continue;
        }
        const std::vector<std::string> names = matchingNames(path);
        if (names.empty()) {
            expanded.unmatched.push_back(argument);
            continue;
        }
        const std::string directory =
            vyx::narrow(std::wstring_view(path).substr(0, nameStart(path)));
        for (const std::string& name : names) {
            expanded.files.push_back(directory + name);
        }
    }
    return expanded;
}

}  // namespace vyxconv
