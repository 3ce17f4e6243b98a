// SPDX-License-Identifier: MIT
#include "ErrorBox.h"

#include "ApplicationTitle.h"
#include "vyx/status.h"
#include "vyx/wide_text.h"

namespace vyxui {

void showErrorBox(HWND owner, const std::string& message) {
    std::wstring program(32768, L'\0');
    program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
    const std::wstring caption = vyx::widen(applicationTitle(vyx::narrow(program)));
    MessageBoxW(owner, vyx::widen(vyx::messageForDisplay(message)).c_str(), caption.c_str(),
                MB_ICONERROR | MB_OK);
}

}  // namespace vyxui
