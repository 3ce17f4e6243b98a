// SPDX-License-Identifier: MIT
// drop_files.exe PATH...: drops the paths on the running vyxgen window as a program that drops
// files without OLE does: an HDROP (DROPFILES and the paths, wide, each ended by a NUL and
// the list by another) posted as WM_DROPFILES to the window found by its class. For the
// window test under Wine; exits with 1 when there is no window.
//
// Windows carries an HDROP from GlobalAlloc over to another process; Wine does not, so the
// block is written into the window's process instead, as fixed memory there (GlobalLock
// hands such a pointer back as it is).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>

int main() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring paths;
    for (int i = 1; i < count; ++i) {
        paths += arguments[i];
        paths += L'\0';
    }
    paths += L'\0';
    LocalFree(arguments);

    const HWND window = FindWindowW(L"TForm1", nullptr);
    if (window == nullptr) {
        return 1;
    }
    const std::size_t bytes = paths.size() * sizeof(wchar_t);
    std::string block(sizeof(DROPFILES) + bytes, '\0');
    DROPFILES drop{};
    drop.pFiles = sizeof(DROPFILES);
    drop.fWide = TRUE;
    std::memcpy(block.data(), &drop, sizeof drop);
    std::memcpy(block.data() + sizeof drop, paths.data(), bytes);

    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
    void* remote = process == nullptr ? nullptr
                                      : VirtualAllocEx(process, nullptr, block.size(),
                                                       MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (remote == nullptr ||
        !WriteProcessMemory(process, remote, block.data(), block.size(), nullptr)) {
        return 1;
    }
    CloseHandle(process);
    return PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0) ? 0 : 1;
}
