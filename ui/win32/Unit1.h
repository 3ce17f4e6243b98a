// SPDX-License-Identifier: MIT
#pragma once

// The main window on Windows, in plain Win32 and common controls: walk to a directory, pick
// word lists, choose the side order, press "Создать" and each card file is written beside its
// word list. A folder or word lists dropped on the window, or named on the command line, open
// as if picked.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "ConversionRun.h"
#include "DirectoryListBox.h"
#include "DropTarget.h"
#include "FileListBox.h"
#include "OpeningPaths.h"

class TForm1 : private vyxui::RunView {
public:
    // Registers the window classes; once per process, before the first window.
    static bool registerClasses(HINSTANCE instance);

    explicit TForm1(HINSTANCE instance);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Creates the window and its controls (FormCreate runs as part of it) and shows it, the
    // directory list with the keyboard focus. Drops need OLE started on this thread.
    bool create(int showCommand);
    HWND handle() const { return Form1; }

    // The command line's paths, in any form Windows knows: a folder opens in both lists; word
    // lists open their folder and are chosen together (see vyxui::openingForArguments()); each
    // path that is not there is named in one error box, and with none left the window stays
    // as it started.
    void openArguments(const std::vector<std::wstring>& paths);

    // The full paths (UTF-8) of the word lists last chosen in the file list, in its order;
    // empty until the user chooses one.
    const std::vector<std::string>& selectedSourcePaths() const { return selectedSourcePaths_; }

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    RECT area(int x, int y, int width, int height) const;
    HWND createChild(const wchar_t* windowClass, const wchar_t* text, DWORD style, HWND parent,
                     int x, int y, int width, int height, int id);
    HWND createLabel(HWND parent, int x, int y, int width, int height, const wchar_t* text,
                     HFONT font, UINT format, COLORREF background = CLR_INVALID);
    HFONT createFont(const wchar_t* face, int points, bool bold, BYTE charset = DEFAULT_CHARSET,
                     BYTE pitch = DEFAULT_PITCH);
    int scaled(int pixels) const;

    void FormCreate();
    void DirectoryListBox1Change();
    void FileListBox1Click();
    void FileListBox1DblClick();
    void showPreview(const std::string& path);
    void Button1Click();
    void FormClose();
    void openDirectoryEntry();

    // What the run shows (vyxui::RunView).
    void setBarRange(int maximum) override;
    void setBarPosition(int value) override;
    void runStarted() override;
    void runEnded() override;
    void showError(const std::string& text) override;
    void showWarnings(const std::vector<std::string>& lines) override;
    void done() override {}

    // What dropped paths would open.
    static vyxui::Opening openingFor(const DropTarget::Paths& paths);
    void open(const vyxui::Opening& opening);

    HINSTANCE instance_;
    int dpi_ = 96;
    std::vector<HFONT> fonts_;
    HBITMAP logo_ = nullptr;

public:
    // The controls, by the names the form gives them.
    HWND Form1 = nullptr;
    HWND Panel1 = nullptr, Panel2 = nullptr, Panel3 = nullptr, Panel4 = nullptr, Panel5 = nullptr;
    HWND Image1 = nullptr;
    HWND Label1 = nullptr, Label2 = nullptr, Label3 = nullptr, Label4 = nullptr, Label5 = nullptr,
         Label6 = nullptr, Label7 = nullptr, Label8 = nullptr, Label9 = nullptr, Label10 = nullptr;
    DirectoryListBox DirectoryListBox1;
    FileListBox FileListBox1;
    HWND RadioButton1 = nullptr, RadioButton2 = nullptr;
    HWND Button1 = nullptr;
    HWND ProgressBar1 = nullptr;

private:
    std::vector<std::string> selectedSourcePaths_;
    // The word lists of the run going or last run, for the warning box's «Просмотр…».
    std::vector<std::string> runPaths_;
    vyxui::ConversionRun run_{*this};
    bool buttonHadFocus_ = false;
    // The control that had the keyboard focus when the window was last deactivated (by
    // another window or a message box); it gets it back when the window is active again.
    HWND focusBeforeDeactivation_ = nullptr;
    DropTarget dropTarget_{
        [](const DropTarget::Paths& paths) { return openingFor(paths).accepted; },
        [this](const DropTarget::Paths& paths) { open(openingFor(paths)); }};
};
