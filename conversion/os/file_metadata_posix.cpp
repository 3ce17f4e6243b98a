// SPDX-License-Identifier: MIT
#include "os/file_metadata_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#endif

#include "os/posix_calls.h"

namespace vyx::platform {

mode_t newFileMode() {
    // The umask is read where the system shows it (Linux 4.7 and later): setting it to read
    // it back would change it for a moment for every thread of the program.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0) {
            return 0666 & ~static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
        }
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

#ifdef __linux__

namespace {

// The value of attribute `name` of `path` (the link itself if it is one), or false.
bool attributeOf(const std::string& path, const char* name, std::vector<char>& value) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = ::lgetxattr(path.c_str(), name, nullptr, 0);
        if (size < 0) {
            return false;
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::lgetxattr(path.c_str(), name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) {  // ERANGE: it grew meanwhile
            return false;
        }
    }
    return false;
}

}  // namespace

void copyExtendedAttributes(const std::string& from, int fd) {
    std::vector<char> names;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = ::llistxattr(from.c_str(), nullptr, 0);
        if (size <= 0) {
            return;
        }
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::llistxattr(from.c_str(), names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) {
            return;
        }
        names.clear();
    }
    std::vector<char> value;
    for (std::size_t start = 0; start < names.size();) {
        const char* name = names.data() + start;
        start += std::char_traits<char>::length(name) + 1;
        if (attributeOf(from, name, value)) {
            // Refused (no user attributes on this file system, a security label only the
            // administrator may set): left out.
            ::fsetxattr(fd, name, value.data(), value.size(), 0);
        }
    }
}

bool inheritDefaultAccessControlList(const std::string& directory, int fd) {
    std::vector<char> list;
    if (!attributeOf(directory, "system.posix_acl_default", list) || list.size() < 4) {
        return false;
    }
    // As the system masks the default list when it creates a file (posix_acl_create_masq):
    // the owner's, the others' and the mask's permissions (the owning group's where there is
    // no mask) are cut down to those of mode 0666; the file's mode follows from the list.
    constexpr std::uint16_t kUserObject = 0x01, kGroupObject = 0x04, kMask = 0x10, kOther = 0x20;
    constexpr std::size_t kEntry = 8;  // tag (2 bytes), permissions (2), id (4), little-endian
    bool hasMask = false;
    for (std::size_t at = 4; at + kEntry <= list.size(); at += kEntry) {
        hasMask = hasMask || static_cast<unsigned char>(list[at]) == kMask;
    }
    for (std::size_t at = 4; at + kEntry <= list.size(); at += kEntry) {
        const std::uint16_t tag =
            static_cast<unsigned char>(list[at]) |
            static_cast<std::uint16_t>(static_cast<unsigned char>(list[at + 1]) << 8);
        if (tag == kUserObject || tag == kOther || tag == kMask ||
            (tag == kGroupObject && !hasMask)) {
            list[at + 2] = static_cast<char>(list[at + 2] & 06);  // 0666: no execute bit
        }
    }
    return ::fsetxattr(fd, "system.posix_acl_access", list.data(), list.size(), 0) == 0;
}

bool appendOnlyDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    const bool appendOnly = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL);
    ::close(fd);
    return appendOnly;
}

#else

void copyExtendedAttributes(const std::string&, int) {}

bool inheritDefaultAccessControlList(const std::string&, int) {
    return false;
}

bool appendOnlyDirectory(const std::string&) {
    return false;
}

#endif

}  // namespace vyx::platform
