// SPDX-License-Identifier: MIT
#include "NativeNames.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vyxui {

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

QByteArray joinNative(const QByteArray& directory, const QByteArray& name) {
    return directory.endsWith('/') ? directory + name : directory + '/' + name;
}

namespace {

bool endsWithIgnoringCase(const QByteArray& name, const QByteArray& suffix) {
    return name.size() >= suffix.size() &&
           name.right(suffix.size()).compare(suffix, Qt::CaseInsensitive) == 0;
}

void sortByShownName(std::vector<QByteArray>& names) {
    std::sort(names.begin(), names.end(), [](const QByteArray& a, const QByteArray& b) {
        const int shown = QString::compare(displayName(a), displayName(b), Qt::CaseInsensitive);
        return shown != 0 ? shown < 0 : a < b;
    });
}

}  // namespace

bool listDirectory(const QByteArray& directory, EntryKind kind, const QByteArray& suffix,
                   std::vector<QByteArray>& names, int& error) {
    names.clear();
    DIR* dir = ::opendir(directory.constData());
    if (dir == nullptr) {
        error = errno;
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.')) {
            continue;
        }
        if (kind == EntryKind::Files && !endsWithIgnoringCase(name, suffix)) {
            continue;
        }
        struct stat information {};
        if (::stat(joinNative(directory, name).constData(), &information) != 0) {
            continue;
        }
        const bool wanted = kind == EntryKind::Directories ? S_ISDIR(information.st_mode)
                                                           : S_ISREG(information.st_mode);
        if (wanted) {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    sortByShownName(names);
    error = 0;
    return true;
}

}  // namespace vyxui
