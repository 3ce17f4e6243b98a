// SPDX-License-Identifier: MIT
#pragma once

// The preview window on Windows: a word list as the conversion would read it, before anything
// is written. It shows the list's name (which can be changed), the side order, every decision
// the reading takes, each a choice whose "авто (…)" names what automatic chose (the
// separators, first line, columns and HTML greyed with the plain format, which has none of
// them), and the first cards in a list view, which follow each change at once. "Создать" (Enter)
// closes it for the main window to convert the list with options(); "Отмена" (Esc) closes it.
// A modal dialog of the system's own, so Tab, the arrow keys, Enter and Esc work as in any.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "PreviewModel.h"
#include "vyx/options.h"

class TForm2 {
public:
    // `path`: the word list (UTF-8); `order`: the side order to start with (the main
    // window's).
    TForm2(HINSTANCE instance, std::string path, vyx::SideOrder order);
    ~TForm2();
    TForm2(const TForm2&) = delete;
    TForm2& operator=(const TForm2&) = delete;

    // Shows the window over `owner` until it is closed; true when «Создать» closed it.
    bool showModal(HWND owner);

    const std::string& path() const { return path_; }
    // The choices as they stand; what «Создать» converts with.
    const vyx::ConversionOptions& options() const { return options_; }

private:
    static INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);

    void FormCreate();
    void ComboBox1Change();
    void ComboBox2Change();
    void RadioButton1Click();
    void Edit1Change();
    // A reading choice's box or its text changed.
    void choiceChange(vyxui::ReadingChoice choice);
    HWND choiceBox(vyxui::ReadingChoice choice) const;
    HWND choiceEdit(vyxui::ReadingChoice choice) const;
    void showChoices();
    void reload();
    void showPreview();
    void showTable();

    int scaled(int pixels) const { return MulDiv(pixels, dpi_, 96); }
    HWND createChild(const wchar_t* windowClass, const wchar_t* text, DWORD style, int x, int y,
                     int width, int height, int id = 0);
    // A label; an "&" in `text` marks the letter that, with Alt, moves to the control after it.
    HWND createLabel(const wchar_t* text, int x, int y, int width, int height,
                     bool accelerator = false);

    HINSTANCE instance_;
    std::string path_;
    vyx::ConversionOptions options_;
    vyxui::PreviewModel model_;
    int dpi_ = 96;
    HFONT font_ = nullptr;
    bool filling_ = false;  // the controls are being filled: no change of a choice

public:
    // The controls, by the names the form gives them.
    HWND Form2 = nullptr;
    HWND Label1 = nullptr, Edit1 = nullptr, Label11 = nullptr, RadioButton1 = nullptr,
         RadioButton2 = nullptr, GroupBox1 = nullptr;
    HWND Label2 = nullptr, Label3 = nullptr, Label4 = nullptr, Label5 = nullptr, Label6 = nullptr,
         Label7 = nullptr, Label8 = nullptr, Label9 = nullptr, Label10 = nullptr, Label12 = nullptr;
    HWND ComboBox1 = nullptr, ComboBox2 = nullptr, ComboBox3 = nullptr, ComboBox4 = nullptr,
         ComboBox5 = nullptr, ComboBox6 = nullptr, ComboBox7 = nullptr, ComboBox8 = nullptr;
    HWND Edit2 = nullptr, Edit3 = nullptr;  // the separators' own texts
    HWND ListView1 = nullptr;
    HWND Button1 = nullptr, Button2 = nullptr;
};
