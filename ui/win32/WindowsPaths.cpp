// SPDX-License-Identifier: MIT
#include "WindowsPaths.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>

namespace vyxui {

std::wstring withSeparator(const std::wstring& directory) {
    return !directory.empty() && directory.back() == L'\\' ? directory : directory + L'\\';
}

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
    if (length >= current.size()) {
        current.resize(length);
        length = GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data());
    }
    current.resize(length);
    return current;
}

bool endsWithTxt(const std::wstring& name) {
    return name.size() >= 4 &&
           CompareStringOrdinal(name.c_str() + name.size() - 4, 4, L".txt", 4, TRUE) == CSTR_EQUAL;
}

bool lessByName(const std::wstring& a, const std::wstring& b) {
    const int order =
        CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1);
    return order == CSTR_LESS_THAN || (order == CSTR_EQUAL && a < b);
}

}  // namespace vyxui
