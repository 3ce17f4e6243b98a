// SPDX-License-Identifier: MIT
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <functional>
#include <string>
#include <thread>

// Watches one folder on a thread of its own (ReadDirectoryChangesW) for the changes a list
// cares about: names made, removed or renamed, of files or of directories as `changes`
// says (FILE_NOTIFY_CHANGE_FILE_NAME or _DIR_NAME), and of those only the names `relevant`
// picks. Writing into a file already there is not heard, so an idle window spends nothing
// while another program writes in its folder. Once a burst of changes has settled, it runs
// `settled` on its thread (to read the folder again there) and posts `message` to `window`.
class FolderWatcher {
public:
    using Filter = std::function<bool(const std::wstring& name)>;

    FolderWatcher() = default;
    ~FolderWatcher() { stop(); }
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Watches `directory` instead of the folder before.
    void start(const std::wstring& directory, DWORD changes, Filter relevant,
               std::function<void()> settled, HWND window, UINT message);
    // Stops watching; returns once the thread has ended.
    void stop();

private:
    std::thread thread_;
    HANDLE stop_ = nullptr;
};
