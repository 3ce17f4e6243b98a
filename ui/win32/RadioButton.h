// SPDX-License-Identifier: MIT
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace vyxui {

// The radio buttons have no caption of their own (their captions are labels beside them), so
// the system's focus frame, drawn around the caption, would not show. This gives `button` a
// dotted frame around its whole area while it has the keyboard focus, as the system shows
// focus cues (once the keyboard is in use).
void showFocusMark(HWND button);

}  // namespace vyxui
