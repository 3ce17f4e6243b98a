// SPDX-License-Identifier: MIT
#include "FolderWatcher.h"

#include <vector>

namespace {

// How long a folder must be quiet before its list is read again: a program saving a file in
// steps, or many files copied in, costs one reading.
constexpr DWORD kQuietMs = 50;

}  // namespace

void FolderWatcher::start(const std::wstring& directory, DWORD changes, Filter relevant,
                          std::function<void()> settled, HWND window, UINT message) {
    stop();
    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE stopEvent = stop_;
    thread_ = std::thread([=] {
        const HANDLE folder =
            CreateFileW(directory.c_str(), FILE_LIST_DIRECTORY,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
        if (folder == INVALID_HANDLE_VALUE) {
            return;
        }
        OVERLAPPED overlapped{};
        overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::vector<DWORD> buffer(16384);  // DWORD-aligned, as the system asks
        const auto tell = [&] {
            settled();
            PostMessageW(window, message, 0, 0);
        };
        bool reading = false;
        bool pending = false;  // a change that matters, not yet told
        for (;;) {
            if (!reading) {
                ResetEvent(overlapped.hEvent);
                if (!ReadDirectoryChangesW(folder, buffer.data(),
                                           static_cast<DWORD>(buffer.size() * sizeof(DWORD)), FALSE,
                                           changes, nullptr, &overlapped, nullptr)) {
                    // The folder has gone: what the list shows goes with it.
                    tell();
                    break;
                }
                reading = true;
            }
            const HANDLE handles[] = {stopEvent, overlapped.hEvent};
            const DWORD woken =
                WaitForMultipleObjects(2, handles, FALSE, pending ? kQuietMs : INFINITE);
            if (woken == WAIT_OBJECT_0) {
                break;
            }
            if (woken == WAIT_TIMEOUT) {
                pending = false;
                tell();
                continue;
            }
            reading = false;
            DWORD bytes = 0;
            if (!GetOverlappedResult(folder, &overlapped, &bytes, FALSE) || bytes == 0) {
                pending = true;  // more changes than the buffer held: read the folder again
                continue;
            }
            const auto* base = reinterpret_cast<const BYTE*>(buffer.data());
            for (DWORD at = 0;;) {
                const auto* change = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(base + at);
                if (!pending && relevant(std::wstring(change->FileName,
                                                      change->FileNameLength / sizeof(wchar_t)))) {
                    pending = true;
                }
                if (change->NextEntryOffset == 0) {
                    break;
                }
                at += change->NextEntryOffset;
            }
        }
        if (reading) {
            CancelIo(folder);
            DWORD bytes = 0;
            GetOverlappedResult(folder, &overlapped, &bytes, TRUE);
        }
        CloseHandle(overlapped.hEvent);
        CloseHandle(folder);
    });
}

void FolderWatcher::stop() {
    if (thread_.joinable()) {
        SetEvent(stop_);
        thread_.join();
    }
    if (stop_ != nullptr) {
        CloseHandle(stop_);
        stop_ = nullptr;
    }
}
