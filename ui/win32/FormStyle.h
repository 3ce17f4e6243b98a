// SPDX-License-Identifier: MIT
#pragma once

// The form's colours, shared by the controls that paint themselves.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace vyxui {

constexpr COLORREF kFormColour = RGB(122, 49, 0);
constexpr COLORREF kPanelColour = RGB(148, 63, 0);
constexpr COLORREF kLabelColour = RGB(255, 255, 0);
constexpr COLORREF kHeadingColour = RGB(128, 128, 0);

// The panels' colour as a brush, made once.
HBRUSH panelBrush();

// What every control that paints itself does alike: it keeps its creation parameter (its
// style or picture) and paints the whole of its area, so nothing need be erased first. True
// when `message` was answered, with the answer in `result`.
bool handlePainting(HWND control, UINT message, LPARAM lParam, void (*paint)(HWND, HDC),
                    LRESULT& result);

}  // namespace vyxui
