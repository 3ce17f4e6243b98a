// SPDX-License-Identifier: MIT
// vyxgen for Windows: marks itself running, starts the common controls and OLE (for drag and
// drop), creates the main window Form1, opens the path on the command line if there is one
// ("vyxgen.exe FILE.txt" or a folder), and runs the message loop until the window closes.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

#include "Unit1.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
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
            int count = 0;
            LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
            if (arguments != nullptr && count > 1) {
                form.openArgument(arguments[1]);
            }
            LocalFree(arguments);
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
