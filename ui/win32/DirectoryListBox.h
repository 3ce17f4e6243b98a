// SPDX-License-Identifier: MIT
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "FolderWatcher.h"

// A list of directories like a file dialog's tree, drawn by the list itself: the root, each
// directory down to the current one, the current one (highlighted, with an open folder), then
// the current one's subdirectories in the lists' order (lessByName; hidden and system ones
// left out), each indented by its depth. It starts at the process's current directory.
// Opening an entry other than the current one (double-click or Enter, which the form passes
// on) makes that entry the current directory of the list and of the process and rebuilds the
// list; opening the current one reads it again. Subdirectories made or removed while the list
// shows them come and go by themselves, the highlighted entry kept.
class DirectoryListBox {
public:
    // What the list posts to the form, which passes it back: its directory's subdirectories
    // have changed.
    static constexpr UINT kFoldersChanged = WM_APP + 3;

    // Creates the list box at `area` (device pixels) of `parent`, with the control id `id`,
    // at `dpi` dots per inch; `form` receives its messages.
    void create(HINSTANCE instance, HWND parent, HWND form, const RECT& area, int id, HFONT font,
                int dpi);
    HWND handle() const { return list_; }

    // The current directory's full path.
    const std::wstring& directory() const { return directory_; }

    // Reads the process's current directory and fills the list.
    void showCurrentDirectory();

    enum class Opened { Nothing, Changed, Refreshed };

    // Opens the entry at the caret: another directory (Changed), or the current one read
    // again (Refreshed). A directory that cannot be opened is reported in the error box, by
    // its path and the system's text, and the list reads its subdirectories again.
    Opened openCaretEntry();

    // Makes `directory` the current directory, as openCaretEntry() does.
    bool openDirectory(const std::wstring& directory);

    // kFoldersChanged.
    void foldersChanged() { fill(true); }

    // Draws one entry (the list is owner-drawn).
    void draw(const DRAWITEMSTRUCT& item) const;
    int itemHeight() const;

private:
    struct Entry {
        std::wstring path;
        int depth = 0;
        bool open = false;  // the root, the path down, and the current directory
    };

    // Fills the list; with `keepHighlight`, the highlighted entry and the scroll position stay
    // if the entry is still there.
    void fill(bool keepHighlight = false);
    int scaled(int pixels) const { return MulDiv(pixels, dpi_, 96); }

    HWND list_ = nullptr;
    HWND form_ = nullptr;
    int dpi_ = 96;
    FolderWatcher watcher_;
    std::wstring watched_;
    std::wstring directory_;
    std::vector<Entry> entries_;
};
