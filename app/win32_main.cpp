// SPDX-License-Identifier: MIT
// vyxgen for Windows: starts the common controls and OLE (for drag and drop), creates the
// main window Form1, opens the path on the command line if there is one ("vyxgen.exe
// FILE.txt" or a folder), and runs the message loop until the window closes.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>
#include <shellapi.h>

#include "Unit1.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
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
