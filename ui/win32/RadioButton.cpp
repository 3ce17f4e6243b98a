// SPDX-License-Identifier: MIT
#include "RadioButton.h"

#include <commctrl.h>

namespace vyxui {

namespace {

// Draws the focus frame by subclassing a button: the button handles each message first, and after
// a paint the frame goes on top if the button has the focus. Changes of focus, cues or state
// invalidate the button, so a fresh paint draws or drops the frame.
void drawFocusMark(HWND button) {
    const auto uiState = static_cast<DWORD>(SendMessageW(button, WM_QUERYUISTATE, 0, 0));
    if (GetFocus() != button || (uiState & UISF_HIDEFOCUS) != 0) {
        return;
    }
    RECT area;
    GetClientRect(button, &area);
    const HDC dc = GetDC(button);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    DrawFocusRect(dc, &area);
    ReleaseDC(button, dc);
}

LRESULT CALLBACK radioProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR) {
    // The button must paint first, or its own painting would cover the frame.
    const LRESULT result = DefSubclassProc(button, message, wParam, lParam);
    switch (message) {
        case WM_PAINT:
        case WM_PRINTCLIENT:
            drawFocusMark(button);
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_UPDATEUISTATE:
        case BM_SETCHECK:
        case BM_SETSTATE:
            // The button repaints these itself, some without WM_PAINT: draw it all again.
            InvalidateRect(button, nullptr, TRUE);
            break;
        default:
            break;
    }
    return result;
}

}  // namespace

void showFocusMark(HWND button) {
    SetWindowSubclass(button, radioProcedure, 0, 0);
}

}  // namespace vyxui
