// SPDX-License-Identifier: MIT
#pragma once

// The main window on Windows, in plain Win32 and common controls: walk to a directory, pick a
// word list, choose the side order, press "Создать" and the card file is written beside the
// word list.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "BackgroundRun.h"

class TForm1 {
public:
    // Registers the window classes; once per process, before the first window.
    static bool registerClasses(HINSTANCE instance);

    explicit TForm1(HINSTANCE instance);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Creates the window and its controls (FormCreate runs as part of it) and shows it.
    bool create(int showCommand);
    HWND handle() const { return Form1; }

    // The full path (UTF-8) of the word list last selected in the file list; empty until the
    // user selects one.
    const std::string& selectedSourcePath() const { return selectedSourcePath_; }

private:
    struct DirectoryEntry {
        std::wstring path;
        int depth = 0;
        bool open = false;  // the root, the path down, and the current directory
    };

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    HWND createPanel(HWND parent, int x, int y, int width, int height);
    HWND createLabel(HWND parent, int x, int y, int width, int height, const wchar_t* text,
                     HFONT font, UINT format, COLORREF background = CLR_INVALID);
    HWND createChild(const wchar_t* windowClass, const wchar_t* text, DWORD style, HWND parent,
                     int x, int y, int width, int height, int id);
    HFONT createFont(const wchar_t* face, int points, bool bold, BYTE charset = DEFAULT_CHARSET,
                     BYTE pitch = DEFAULT_PITCH);
    int scaled(int pixels) const;

    void FormCreate();
    void DirectoryListBox1Change();
    void FileListBox1Click();
    void Button1Click();
    void FormClose();

    // The directory list: shows `directory` and makes it the process's current directory.
    bool openDirectory(const std::wstring& directory);
    void fillDirectoryList();
    void openDirectoryEntry(int index);
    void fillFileList(const std::wstring& directory);
    void drawDirectoryEntry(const DRAWITEMSTRUCT& item);

    void showProgress();
    void finishRun();
    void showError(const std::string& message);

    HINSTANCE instance_;
    int dpi_ = 96;
    std::vector<HFONT> fonts_;
    HBRUSH formBrush_ = nullptr;
    HBITMAP logo_ = nullptr;

public:
    // The controls, by the names the form gives them.
    HWND Form1 = nullptr;
    HWND Panel1 = nullptr, Panel2 = nullptr, Panel3 = nullptr, Panel4 = nullptr, Panel5 = nullptr;
    HWND Image1 = nullptr;
    HWND Label1 = nullptr, Label2 = nullptr, Label3 = nullptr, Label4 = nullptr, Label5 = nullptr,
         Label6 = nullptr, Label7 = nullptr, Label8 = nullptr, Label9 = nullptr, Label10 = nullptr;
    HWND DirectoryListBox1 = nullptr;
    HWND FileListBox1 = nullptr;
    HWND RadioButton1 = nullptr, RadioButton2 = nullptr;
    HWND Button1 = nullptr;
    HWND ProgressBar1 = nullptr;

private:
    std::wstring directory_;      // the directory list's current directory
    std::wstring fileDirectory_;  // the file list's directory
    std::vector<DirectoryEntry> directoryEntries_;
    std::vector<std::wstring> fileNames_;
    std::string selectedSourcePath_;
    vyxui::BackgroundRun run_;
    bool buttonHadFocus_ = false;
};
