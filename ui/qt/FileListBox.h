// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QListWidget>
#include <QString>
#include <QTimer>

// The ordinary files of one directory whose names match a mask ("*.txt", in any letter case),
// sorted by name, names as stored (a name that is not valid UTF-8 is shown with replacement
// characters and kept as its bytes); directories and hidden files are left out. It starts at
// the process's current directory, and follows that directory's changes while it shows it:
// files that appear are added, files that go are dropped, and the selected entry stays
// selected while its file exists. Only a selection change by the user, by mouse or keyboard,
// emits fileClicked(); refilling the list does not. The entry with the keyboard focus is
// always the selected one: tabbing into a list with no selection focuses no entry, and the
// first arrow key selects the first file.
class FileListBox : public QListWidget {
    Q_OBJECT

public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString directory() const;
    QByteArray nativeDirectory() const { return directory_; }
    QString mask() const { return QStringLiteral("*.txt"); }

    // The selected entry's full path: the directory, "/" unless the directory already ends in
    // one, and the entry's name. Empty when no entry is selected. fileName() is for showing;
    // nativeFileName() is the path as the file system knows it.
    QString fileName() const;
    QByteArray nativeFileName() const;

    // Makes `path` the list's directory, keeps the mask and refills the list.
    void applyFilePath(const QString& path);
    void applyNativePath(const QByteArray& path);

signals:
    void fileClicked();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // Reads the directory again; with `keepSelection`, the selected file stays selected if it
    // is still there.
    void refill(bool keepSelection);
    void watch();

    QByteArray directory_;
    bool refilling_ = false;
    QFileSystemWatcher watcher_;
    QTimer changeDelay_;
};
