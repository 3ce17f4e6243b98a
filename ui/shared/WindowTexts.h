// SPDX-License-Identifier: MIT
#pragma once

// Texts that both windows show in the same words.

namespace vyxui {

// The window's caption.
constexpr const char* kWindowCaption = "VYX Card Generator V1.3";

}  // namespace vyxui
