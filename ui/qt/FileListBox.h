// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QListView>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "FolderEdits.h"

class FileListModel;
class FolderWatcher;

// The word lists of one directory: the ordinary files whose names end in ".txt", ".csv" or
// ".tsv" (in any letter case), in the lists' order (lessByName), names as stored (a name that is
// not valid UTF-8 is shown with replacement characters and kept as its bytes); directories and
// hidden files are left out. It starts at the process's current directory, and follows that
// directory while it shows it: a change is read on a thread of its own, and brought into the
// list a few rows at a time, so that a folder of thousands of word lists keeps the window
// responsive; the chosen entries stay chosen while their files exist, and the entries on
// screen stay where they are. Several entries can be chosen (Shift or Ctrl with a click or
// the arrow keys, Ctrl+A). Only a change of the choice by the user, by mouse or keyboard,
// emits fileClicked(); refilling the list does not. Tabbing into a list with nothing chosen
// focuses no entry, and the first arrow key chooses the first file.
class FileListBox : public QListView {
    Q_OBJECT

public:
    explicit FileListBox(QWidget* parent = nullptr);
    ~FileListBox() override;

    QString directory() const;
    QByteArray nativeDirectory() const { return directory_; }
    QString mask() const { return QStringLiteral("*.txt;*.csv;*.tsv"); }

    // The chosen entries' full paths, in the list's order: the directory, "/" unless the
    // directory already ends in one, and the entry's name. fileName() is the first, for
    // showing; empty when none is chosen. The native ones are the paths as the file system
    // knows them.
    QString fileName() const;
    QByteArray nativeFileName() const;
    QList<QByteArray> nativeFileNames() const;

    // The names shown, in order.
    QStringList entries() const;

    // Makes `path` the list's directory, keeps the mask and refills the list, with nothing
    // chosen.
    void applyFilePath(const QString& path);
    void applyNativePath(const QByteArray& path);

    // Reads the directory again now, keeping what is chosen.
    void refresh();

    // Chooses the entries of these names (as stored) and nothing else; the first gets the
    // focus frame and is brought into view.
    void choose(const std::vector<std::string>& names);

    // Whether a change in the directory is still being brought in.
    bool updating() const { return scanning_ || !edits_.empty(); }

    // Every entry's height in pixels: 13 as designed, less where the form is drawn smaller to
    // fit the screen.
    void setItemHeight(int pixels);
    int itemHeight() const { return itemHeight_; }

signals:
    void fileClicked();
    // Enter, or a double-click, on the entry at `path` (as the file system knows it).
    void fileActivated(const QByteArray& path);
    // A change in the directory has been brought in whole.
    void updated();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void activate(const QModelIndex& index);
    void startScan();
    void scanned(std::uint64_t generation, std::vector<std::string> names);
    void bringIn(std::vector<std::string> names);
    // Applies the edits waiting, for at most `budgetMs` (the rest after the window has had
    // its turn).
    void applySome(qint64 budgetMs);

    QByteArray directory_;
    FileListModel* model_;
    FolderWatcher* watcher_;
    bool refilling_ = false;
    int itemHeight_ = 13;
    QTimer changeDelay_;
    QTimer nextBatch_;
    // The folder is read again on this thread; a result for a directory no longer shown
    // (an older generation) is dropped.
    std::thread scanner_;
    bool scanning_ = false;
    bool scanAgain_ = false;
    std::uint64_t generation_ = 0;
    std::vector<std::string> wanted_;
    vyxui::FolderEditQueue edits_;
};
