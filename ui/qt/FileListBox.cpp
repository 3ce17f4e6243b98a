// SPDX-License-Identifier: MIT
#include "FileListBox.h"

#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QStyledItemDelegate>

#include "NativeNames.h"

namespace {

constexpr int ItemHeight = 13;
constexpr int NativeNameRole = Qt::UserRole;
// A burst of changes (a program saving a file in steps) refills the list once.
constexpr int ChangeDelayMs = 50;

// Gives every entry the list's fixed item height.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight};
    }
};

}  // namespace

FileListBox::FileListBox(QWidget* parent)
    : QListWidget(parent), directory_(vyxui::currentNativeDirectory()) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new FixedHeightDelegate(this));
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!refilling_) {
            emit fileClicked();
        }
    });
    // What has the keyboard focus is selected.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!refilling_ && current.isValid() && !selectionModel()->isSelected(current)) {
                    selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
                }
            });
    changeDelay_.setSingleShot(true);
    changeDelay_.setInterval(ChangeDelayMs);
    connect(&changeDelay_, &QTimer::timeout, this, [this] { refill(true); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &changeDelay_,
            qOverload<>(&QTimer::start));
    refill(false);
    watch();
}

QString FileListBox::directory() const {
    return vyxui::displayName(directory_);
}

QString FileListBox::fileName() const {
    return vyxui::displayName(nativeFileName());
}

QByteArray FileListBox::nativeFileName() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) {
        return {};
    }
    return vyxui::joinNative(directory_, selected.first()->data(NativeNameRole).toByteArray());
}

void FileListBox::applyFilePath(const QString& path) {
    applyNativePath(QFile::encodeName(
        QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path)));
}

void FileListBox::applyNativePath(const QByteArray& path) {
    directory_ =
        path.startsWith('/') ? path : vyxui::joinNative(vyxui::currentNativeDirectory(), path);
    refill(false);  // a directory applied anew starts with no selection
    watch();
}

QItemSelectionModel::SelectionFlags FileListBox::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
    // Like a list box: clicking an entry always selects it; Ctrl+click does not unselect it.
    QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    if (index.isValid() &&
        command.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) {
        command = QItemSelectionModel::ClearAndSelect;
    }
    return command;
}

void FileListBox::focusInEvent(QFocusEvent* event) {
    // The view gives an unselected first entry the focus frame when tabbed into; with nothing
    // selected, no entry has the focus, and the first arrow key selects the first file.
    const bool nothingSelected = selectedItems().isEmpty();
    refilling_ = true;
    QListWidget::focusInEvent(event);
    if (nothingSelected && currentIndex().isValid()) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    refilling_ = false;
}

void FileListBox::refill(bool keepSelection) {
    refilling_ = true;
    const QList<QListWidgetItem*> selected = selectedItems();
    const QByteArray selectedName = selected.isEmpty() || !keepSelection
                                        ? QByteArray()
                                        : selected.first()->data(NativeNameRole).toByteArray();
    const bool hadFocus = hasFocus();
    clear();
    std::vector<QByteArray> names;
    int error = 0;
    vyxui::listDirectory(directory_, vyxui::EntryKind::Files, ".txt", names, error);
    QListWidgetItem* keep = nullptr;
    for (const QByteArray& name : names) {
        auto* item = new QListWidgetItem(vyxui::displayName(name), this);
        item->setData(NativeNameRole, name);
        if (!selectedName.isEmpty() && name == selectedName) {
            keep = item;
        }
    }
    if (keep != nullptr) {
        setCurrentItem(keep);
    } else if (hadFocus) {
        setCurrentIndex(QModelIndex());
    }
    refilling_ = false;
}

void FileListBox::watch() {
    if (!watcher_.directories().isEmpty()) {
        watcher_.removePaths(watcher_.directories());
    }
    // The watcher takes a QString; a path that is not valid UTF-8 does not survive the trip.
    // Such a directory is watched as ".", when it is the current one (as it is once opened in
    // the directory list).
    QString path = vyxui::displayName(directory_);
    if (QFile::encodeName(path) != directory_ && directory_ == vyxui::currentNativeDirectory()) {
        path = QStringLiteral(".");
    }
    watcher_.addPath(path);
}
