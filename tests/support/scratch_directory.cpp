// SPDX-License-Identifier: MIT
#include "scratch_directory.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace vyxtest {

// On Windows a path built straight from a std::string is read in the ANSI code page, so names
// outside it would be garbled; going through u8path() keeps them whole.
fs::path pathOf(const std::string& utf8) {
    return fs::u8path(utf8);
}

// Relies on C++17, where u8string() returns a std::string; from C++20 on it returns std::u8string
// and this return no longer compiles.
std::string utf8Of(const fs::path& path) {
    return path.u8string();
}

// A file that cannot be opened reads as an empty string, just as an empty file does. Binary mode
// keeps CR LF pairs as they stand on Windows.
std::string readFile(const std::string& path) {
    std::ifstream in(pathOf(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces what the file held. The parent directory must exist already, as opening a stream
// creates no directories.
void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(pathOf(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool exists(const std::string& path) {
    std::error_code error;
    // On an error symlink_status() gives a status that exists() counts as false, so nothing is
    // thrown.
    return fs::exists(fs::symlink_status(pathOf(path), error));
}

std::string currentDirectory() {
    std::error_code error;
    return utf8Of(fs::current_path(error));
}

bool changeDirectory(const std::string& path) {
    std::error_code error;
    fs::current_path(pathOf(path), error);
    return !error;
}

namespace {

// Makes everything under `path` writable again, so that it can be removed.
void makeRemovable(const fs::path& path) {
    std::error_code error;
    // Looks at a link itself and stops there, so that permissions are not changed on a target
    // outside the tree.
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || fs::is_symlink(status)) {
        return;
    }
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // Windows refuses to delete a file while this attribute is set.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        SetFileAttributesW(path.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
    }
#endif
    if (fs::is_directory(status)) {
        // Comes before the listing: reading a directory and removing its entries need the owner's
        // read, write and search permissions. The iterator below sets `error` anew, so a failure
        // here does not by itself end the walk.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, error);
        for (fs::directory_iterator it(path, error), end; !error && it != end;
             it.increment(error)) {
            makeRemovable(it->path());
        }
    }
}

}  // namespace

ScratchDirectory::ScratchDirectory() {
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    std::random_device seed;
    std::mt19937_64 random(seed());
    // create_directory() returns false without an error when the name is taken, so another number
    // is tried. After 100 failures path_ stays empty, which the destructor takes as nothing to
    // remove.
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        const fs::path candidate = base / ("vyx-test-" + std::to_string(random() % 1000000000));
        if (fs::create_directory(candidate, error) && !error) {
            // Resolves links in the temporary directory's path, so that path_ can be compared with
            // paths the system reports, such as the working directory. If that fails, the
            // unresolved path serves.
            path_ = utf8Of(fs::canonical(candidate, error));
            if (error) {
                path_ = utf8Of(candidate);
            }
        }
    }
}

ScratchDirectory::~ScratchDirectory() {
    if (!path_.empty()) {
        makeRemovable(pathOf(path_));
        std::error_code error;
        fs::remove_all(pathOf(path_), error);
    }
}

std::string ScratchDirectory::operator/(const std::string& name) const {
    std::string result = path_;
    // Adds a separator only where path_ does not end in one; on Windows a closing '/' counts too.
    // With an empty path_ the name is returned unchanged.
    if (!result.empty() && result.back() != kSeparator && result.back() != '/') {
        result += kSeparator;
    }
    return result + name;
}

std::vector<std::string> ScratchDirectory::entriesOf(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code error;
    // A directory that cannot be opened gives an empty list. The iterator itself leaves out "."
    // and "..".
    for (fs::directory_iterator it(pathOf(directory), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = utf8Of(it->path().filename());
        if (name != "lost+found") {
            names.push_back(name);
        }
    }
    // The iteration order is unspecified; sorting lets tests compare the list with a fixed one.
    std::sort(names.begin(), names.end());
    return names;
}

#ifdef _WIN32

bool setReadOnly(const std::string& path, bool readOnly) {
    const std::wstring wide = pathOf(path).wstring();
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    const DWORD changed = readOnly ? attributes | FILE_ATTRIBUTE_READONLY
                                   : attributes & ~DWORD{FILE_ATTRIBUTE_READONLY};
    // FILE_ATTRIBUTE_NORMAL is how Windows spells "no attributes". When read-only was the only bit
    // set, clearing it leaves 0, and NORMAL is passed instead.
    return SetFileAttributesW(wide.c_str(), changed != 0 ? changed : FILE_ATTRIBUTE_NORMAL) != 0;
}

bool isReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(pathOf(path).wstring().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

#else

mode_t modeOf(const std::string& path) {
    struct stat info {};
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644
    // becomes 0644. No masked value can equal mode_t(-1).
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

bool setMode(const std::string& path, mode_t mode) {
    // chmod() follows a symbolic link, whereas modeOf() reads the link itself.
    return ::chmod(path.c_str(), mode) == 0;
}

bool isAdministrator() {
    return ::geteuid() == 0;
}

// umask() can only be read by setting it, so one call does both. The mask belongs to the whole
// process: nested scopes must end in reverse order, and other threads creating files are affected
// too.
UmaskScope::UmaskScope(mode_t mask) : previous_(::umask(mask)) {}
UmaskScope::~UmaskScope() {
    ::umask(previous_);
}

#endif

}  // namespace vyxtest
