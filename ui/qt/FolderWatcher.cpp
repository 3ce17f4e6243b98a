// SPDX-License-Identifier: MIT
#include "FolderWatcher.h"

#include <QSocketNotifier>
#include <cstring>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Entries created, removed and renamed, and the folder itself removed or moved. Not
// IN_MODIFY or IN_ATTRIB: what happens inside a file does not change the lists.
constexpr std::uint32_t kEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                  IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

FolderWatcher::FolderWatcher(Filter relevant, QObject* parent)
    : QObject(parent), relevant_(std::move(relevant)) {
    descriptor_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor_ >= 0) {
        notifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &FolderWatcher::readEvents);
    }
}

FolderWatcher::~FolderWatcher() {
    if (descriptor_ >= 0) {
        delete notifier_;
        ::close(descriptor_);
    }
}

void FolderWatcher::watch(const QByteArray& directory) {
    if (descriptor_ < 0 || (watch_ >= 0 && directory == directory_)) {
        return;
    }
    if (watch_ >= 0) {
        ::inotify_rm_watch(descriptor_, watch_);
        watch_ = -1;
    }
    directory_ = directory;
    if (!directory.isEmpty()) {
        watch_ = ::inotify_add_watch(descriptor_, directory.constData(), kEvents);
    }
}

void FolderWatcher::readEvents() {
    alignas(inotify_event) char buffer[16384];
    bool tell = false;
    for (;;) {
        const ssize_t length = ::read(descriptor_, buffer, sizeof buffer);
        if (length <= 0) {
            break;
        }
        for (ssize_t at = 0; at < length;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof(inotify_event);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                tell = true;
            } else if (event.wd != watch_ || tell) {
                continue;  // a folder watched before, or already told
            } else if ((event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0) {
                // The folder is gone or elsewhere: watched anew when it is shown again.
                if ((event.mask & IN_MOVE_SELF) != 0) {
                    ::inotify_rm_watch(descriptor_, watch_);
                }
                watch_ = -1;
                tell = true;
            } else if (event.len > 0) {
                tell = relevant_(name, (event.mask & IN_ISDIR) != 0);
            }
        }
    }
    if (tell) {
        emit changed();
    }
}
