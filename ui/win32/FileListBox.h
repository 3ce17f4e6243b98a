// SPDX-License-Identifier: MIT
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "FolderEdits.h"
#include "FolderWatcher.h"

// The word lists of one directory: ordinary files whose names end in ".txt", ".csv" or
// ".tsv" (in any letter case), in the lists' order (lessByName); directories, hidden and
// system files are left out. It follows its directory while it shows it: a change is read
// again on the watcher's thread and brought into the list a few rows at a time, so that a
// folder of thousands of word lists keeps the window responsive; the chosen entries stay
// chosen while their files exist, and the entries on screen stay where they are. Several
// entries can be chosen (Shift or Ctrl with a click or the arrow keys, Ctrl+A).
class FileListBox {
public:
    // What the list posts to the form, which passes it back: a change read, and the next
    // batch of it to bring in.
    static constexpr UINT kFolderRead = WM_APP + 1;
    static constexpr UINT kNextBatch = WM_APP + 2;

    // Creates the list box at `area` (device pixels) of `parent`, with the control id `id`;
    // `form` receives its messages.
    void create(HINSTANCE instance, HWND parent, HWND form, const RECT& area, int id, HFONT font,
                int itemHeight);
    ~FileListBox() { watcher_.stop(); }  // before what its thread hands over to
    HWND handle() const { return list_; }

    // Makes `directory` the list's directory and refills the list, with nothing chosen.
    void applyFilePath(const std::wstring& directory);

    // Reads the directory again now, keeping what is chosen.
    void refresh();

    // The chosen entries' full paths, in the list's order: the directory, a backslash unless
    // the directory already ends in one, and the entry's name.
    std::vector<std::wstring> fileNames() const;
    // The full path of the entry with the focus frame, when it is chosen; empty otherwise.
    std::wstring caretFileName() const;

    // Chooses the entries of these names (UTF-8; letter case matters only where two names
    // differ in nothing else) and nothing else; the first gets the focus frame and is
    // brought into view.
    void choose(const std::vector<std::string>& names);

    // kFolderRead and kNextBatch.
    void folderRead();
    void nextBatch() { applySome(kBatch); }

private:
    // How long one batch of a change may hold up the window.
    static constexpr std::chrono::milliseconds kBatch{10};

    void bringIn(std::vector<std::string> names);
    // Applies the edits waiting, for at most `budget` (the rest after the window has had its
    // turn).
    void applySome(std::chrono::steady_clock::duration budget);

    HWND list_ = nullptr;
    HWND form_ = nullptr;
    std::wstring directory_;
    std::vector<std::string> names_;  // as the list box shows them, in UTF-8
    FolderWatcher watcher_;
    // The watcher's reading, handed over under the lock; one for a directory no longer shown
    // (an older generation) is dropped.
    std::mutex readingLock_;
    std::vector<std::string> reading_;
    std::uint64_t readingGeneration_ = 0;
    std::uint64_t generation_ = 0;
    std::vector<std::string> wanted_;
    vyxui::FolderEditQueue edits_;
};
