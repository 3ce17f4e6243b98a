// SPDX-License-Identifier: MIT
#include "ErrorBox.h"

#include "ApplicationTitle.h"
#include "vyx/status.h"
#include "vyx/wide_text.h"

namespace vyxui {

namespace {

void showBox(HWND owner, const std::string& text, UINT icon) {
    std::wstring program(32768, L'\0');
    program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
    const std::wstring caption = vyx::widen(applicationTitle(vyx::narrow(program)));
    MessageBoxW(owner, vyx::widen(text).c_str(), caption.c_str(), icon | MB_OK);
}

}  // namespace

void showErrorBox(HWND owner, const std::string& message) {
    showBox(owner, vyx::messageForDisplay(message), MB_ICONERROR);
}

void showWarningBox(HWND owner, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? "" : "\n") + line;
    }
    showBox(owner, text, MB_ICONWARNING);
}

}  // namespace vyxui
