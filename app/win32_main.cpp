// SPDX-License-Identifier: MIT
// vyxgen for Windows: marks itself running, starts the common controls and OLE (for drag and
// drop), creates the main window Form1, opens the paths on the command line if there are any
// ("vyxgen.exe FILE.txt…" or a folder), and runs the message loop until the window closes.
// --help and --version show their text instead (see showText()).

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "ApplicationTitle.h"
#include "StartArguments.h"
#include "Unit1.h"
#include "vyx/wide_text.h"

namespace {

// The text of --help or --version. A program of the GUI subsystem has no console of its own,
// and cmd does not wait for it: attached to cmd's console, its lines would come after the
// next prompt. So, as Windows' own GUI programs do (msiexec /?), the text shows in a message
// box; only where standard output is redirected to a file or a pipe, as a script does to
// read the version, is it written there, in UTF-8 with LF line ends, as vyxconv writes.
int showText(const std::string& text) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const DWORD type = output != nullptr && output != INVALID_HANDLE_VALUE
                           ? GetFileType(output)
                           : static_cast<DWORD>(FILE_TYPE_UNKNOWN);
    if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) {
        DWORD written = 0;
        return WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) !=
                           0 &&
                       written == text.size()
                   ? 0
                   : 1;
    }
    std::wstring program(32768, L'\0');
    program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
    const std::wstring caption = vyx::widen(vyxui::applicationTitle(vyx::narrow(program)));
    MessageBoxW(nullptr, vyx::widen(text).c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> given;
    for (int i = 1; arguments != nullptr && i < count; ++i) {
        given.emplace_back(arguments[i]);
    }
    LocalFree(arguments);
    std::vector<std::string> narrowed;
    for (const std::wstring& argument : given) {
        narrowed.push_back(vyx::narrow(argument));
    }
    const vyxui::StartArguments start = vyxui::startArguments(narrowed);
    if (start.action == vyxui::StartArguments::Action::Help) {
        return showText(vyxui::usageText());
    }
    if (start.action == vyxui::StartArguments::Action::Version) {
        return showText(vyxui::versionText(VYX_VERSION));
    }

    // The installer and the uninstaller look for this mutex (by the same name, in
    // packaging/windows/vyxgen.nsi) and ask for the window to be closed before they replace or
    // remove its files. Held until the process ends, which releases it however it ends; a
    // second copy running opens the same mutex, which is all it needs.
    CreateMutexW(nullptr, FALSE, L"Local\\io.github.vyxgen.vyxgen.running");
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    OleInitialize(nullptr);
    if (!TForm1::registerClasses(instance)) {
        return 1;
    }
    int status = 1;
    {
        TForm1 form(instance);
        if (form.create(showCommand)) {
            std::vector<std::wstring> paths;
            for (const std::size_t i : start.paths) {
                paths.push_back(given[i]);
            }
            if (!paths.empty()) {
                form.openArguments(paths);
            }
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                // Tab, the arrow keys within a group and Enter, as in a dialog.
                if (form.handle() == nullptr || !IsDialogMessageW(form.handle(), &message)) {
                    TranslateMessage(&message);
                    DispatchMessageW(&message);
                }
            }
            status = static_cast<int>(message.wParam);
        }
    }
    OleUninitialize();
    return status;
}
