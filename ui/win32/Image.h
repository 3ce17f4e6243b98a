// SPDX-License-Identifier: MIT
#pragma once

// The image: the logo, unscaled at the designed resolution, from its top-left corner.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace vyxui {

bool registerImageClass(HINSTANCE instance);

// An image at `area` (in device pixels) of `parent` showing `bitmap`, which stays the
// caller's, drawn at `dpi` (the bitmap's pixels are designed pixels, at 96 DPI).
HWND createImage(HINSTANCE instance, HWND parent, const RECT& area, HBITMAP bitmap, int dpi);

}  // namespace vyxui
