// SPDX-License-Identifier: MIT
#pragma once

// Labels: text drawn in their font and yellow on their parent panel's colour or their own.
// A label on one line sizes itself to its text.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace vyxui {

bool registerLabelClass(HINSTANCE instance);

// A label at `area` (in device pixels) of `parent`; `format` takes DrawText's flags.
// `background` CLR_INVALID paints it in the panel's colour.
HWND createLabel(HINSTANCE instance, HWND parent, const RECT& area, const wchar_t* text, HFONT font,
                 UINT format, COLORREF background = CLR_INVALID);

// Centres the label's text vertically in its area, as well as its format places it.
void centreLabelVertically(HWND label);

// A click on the label focuses and presses `button`, as on a caption.
void setLabelClicks(HWND label, HWND button);

}  // namespace vyxui
