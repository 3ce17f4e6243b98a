// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QListWidget>
#include <QString>

// A list of directories like a file dialog's tree: the root, each directory down to the
// current one, the current one (highlighted, with an open folder), then the current one's
// subdirectories by name, each indented by its depth. It starts at the process's current
// directory. Double-clicking an entry other than the current one, or pressing Enter on it,
// makes that entry the current directory of the list and of the process, rebuilds the list
// and emits changed(). Names are kept as the file system stores them: one that is not valid
// UTF-8 is shown with replacement characters and still opens.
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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void rebuild();
    void addEntry(const QByteArray& name, const QByteArray& path, int depth, const QIcon& icon);
    void openEntry(const QListWidgetItem* item);

    QByteArray directory_;
};
