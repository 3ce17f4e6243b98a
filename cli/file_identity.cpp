// SPDX-License-Identifier: MIT
#include "file_identity.h"

#include "vyx/wide_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace vyxconv {

// Asks the system for the numbers that identify a file, by an opened handle on Windows and by
// lstat on POSIX, and leaves `identity` unchanged on failure.
bool identify(const std::string& path, FileIdentity& identity) {
#ifdef _WIN32
    const std::wstring wide = vyx::widen(path);
    if (wide.empty()) {
        return false;
    }
    // Access 0 asks for attributes only, not contents. The backup flag lets folders be opened, and
    // the reparse flag opens a link itself, as lstat does.
    const HANDLE handle = CreateFileW(
        wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool found = GetFileInformationByHandle(handle, &information) != 0;
    CloseHandle(handle);
    if (found) {
        identity.device = information.dwVolumeSerialNumber;
        // Widened before the shift, as a 32-bit value can't be shifted by 32: high 1 and low 2
        // give 0x100000002.
        identity.file =
            (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    }
    return found;
#else
    struct stat information {};
    if (::lstat(path.c_str(), &information) != 0) {
        return false;
    }
    identity.device = static_cast<std::uint64_t>(information.st_dev);
    identity.file = static_cast<std::uint64_t>(information.st_ino);
    return true;
#endif
}

}  // namespace vyxconv
