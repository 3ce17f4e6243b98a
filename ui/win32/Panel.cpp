// SPDX-License-Identifier: MIT
#include "Panel.h"

#include "FormStyle.h"

namespace vyxui {

namespace {

// Paints a panel's background and edge, and stands between the controls on it and the form.
// Windows sends notifications and colour queries to a control's direct parent, so panelProcedure
// sends the former on to the root window and answers the latter itself. registerPanelClass has to
// come before createPanel.
constexpr wchar_t kPanelClass[] = L"TPanel";

void paintPanel(HWND panel, HDC dc) {
    RECT area;
    GetClientRect(panel, &area);
    FillRect(dc, &area, panelBrush());
    DrawEdge(dc, &area, BDR_RAISEDINNER, BF_RECT);
}

LRESULT CALLBACK panelProcedure(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result = 0; handlePainting(panel, message, lParam, paintPanel, result)) {
        return result;
    }
    switch (message) {
        // Here the panel is asked to paint into a DC given in wParam, as themed controls do for
        // the background behind them; handlePainting answers only WM_PAINT.
        case WM_PRINTCLIENT:
            paintPanel(panel, reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            // The radio buttons, on the panel's colour.
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, kPanelColour);
            SetTextColor(dc, kLabelColour);
            // The control fills its background with this brush, which is shared and must not be
            // deleted.
            return reinterpret_cast<LRESULT>(panelBrush());
        }
        case WM_COMMAND:
        case WM_DRAWITEM:
        // Sent rather than posted: the structures behind lParam last only for the call, and the
        // form's answer has to get back to the control.
        case WM_MEASUREITEM:
            // The controls' notifications belong to the form.
            return SendMessageW(GetAncestor(panel, GA_ROOT), message, wParam, lParam);
        default:
            return DefWindowProcW(panel, message, wParam, lParam);
    }
}

}  // namespace

bool registerPanelClass(HINSTANCE instance) {
    WNDCLASSEXW panel{};
    panel.cbSize = sizeof panel;
    panel.lpfnWndProc = panelProcedure;
    panel.hInstance = instance;
    panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    panel.lpszClassName = kPanelClass;
    return RegisterClassExW(&panel) != 0;
}

HWND createPanel(HINSTANCE instance, HWND parent, const RECT& area) {
    return CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"",
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, area.left,
                           area.top, area.right - area.left, area.bottom - area.top, parent,
                           nullptr, instance, nullptr);
}

}  // namespace vyxui
