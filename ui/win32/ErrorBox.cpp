// SPDX-License-Identifier: MIT
#include "ErrorBox.h"

#include <commctrl.h>

#include "ApplicationTitle.h"
#include "vyx/status.h"
#include "vyx/wide_text.h"

namespace vyxui {

namespace {

// Shows messages in modal boxes whose caption is derived from the program's own path. Errors and
// plain warnings go through showBox(), which converts UTF-8 to UTF-16; the warning with a preview
// button uses a task dialog and falls back to the plain box when that is unavailable or fails.
std::wstring caption() {
    // Room for the longest path Windows allows, 32767 characters and a null.
    std::wstring program(32768, L'\0');
    program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
    return vyx::widen(applicationTitle(vyx::narrow(program)));
}

void showBox(HWND owner, const std::string& text, UINT icon) {
    MessageBoxW(owner, vyx::widen(text).c_str(), caption().c_str(), icon | MB_OK);
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        // The break goes before each line once there is text, so "a" and "b" become "a\nb" with
        // none at the end.
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

}  // namespace

void showErrorBox(HWND owner, const std::string& message) {
    showBox(owner, vyx::messageForDisplay(message), MB_ICONERROR);
}

void showWarningBox(HWND owner, const std::vector<std::string>& lines) {
    showBox(owner, joined(lines), MB_ICONWARNING);
}

bool showWarningBoxWithPreview(HWND owner, const std::vector<std::string>& lines) {
    // Looked up, not imported: without comctl32 6 the program must still start.
    using TaskDialogFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
    // Finds the library only if it is already loaded; otherwise the plain box is shown.
    const HMODULE controls = GetModuleHandleW(L"comctl32.dll");
    const auto taskDialog = controls == nullptr
                                ? nullptr
                                : reinterpret_cast<TaskDialogFunction>(reinterpret_cast<void*>(
                                      GetProcAddress(controls, "TaskDialogIndirect")));
    if (taskDialog == nullptr) {
        showWarningBox(owner, lines);
        return false;
    }
    constexpr int kPreview = 100;
    // title and text are named variables because box keeps bare pointers into them until the
    // dialog closes.
    const std::wstring title = caption();
    const std::wstring text = vyx::widen(joined(lines));
    const TASKDIALOG_BUTTON preview{kPreview, L"Просмотр…"};
    TASKDIALOGCONFIG box{};
    box.cbSize = sizeof box;
    box.hwndParent = owner;
    box.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    box.dwCommonButtons = TDCBF_OK_BUTTON;
    box.pszWindowTitle = title.c_str();
    box.pszMainIcon = TD_WARNING_ICON;
    box.pszContent = text.c_str();
    box.cButtons = 1;
    box.pButtons = &preview;
    box.nDefaultButton = IDOK;
    int pressed = 0;
    if (FAILED(taskDialog(&box, &pressed, nullptr, nullptr))) {
        showWarningBox(owner, lines);
        return false;
    }
    // OK, Esc and the close button give other identifiers than 100, so they all return false.
    return pressed == kPreview;
}

}  // namespace vyxui
