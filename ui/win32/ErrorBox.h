// SPDX-License-Identifier: MIT
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

namespace vyxui {

// Shows a failure the way the program shows every failure: a modal box owned by `owner`
// with the error icon, one OK button, the application title as its caption and `message`
// (UTF-8) as its text, with "." appended by the usual rule. Returns when the user has closed
// it.
void showErrorBox(HWND owner, const std::string& message);

// Shows what a run that went through wants the user to know: as the error box, with the
// warning icon and one line each.
void showWarningBox(HWND owner, const std::vector<std::string>& lines);

// The warning box after a run of one word list, with «Просмотр…» beside OK: true when the
// user chose to look at the list in the preview window. Where the system has no task dialogs
// (comctl32 before version 6), the plain warning box.
bool showWarningBoxWithPreview(HWND owner, const std::vector<std::string>& lines);

}  // namespace vyxui
