// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QObject>
#include <functional>

class QSocketNotifier;

// Tells when entries of one folder come, go or are renamed (through inotify), for the names
// that matter to a list: `relevant` is asked of each, with whether the entry is a directory.
// Writing into a file already there is not heard at all, so an idle window spends nothing
// while another program writes in its folder; nor are names that do not matter acted on. The
// folder itself going, or the system losing count, always tells. A folder named by any bytes
// can be watched.
class FolderWatcher : public QObject {
    Q_OBJECT

public:
    using Filter = std::function<bool(const char* name, bool isDirectory)>;

    FolderWatcher(Filter relevant, QObject* parent = nullptr);
    ~FolderWatcher() override;

    // Watches `directory` instead of the folder before (the same folder goes on being
    // watched); an empty path watches nothing.
    void watch(const QByteArray& directory);

signals:
    void changed();

private:
    void readEvents();

    Filter relevant_;
    QByteArray directory_;
    int descriptor_ = -1;
    int watch_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};
