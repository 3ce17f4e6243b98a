// SPDX-License-Identifier: MIT
#include "DirectoryListBox.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <cerrno>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ErrorBox.h"
#include "FolderWatcher.h"
#include "NativeNames.h"
#include "WindowMessages.h"

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int DepthRole = Qt::UserRole + 1;
constexpr int IndentPerLevel = 8;
// A burst of changes (a folder tree unpacked) rebuilds the list once.
constexpr int ChangeDelayMs = 50;

// Draws each entry moved right by its depth, so the list reads like a tree.
class IndentingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        indented.rect.setLeft(indented.rect.left() + indent(index));
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += indent(index);
        return size;
    }

private:
    static int indent(const QModelIndex& index) {
        return index.data(DepthRole).toInt() * IndentPerLevel;
    }
};

// Opens `native` as a directory and makes it the process's current directory; on failure
// returns the system's error code.
int changeDirectory(const QByteArray& native) {
    // Reading the directory is what the list needs; try it before moving there, so that a
    // directory that can be entered but not read is refused too.
    DIR* dir = ::opendir(native.constData());
    if (dir == nullptr) {
        return errno;
    }
    ::closedir(dir);
    if (::chdir(native.constData()) != 0) {
        return errno;
    }
    return 0;
}

}  // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent)
    : QListWidget(parent), directory_(vyxui::currentNativeDirectory()) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new IndentingDelegate(this));
    // Directories, and other entries that may be links to them (a link made, or one listed
    // removed).
    watcher_ = new FolderWatcher(
        [this](const char* name, bool isDirectory) {
            if (isDirectory) {
                return true;
            }
            // Hidden entries are not listed; a word list is not looked at (a link to a
            // directory would hardly be named so), which spares a look at each of thousands
            // of word lists copied in.
            if (name[0] == '.' || vyxui::isWordListName(name)) {
                return false;
            }
            const QByteArray path = vyxui::joinNative(directory_, name);
            struct stat information {};
            return (::stat(path.constData(), &information) == 0 && S_ISDIR(information.st_mode)) ||
                   !findItems(vyxui::displayName(QByteArray(name)), Qt::MatchExactly).isEmpty();
        },
        this);
    changeDelay_.setSingleShot(true);
    changeDelay_.setInterval(ChangeDelayMs);
    connect(watcher_, &FolderWatcher::changed, &changeDelay_, qOverload<>(&QTimer::start));
    connect(&changeDelay_, &QTimer::timeout, this, [this] { rebuild(true); });
    rebuild();
}

QString DirectoryListBox::directory() const {
    return vyxui::displayName(directory_);
}

bool DirectoryListBox::openDirectory(const QString& path) {
    return openNativeDirectory(QFile::encodeName(path));
}

bool DirectoryListBox::openNativeDirectory(const QByteArray& path) {
    const int error = changeDirectory(path);
    if (error != 0) {
        // An entry that has gone is dropped before the box shows.
        rebuild();
        vyxui::showErrorBox(this, QString::fromStdString(vyxui::cannotOpenDirectoryText(
                                      vyxui::displayName(path).toStdString(), error)));
        return false;
    }
    directory_ = vyxui::currentNativeDirectory();
    rebuild();
    emit changed();
    return true;
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openEntry(currentItem());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        openEntry(itemAt(event->position().toPoint()));
    }
}

void DirectoryListBox::openEntry(const QListWidgetItem* item) {
    if (item == nullptr) {
        return;
    }
    const QByteArray path = item->data(PathRole).toByteArray();
    if (path != directory_) {
        openNativeDirectory(path);
    } else {
        changeDelay_.stop();
        rebuild();
        emit refreshed();
    }
}

QListWidgetItem* DirectoryListBox::addEntry(const QByteArray& name, const QByteArray& path,
                                            int depth, const QIcon& icon) {
    auto* item = new QListWidgetItem(icon, vyxui::displayName(name), this);
    item->setData(PathRole, path);
    item->setData(DepthRole, depth);
    return item;
}

void DirectoryListBox::rebuild(bool keepHighlight) {
    const QByteArray highlighted = keepHighlight && currentItem() != nullptr
                                       ? currentItem()->data(PathRole).toByteArray()
                                       : QByteArray();
    const int scrolledTo = verticalScrollBar()->value();
    watcher_->watch(directory_);
    clear();
    const QIcon openFolder = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedFolder = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The root and each directory down to the current one.
    QByteArray path("/");
    addEntry(path, path, 0, openFolder);
    for (const QByteArray& name : directory_.split('/')) {
        if (name.isEmpty()) {
            continue;
        }
        path = vyxui::joinNative(path, name);
        addEntry(name, path, count(), openFolder);
    }
    QListWidgetItem* current = item(count() - 1);

    // The current directory's subdirectories; hidden ones are left out.
    const int depth = count();
    std::vector<std::string> subdirectories;
    int error = 0;
    vyxui::listDirectory(directory_, vyxui::EntryKind::Directories, subdirectories, error);
    for (const std::string& entry : subdirectories) {
        const QByteArray name = QByteArray::fromStdString(entry);
        QListWidgetItem* added = addEntry(name, vyxui::joinNative(path, name), depth, closedFolder);
        if (!highlighted.isEmpty() && added->data(PathRole).toByteArray() == highlighted) {
            current = added;
        }
    }

    setCurrentItem(current);
    if (keepHighlight) {
        verticalScrollBar()->setValue(scrolledTo);
    } else {
        scrollToItem(current);
    }
}
