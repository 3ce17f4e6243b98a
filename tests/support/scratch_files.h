/*
 * Gives tests their file helpers through POSIX calls, so it builds only on systems that have them.
 * ScratchDirectory creates its directory in the constructor and owns it through the stored path,
 * which is empty if creation failed; the destructor removes the tree at that path. Listing for
 * tests and the recursive removal share entriesOf(). It defines the same names as
 * scratch_directory.h, so one source file can include only one of the two.
 */
#pragma once

// Files for tests: reading and writing them whole, their modes, and a scratch directory that
// cleans up after itself.

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace vyxtest {

// A file that cannot be opened gives an empty string, like an empty file.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool exists(const std::string& path) {
    struct stat info {};
    // lstat() does not follow links, so a dangling one counts as existing.
    return ::lstat(path.c_str(), &info) == 0;
}

inline mode_t modeOf(const std::string& path) {
    struct stat info {};
    // Masked modes reach at most 07777, so mode_t(-1) cannot be mistaken for one.
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

// A fresh directory under TMPDIR (or /tmp), removed with all it holds at the end.
class ScratchDirectory {
public:
    ScratchDirectory() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vyx-test.XXXXXX";
        // mkdtemp() needs the six X's at the end and overwrites them in place, so `pattern` holds
        // the real name afterwards. The directory is open to its owner only.
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchDirectory() {
        if (!path_.empty()) {
            removeTree(path_);
        }
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // The names in the directory, hidden ones included, sorted.
    std::vector<std::string> entries() const { return entriesOf(path_); }

    static std::vector<std::string> entriesOf(const std::string& directory) {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(directory.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != ".." && name != "lost+found") {
                    names.push_back(name);
                }
            }
            ::closedir(dir);
        }
        // readdir() promises no order.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    static void removeTree(const std::string& path) {
        struct stat info {};
        // lstat() reports a link to a directory as a link, so it is unlinked and its target is
        // left alone.
        if (::lstat(path.c_str(), &info) != 0) {
            return;
        }
        // The chmod comes first, since a directory without owner permissions can be neither listed
        // nor emptied.
        if (S_ISDIR(info.st_mode)) {
            ::chmod(path.c_str(), 0700);
            // entriesOf() has closed the directory and returned a full list before anything is
            // removed, so deletion does not disturb the reading and deep trees do not pile up open
            // handles. Children go first because rmdir() takes only an empty directory.
            for (const std::string& name : entriesOf(path)) {
                removeTree(path + "/" + name);
            }
            ::rmdir(path.c_str());
        } else {
            ::unlink(path.c_str());
        }
    }

    std::string path_;
};

// Sets the process's umask while it lives.
class UmaskScope {
public:
    // Setting the mask is also how the old one is learned; it applies to the whole process.
    explicit UmaskScope(mode_t mask) : previous_(::umask(mask)) {}
    ~UmaskScope() { ::umask(previous_); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t previous_;
};

}  // namespace vyxtest
