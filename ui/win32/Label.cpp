// SPDX-License-Identifier: MIT
#include "Label.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "FormStyle.h"

namespace vyxui {

namespace {

// Draws text labels whose font, colours and DrawText flags come from a LabelStyle. createLabel
// makes the style, hands its address to the window as the creation parameter and, for a
// single-line label, shrinks the font and then fits the window to the text. paintLabel and the
// click handling get the style back through styleOf. Styles and substitute fonts stay in two
// file-level vectors, so the pointers and fonts the windows use remain valid.
constexpr wchar_t kLabelClass[] = L"TLabel";

// Each style is allocated on its own, so growth of labelStyles moves only the owning pointers and
// the address a window holds stays good.
struct LabelStyle {
    // Borrowed: either the caller's font or a smaller one that labelFonts owns.
    HFONT font = nullptr;
    COLORREF background = CLR_INVALID;  // CLR_INVALID: the parent panel's
    UINT format = 0;                    // DrawText flags
    bool centreVertically = false;
    HWND clicks = nullptr;  // a control that a click on the label presses
};

// The labels' styles, and the smaller fonts made to fit them in, live as long as the program.
std::vector<std::unique_ptr<LabelStyle>> labelStyles;

struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
};
std::vector<std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>> labelFonts;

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
    // With no text and ETO_OPAQUE this just fills the area in the background colour, so no brush
    // has to be made.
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
        // DT_CALCRECT draws nothing and only measures, in the font selected above. A text 30 high
        // in an area of 50 starts 10 down; one taller than the area starts at its top. This works
        // for several lines too, which DT_VCENTER does not.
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
            // With no button set, or a disabled one, the click is swallowed without effect.
            if (style != nullptr && style->clicks != nullptr && IsWindowEnabled(style->clicks)) {
                SetFocus(style->clicks);
                SendMessageW(style->clicks, BM_CLICK, 0, 0);
            }
            return 0;
        }
        case WM_SETTEXT: {
            const LRESULT result = DefWindowProcW(label, message, wParam, lParam);
            // The default procedure only stores the text, so the new one has to be painted.
            // Nothing is erased, as paintLabel fills the whole area.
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
        // A label on one line sizes itself to its text, but not past its designed box: where
        // the font that stands in for the designed one runs wider, the text gets a smaller
        // size.
        const int width = area.right - area.left;
        const HDC dc = GetDC(label);
        LOGFONTW smaller{};
        GetObjectW(font, sizeof smaller, &smaller);
        SIZE extent{};
        // Measures with the current font and goes one unit smaller until the text fits or the
        // height is down to 6. Heights may be negative (character height) or positive (cell
        // height), so each step goes towards zero: -13 becomes -12, 13 becomes 12.
        for (;;) {
            const HGDIOBJ previous = SelectObject(dc, style.font);
            GetTextExtentPoint32W(dc, text, lstrlenW(text), &extent);
            SelectObject(dc, previous);
            if (extent.cx <= width || std::abs(smaller.lfHeight) <= 6) {
                break;
            }
            smaller.lfHeight += smaller.lfHeight < 0 ? 1 : -1;
            style.font = CreateFontIndirectW(&smaller);
            labelFonts.emplace_back(style.font);
        }
        ReleaseDC(label, dc);
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(style.font), FALSE);
        // The width follows the text, and the height never drops below the designed one: a text of
        // 80 by 18 in a box of 100 by 22 gives a label of 80 by 22.
        SetWindowPos(label, nullptr, 0, 0, std::min<LONG>(extent.cx, width),
                     std::max<LONG>(extent.cy, height), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return label;
}

// Only sets a flag that the next paint reads; `label` has to come from createLabel, which gives it
// its style.
void centreLabelVertically(HWND label) {
    styleOf(label)->centreVertically = true;
}

void setLabelClicks(HWND label, HWND button) {
    styleOf(label)->clicks = button;
}

}  // namespace vyxui
