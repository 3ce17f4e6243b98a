// SPDX-License-Identifier: MIT
#include "FormStyle.h"

namespace vyxui {

// Supplies the brush and the message handling that the self-painting controls share. A control's
// window procedure offers each message to handlePainting first and goes on with its own handling
// only when that returns false.
HBRUSH panelBrush() {
    static const HBRUSH brush = CreateSolidBrush(kPanelColour);
    return brush;
}

bool handlePainting(HWND control, UINT message, LPARAM lParam, void (*paint)(HWND, HDC),
                    LRESULT& result) {
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            // WM_NCCREATE arrives while CreateWindowExW is still running, so paint callbacks find
            // the parameter in GWLP_USERDATA from the first paint on.
            SetWindowLongPtrW(control, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            return false;  // the default procedure goes on creating it
        }
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_PAINT: {
            PAINTSTRUCT paintStruct;
            const HDC dc = BeginPaint(control, &paintStruct);
            paint(control, dc);
            EndPaint(control, &paintStruct);
            result = 0;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace vyxui
