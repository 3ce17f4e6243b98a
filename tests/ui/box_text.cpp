// SPDX-License-Identifier: MIT
// box_text.exe CAPTION: prints, in UTF-8, the text of the message box with that caption (its
// static controls' texts, one a line), so that the window test under Wine can read what a
// box says. Exits with 1 when there is no such box.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

BOOL CALLBACK printStatic(HWND child, LPARAM) {
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    if (lstrcmpiW(className, L"Static") != 0) {
        return TRUE;
    }
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(child)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(child, text.data(), static_cast<int>(text.size()))));
    if (!text.empty()) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                             nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                            size, nullptr, nullptr);
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
        std::fputc('\n', stdout);
    }
    return TRUE;
}

}  // namespace

int main() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const HWND box = count > 1 ? FindWindowW(L"#32770", arguments[1]) : nullptr;
    LocalFree(arguments);
    if (box == nullptr) {
        return 1;
    }
    EnumChildWindows(box, printStatic, 0);
    return 0;
}
