// SPDX-License-Identifier: MIT
#pragma once

// Panels: their own colour with a raised edge one pixel wide. A panel passes its controls'
// notifications on to the form and gives the radio buttons on it the panel's colours.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace vyxui {

bool registerPanelClass(HINSTANCE instance);

// A panel at `area` (in device pixels) of `parent`; Tab and the arrow keys go into it.
HWND createPanel(HINSTANCE instance, HWND parent, const RECT& area);

}  // namespace vyxui
