// SPDX-License-Identifier: MIT
#include "WindowsPaths.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <utility>

#include "NameOrder.h"
#include "vyx/wide_text.h"

namespace vyxui {

// A drive root such as "C:\" comes back as it is, while "C:\Words" becomes "C:\Words\", so a name
// or a "*" can be appended directly. An empty directory gives a lone backslash.
std::wstring withSeparator(const std::wstring& directory) {
    return !directory.empty() && directory.back() == L'\\' ? directory : directory + L'\\';
}

// For a network path the root runs through the backslash after the share: "\\srv\docs\a.txt" gives
// 11, the length of "\\srv\docs\". When that backslash is absent the whole path counts as root.
// Any other path is taken to start with a drive, and the minimum keeps the result within a shorter
// string.
std::size_t rootLength(const std::wstring& path) {
    if (path.rfind(L"\\\\", 0) == 0) {
        std::size_t end = path.find(L'\\', 2);
        end = end == std::wstring::npos ? std::wstring::npos : path.find(L'\\', end + 1);
        return end == std::wstring::npos ? path.size() : end + 1;
    }
    return std::min<std::size_t>(path.size(), 3);
}

std::wstring currentDirectory() {
    std::wstring current(MAX_PATH, L'\0');
    DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data());
    // On success the length leaves out the terminating null; when the buffer is too small it is
    // the size needed with the null. Hence "not below the size" means a second call, and the final
    // resize drops the null.
    if (length >= current.size()) {
        current.resize(length);
        length = GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data());
    }
    current.resize(length);
    return current;
}

// Each name is converted to its UTF-8 key once, not at every comparison. The wide originals travel
// with their keys and are moved back, so they never go through a conversion and back.
void sortByName(std::vector<std::wstring>& names) {
    std::vector<std::pair<std::string, std::wstring>> keyed;
    keyed.reserve(names.size());
    for (std::wstring& name : names) {
        keyed.emplace_back(vyx::narrow(name), std::move(name));
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return lessByName(a.first, b.first); });
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = std::move(keyed[i].second);
    }
}

std::vector<std::string> wordLists(const std::wstring& directory) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW((withSeparator(directory) + L"*").c_str(), FindExInfoBasic, &found,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // A directory that cannot be searched gives no handle to read from or close, and the list
    // stays empty.
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // Only ordinary files, and only word lists' names (a pattern such as "*.txt"
            // would match short names too, so "words.txt2" would come along).
            if ((found.dwFileAttributes &
                 (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0) {
                std::string name = vyx::narrow(found.cFileName);
                if (isWordListName(name)) {
                    names.push_back(std::move(name));
                }
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    // The search returns names in whatever order the file system keeps them.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return lessByName(a, b); });
    return names;
}

namespace {

// Asks a Windows function that fills a buffer for its result, growing the buffer as told.
template <typename Call>
std::wstring filled(Call call) {
    std::wstring result(MAX_PATH, L'\0');
    DWORD length = call(result.data(), static_cast<DWORD>(result.size()));
    if (length >= result.size()) {
        result.resize(length);
        length = call(result.data(), static_cast<DWORD>(result.size()));
    }
    // A failed call returns 0 and so gives an empty string, which callers take as failure. A
    // result that still does not fit after the one retry is treated the same way.
    result.resize(length < result.size() ? length : 0);
    return result;
}

}  // namespace

std::wstring fullPath(const std::wstring& path) {
    std::wstring plain = path;
    // The longer prefix has to be tested first, because it also begins with "\\?\". Its 8
    // characters are replaced by two backslashes: "\\?\UNC\srv\docs" becomes "\\srv\docs".
    if (plain.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        plain = L"\\\\" + plain.substr(8);
    } else if (plain.rfind(L"\\\\?\\", 0) == 0) {
        plain = plain.substr(4);
    }
    std::wstring full = filled([&](wchar_t* buffer, DWORD size) {
        return GetFullPathNameW(plain.c_str(), size, buffer, nullptr);
    });
    if (full.empty()) {
        full = plain;
    }
    // Long names can be looked up only for a path that exists; for one that does not, the result
    // is empty and the path from the step before is kept.
    const std::wstring longer = filled(
        [&](wchar_t* buffer, DWORD size) { return GetLongPathNameW(full.c_str(), buffer, size); });
    if (!longer.empty()) {
        full = longer;
    }
    // "C:\Words\" loses its last backslash, but "C:\" keeps it, since "C:" alone would mean the
    // current directory on that drive.
    while (full.size() > rootLength(full) && full.back() == L'\\') {
        full.pop_back();
    }
    if (full.size() >= 2 && full[1] == L':' && full[0] >= L'a' && full[0] <= L'z') {
        full[0] = static_cast<wchar_t>(full[0] - L'a' + L'A');  // "C:", as the system shows it
    }
    return full;
}

// The comparison is ordinal, so the user's locale plays no part. A trailing backslash counts as a
// difference, so both paths should be in the form fullPath() gives.
bool sameFolder(const std::string& a, const std::string& b) {
    const std::wstring x = vyx::widen(a);
    const std::wstring y = vyx::widen(b);
    return CompareStringOrdinal(x.c_str(), static_cast<int>(x.size()), y.c_str(),
                                static_cast<int>(y.size()), TRUE) == CSTR_EQUAL;
}

GivenPath givenPath(const std::wstring& path, unsigned long* error) {
    const std::wstring full = fullPath(path);
    GivenPath given;
    const DWORD attributes = GetFileAttributesW(full.c_str());
    // A folder returns here with only its kind and path filled in; `error` is not touched.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        given.kind = PathKind::Folder;
        given.folder = vyx::narrow(full);
        return given;
    }
    // The folder keeps the backslash of a root ("C:\") and loses any other.
    const std::size_t slash = full.find_last_of(L'\\');
    // For "C:\Words\a.txt" the last backslash is at 8, giving "C:\Words"; for "C:\a.txt" it is at
    // 2, and the root length 3 wins, giving "C:\".
    given.folder = vyx::narrow(
        slash == std::wstring::npos ? full : full.substr(0, std::max(slash, rootLength(full))));
    given.name = vyx::narrow(slash == std::wstring::npos ? full : full.substr(slash + 1));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        given.kind = PathKind::Missing;
        if (error != nullptr) {
            *error = GetLastError();
        }
    } else {
        // A hidden or system file counts as another file even when its name is a word list's, in
        // step with what wordLists() shows.
        given.kind = (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0 &&
                             isWordListName(given.name)
                         ? PathKind::WordList
                         : PathKind::OtherFile;
    }
    return given;
}

}  // namespace vyxui
