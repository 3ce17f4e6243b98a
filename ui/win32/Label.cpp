// SPDX-License-Identifier: MIT
#include "Label.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FormStyle.h"

namespace vyxui {

namespace {

constexpr wchar_t kLabelClass[] = L"TLabel";

struct LabelStyle {
    HFONT font = nullptr;
    COLORREF background = CLR_INVALID;  // CLR_INVALID: the parent panel's
    UINT format = 0;                    // DrawText flags
    bool centreVertically = false;
    HWND clicks = nullptr;  // a control that a click on the label presses
};

// The labels' styles live as long as the program.
std::vector<std::unique_ptr<LabelStyle>> labelStyles;

LabelStyle* styleOf(HWND label) {
    return reinterpret_cast<LabelStyle*>(GetWindowLongPtrW(label, GWLP_USERDATA));
}

void paintLabel(HWND label, HDC dc) {
    const LabelStyle* style = styleOf(label);
    RECT area;
    GetClientRect(label, &area);
    const COLORREF background =
        style != nullptr && style->background != CLR_INVALID ? style->background : kPanelColour;
    SetBkColor(dc, background);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
    if (style == nullptr) {
        return;
    }
    const int length = GetWindowTextLengthW(label);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(label, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    const HGDIOBJ previous = SelectObject(dc, style->font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kLabelColour);
    RECT textArea = area;
    if (style->centreVertically) {
        RECT measured = area;
        DrawTextW(dc, text.c_str(), length, &measured, style->format | DT_CALCRECT);
        const int height = measured.bottom - measured.top;
        textArea.top = area.top + std::max(0L, (area.bottom - area.top - height) / 2);
    }
    DrawTextW(dc, text.c_str(), length, &textArea, style->format);
    SelectObject(dc, previous);
}

LRESULT CALLBACK labelProcedure(HWND label, UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result = 0; handlePainting(label, message, lParam, paintLabel, result)) {
        return result;
    }
    switch (message) {
        case WM_LBUTTONDOWN: {
            const LabelStyle* style = styleOf(label);
            if (style != nullptr && style->clicks != nullptr && IsWindowEnabled(style->clicks)) {
                SetFocus(style->clicks);
                SendMessageW(style->clicks, BM_CLICK, 0, 0);
            }
            return 0;
        }
        case WM_SETTEXT: {
            const LRESULT result = DefWindowProcW(label, message, wParam, lParam);
            InvalidateRect(label, nullptr, FALSE);
            return result;
        }
        default:
            break;
    }
    return DefWindowProcW(label, message, wParam, lParam);
}

}  // namespace

bool registerLabelClass(HINSTANCE instance) {
    WNDCLASSEXW label{};
    label.cbSize = sizeof label;
    label.lpfnWndProc = labelProcedure;
    label.hInstance = instance;
    label.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    label.lpszClassName = kLabelClass;
    return RegisterClassExW(&label) != 0;
}

HWND createLabel(HINSTANCE instance, HWND parent, const RECT& area, const wchar_t* text, HFONT font,
                 UINT format, COLORREF background) {
    labelStyles.push_back(std::make_unique<LabelStyle>());
    LabelStyle& style = *labelStyles.back();
    style.font = font;
    style.background = background;
    style.format = format | DT_NOPREFIX;
    const int height = area.bottom - area.top;
    const HWND label =
        CreateWindowExW(0, kLabelClass, text, WS_CHILD | WS_VISIBLE, area.left, area.top,
                        area.right - area.left, height, parent, nullptr, instance, &style);
    // Screen readers and window tools read the text from the window's font, too.
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if ((format & DT_SINGLELINE) != 0) {
        // A label on one line sizes itself to its text.
        const HDC dc = GetDC(label);
        const HGDIOBJ previous = SelectObject(dc, font);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text, lstrlenW(text), &extent);
        SelectObject(dc, previous);
        ReleaseDC(label, dc);
        SetWindowPos(label, nullptr, 0, 0, extent.cx, std::max<LONG>(extent.cy, height),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return label;
}

void centreLabelVertically(HWND label) {
    styleOf(label)->centreVertically = true;
}

void setLabelClicks(HWND label, HWND button) {
    styleOf(label)->clicks = button;
}

}  // namespace vyxui
