#pragma once

#include <QListWidget>
#include <QString>

// The ordinary files of one directory whose names match a mask ("*.txt", in any letter case),
// sorted by name, names as stored; directories and hidden files are left out. It starts at
// the process's current directory. Only a selection change by the user, by mouse or keyboard,
// emits fileClicked(); refilling the list does not.
class FileListBox : public QListWidget {
    Q_OBJECT

public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString directory() const { return directory_; }
    QString mask() const { return mask_; }

    // The selected entry's full path: the directory, "/" unless the directory already ends in
    // one, and the entry's name. Empty when no entry is selected.
    QString fileName() const;

    // Makes `path` the list's directory, keeps the mask and refills the list.
    void applyFilePath(const QString& path);

signals:
    void fileClicked();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;

private:
    void refill();

    QString directory_;
    QString mask_ = QStringLiteral("*.txt");
    bool refilling_ = false;
};
