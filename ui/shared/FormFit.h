// SPDX-License-Identifier: MIT
#pragma once

// How large both windows draw their form. The form is designed in pixels at 96 DPI and drawn
// at the screen's scale; where that would not fit the work area (150% on an 800-pixel-high
// screen needs about 920 pixels, 125% on a 1366×768 laptop about 800), it is drawn at the
// largest scale that fits instead, so that it shrinks as a whole: controls, fonts and the logo
// in proportion, the look unchanged.

namespace vyxui {

// The form's designed size, in pixels at 96 DPI (its client area).
constexpr int kFormWidth = 441;
constexpr int kFormHeight = 611;

// The scale to draw the form at: `screenScale` (device pixels per designed pixel: 1.5 at
// 150%), or less where the form at that scale, with `frameWidth`×`frameHeight` device pixels
// of window frame around it (borders and title bar), would not fit a work area of
// `workWidth`×`workHeight` device pixels. Never more than `screenScale`; never less than a
// quarter, however small the work area.
double fittingScale(double screenScale, int workWidth, int workHeight, int frameWidth,
                    int frameHeight);

}  // namespace vyxui
