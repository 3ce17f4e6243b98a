// SPDX-License-Identifier: MIT
#include "NativeNames.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "NameOrder.h"

namespace vyxui {

// The buffer starts at 4096 bytes and doubles while getcwd() reports ERANGE, so a long path still
// comes back byte for byte. On any other error Qt's idea of the directory is encoded instead.
QByteArray currentNativeDirectory() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return QFile::encodeName(QDir::currentPath());
        }
        buffer.resize(buffer.size() * 2);
    }
    return QByteArray(buffer.data());
}

QString displayName(const QByteArray& native) {
    return QString::fromUtf8(native);
}

QString displayName(const std::string& native) {
    return QString::fromUtf8(native.data(), static_cast<qsizetype>(native.size()));
}

// "/home" and "a.txt" give "/home/a.txt", while "/" and "a.txt" give "/a.txt", with no second
// slash.
QByteArray joinNative(const QByteArray& directory, const QByteArray& name) {
    return directory.endsWith('/') ? directory + name : directory + '/' + name;
}

bool listDirectory(const QByteArray& directory, EntryKind kind, std::vector<std::string>& names,
                   int& error) {
    // Cleared before the folder is opened, so a failure leaves no names from an earlier call.
    names.clear();
    const int descriptor = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = descriptor < 0 ? nullptr : ::fdopendir(descriptor);
    if (dir == nullptr) {
        // Saved before close(), which may itself change errno.
        error = errno;
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        return false;
    }
    const bool wantDirectories = kind == EntryKind::Directories;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        // The dot test also drops "." and "..", which readdir() returns too.
        if (name[0] == '.' || (!wantDirectories && !isWordListName(name))) {
            continue;
        }
        // The entry's type comes with it on most file systems; only links, and file systems
        // that do not tell, need a look at what the entry is.
        bool wanted = wantDirectories ? entry->d_type == DT_DIR : entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat information {};
            // Flags of 0 make fstatat() follow links, so a link counts as what it points to and a
            // broken one is left out. The name is resolved against the descriptor, which stays
            // open until closedir() closes it.
            wanted =
                ::fstatat(descriptor, name, &information, 0) == 0 &&
                (wantDirectories ? S_ISDIR(information.st_mode) : S_ISREG(information.st_mode));
        }
        if (wanted) {
            names.emplace_back(name);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return lessByName(a, b); });
    error = 0;
    return true;
}

GivenPath givenPath(const QByteArray& path) {
    // An empty path becomes the current directory here, once the loop below takes off the joined
    // slash.
    QByteArray full = path.startsWith('/') ? path : joinNative(currentNativeDirectory(), path);
    // "/a/b//" becomes "/a/b", so the last slash stands before the name; a lone "/" is kept.
    while (full.size() > 1 && full.endsWith('/')) {
        full.chop(1);
    }
    GivenPath given;
    struct stat information {};
    // Any failure of stat() counts as missing, a broken link or a folder that may not be searched
    // included.
    const bool exists = ::stat(full.constData(), &information) == 0;
    if (exists && S_ISDIR(information.st_mode)) {
        given.kind = PathKind::Folder;
        given.folder = full.toStdString();
        return given;
    }
    const qsizetype slash = full.lastIndexOf('/');
    // "/home/a.txt" has its last slash at 5, giving "/home" and "a.txt"; "/a.txt" has it at 0,
    // where left(0) would give an empty folder.
    given.folder = slash == 0 ? std::string("/") : full.left(slash).toStdString();
    given.name = full.mid(slash + 1).toStdString();
    if (!exists) {
        given.kind = PathKind::Missing;
    } else {
        given.kind = S_ISREG(information.st_mode) && isWordListName(given.name)
                         ? PathKind::WordList
                         : PathKind::OtherFile;
    }
    return given;
}

}  // namespace vyxui
