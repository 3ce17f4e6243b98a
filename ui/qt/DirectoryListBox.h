// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QListWidget>
#include <QString>
#include <QTimer>

// A list of directories like a file dialog's tree: the root, each directory down to the
// current one, the current one (highlighted, with an open folder), then the current one's
// subdirectories in the lists' order (lessByName), each indented by its depth. It starts at
// the process's current directory. Double-clicking an entry other than the current one, or
// pressing Enter on it, makes that entry the current directory of the list and of the
// process, rebuilds the list and emits changed(); on the current one it reads the directory
// again and emits refreshed(). Subdirectories made or removed while the list shows them come
// and go by themselves, the highlighted entry kept. Names are kept as the file system stores
// them: one that is not valid UTF-8 is shown with replacement characters and still opens.
class DirectoryListBox : public QListWidget {
    Q_OBJECT

public:
    explicit DirectoryListBox(QWidget* parent = nullptr);

    // The current directory's full path, as shown and as the file system knows it.
    QString directory() const;
    QByteArray nativeDirectory() const { return directory_; }

    // Makes `path` the current directory. A directory that cannot be opened is reported in
    // the error box, by its path and the system's text; the list stays where it was, but
    // reads its subdirectories again, so that one that has gone is dropped.
    bool openDirectory(const QString& path);
    bool openNativeDirectory(const QByteArray& path);

signals:
    void changed();
    // Enter or a double-click on the current directory: the lists read it again.
    void refreshed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Fills the list; with `keepHighlight`, the highlighted entry stays highlighted if it is
    // still there (otherwise the current directory is).
    void rebuild(bool keepHighlight = false);
    QListWidgetItem* addEntry(const QByteArray& name, const QByteArray& path, int depth,
                              const QIcon& icon);
    void openEntry(const QListWidgetItem* item);

    QByteArray directory_;
    class FolderWatcher* watcher_;
    QTimer changeDelay_;
};
