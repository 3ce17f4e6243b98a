#pragma once

#include <QListWidget>
#include <QString>

// A list of directories like a file dialog's tree: the root, each directory down to the
// current one, the current one (highlighted, with an open folder), then the current one's
// subdirectories by name, each indented by its depth. It starts at the process's current
// directory. Double-clicking an entry other than the current one, or pressing Enter on it,
// makes that entry the current directory of the list and of the process, rebuilds the list
// and emits changed().
class DirectoryListBox : public QListWidget {
    Q_OBJECT

public:
    explicit DirectoryListBox(QWidget* parent = nullptr);

    // The current directory's full path.
    QString directory() const { return directory_; }

    // Makes `path` the current directory. A directory that cannot be opened is reported in
    // the error box with the system's text, and the list stays where it was.
    bool openDirectory(const QString& path);

signals:
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void rebuild();
    void addEntry(const QString& text, const QString& path, int depth, const QIcon& icon);
    void openEntry(const QListWidgetItem* item);

    QString directory_;
};
