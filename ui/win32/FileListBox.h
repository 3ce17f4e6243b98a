// SPDX-License-Identifier: MIT
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

// The ordinary files of one directory whose names end in ".txt" (in any letter case), sorted
// by name; directories, hidden and system files are left out.
class FileListBox {
public:
    // Creates the list box at `area` (device pixels) of `parent`, with the control id `id`.
    void create(HINSTANCE instance, HWND parent, const RECT& area, int id, HFONT font,
                int itemHeight);
    HWND handle() const { return list_; }

    // Makes `directory` the list's directory and refills the list, with nothing selected.
    void applyFilePath(const std::wstring& directory);

    // The selected entry's full path: the directory, a backslash unless the directory already
    // ends in one, and the entry's name. Empty when no entry is selected.
    std::wstring fileName() const;

private:
    HWND list_ = nullptr;
    std::wstring directory_;
    std::vector<std::wstring> names_;
};
