// SPDX-License-Identifier: MIT
// vyxgen for Windows: starts the common controls, creates the main window Form1 and runs the
// message loop until it closes. The command line is not read.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>

#include "Unit1.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    if (!TForm1::registerClasses(instance)) {
        return 1;
    }
    TForm1 form(instance);
    if (!form.create(showCommand)) {
        return 1;
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab, the arrow keys within a group and Enter, as in a dialog.
        if (form.handle() == nullptr || !IsDialogMessageW(form.handle(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
