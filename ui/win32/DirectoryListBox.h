// SPDX-License-Identifier: MIT
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

// A list of directories like a file dialog's tree, drawn by the list itself: the root, each
// directory down to the current one, the current one (highlighted, with an open folder), then
// the current one's subdirectories by name (hidden and system ones left out), each indented
// by its depth. It starts at the process's current directory. Opening an entry other than the
// current one (double-click or Enter, which the form passes on) makes that entry the current
// directory of the list and of the process and rebuilds the list.
class DirectoryListBox {
public:
    // Creates the list box at `area` (device pixels) of `parent`, with the control id `id`,
    // at `dpi` dots per inch.
    void create(HINSTANCE instance, HWND parent, const RECT& area, int id, HFONT font, int dpi);
    HWND handle() const { return list_; }

    // The current directory's full path.
    const std::wstring& directory() const { return directory_; }

    // Reads the process's current directory and fills the list.
    void showCurrentDirectory();

    // Opens the entry at the caret. True when the current directory changed; a directory that
    // cannot be opened is reported in the error box, by its path and the system's text, and the
    // list reads its subdirectories again.
    bool openCaretEntry();

    // Draws one entry (the list is owner-drawn).
    void draw(const DRAWITEMSTRUCT& item) const;
    int itemHeight() const;

private:
    struct Entry {
        std::wstring path;
        int depth = 0;
        bool open = false;  // the root, the path down, and the current directory
    };

    bool openDirectory(const std::wstring& directory);
    void fill();
    int scaled(int pixels) const { return MulDiv(pixels, dpi_, 96); }

    HWND list_ = nullptr;
    int dpi_ = 96;
    std::wstring directory_;
    std::vector<Entry> entries_;
};
