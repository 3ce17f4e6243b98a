// SPDX-License-Identifier: MIT
#include "FileListBox.h"

#include <commctrl.h>

#include <algorithm>

#include "WindowsPaths.h"

void FileListBox::create(HINSTANCE instance, HWND parent, const RECT& area, int id, HFONT font,
                         int itemHeight) {
    list_ =
        CreateWindowExW(0, WC_LISTBOXW, L"",
                        WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL | WS_TABSTOP |
                            WS_GROUP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                        area.left, area.top, area.right - area.left, area.bottom - area.top, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(list_, LB_SETITEMHEIGHT, 0, itemHeight);
}

void FileListBox::applyFilePath(const std::wstring& directory) {
    directory_ = directory;
    names_.clear();
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW((vyxui::withSeparator(directory) + L"*.txt").c_str(), FindExInfoBasic,
                         &found, FindExSearchNameMatch, nullptr, 0);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Only ordinary files, and only names that end in ".txt" (the pattern matches
            // short names too, so "words.txt2" would come along).
            if ((found.dwFileAttributes &
                 (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0 &&
                vyxui::endsWithTxt(name)) {
                names_.push_back(name);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    std::sort(names_.begin(), names_.end(), vyxui::lessByName);
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    for (const std::wstring& name : names_) {
        SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

std::wstring FileListBox::fileName() const {
    const LRESULT index = SendMessageW(list_, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR || static_cast<std::size_t>(index) >= names_.size()) {
        return {};
    }
    return vyxui::withSeparator(directory_) + names_[static_cast<std::size_t>(index)];
}
