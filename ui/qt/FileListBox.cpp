#include "FileListBox.h"

#include <QDir>
#include <QStyledItemDelegate>

namespace {

constexpr int ItemHeight = 13;

// Gives every entry the list's fixed item height.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight};
    }
};

}  // namespace

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent), directory_(QDir::currentPath()) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new FixedHeightDelegate(this));
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!refilling_) {
            emit fileClicked();
        }
    });
    refill();
}

QString FileListBox::fileName() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) {
        return {};
    }
    QString path = directory_;
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return path + selected.first()->text();
}

void FileListBox::applyFilePath(const QString& path) {
    directory_ = QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
    refill();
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

void FileListBox::refill() {
    refilling_ = true;
    clear();
    // Without QDir::Hidden and QDir::System: no dot-files, no devices, sockets or pipes.
    const QStringList names =
        QDir(directory_).entryList(QStringList{mask_}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    addItems(names);
    refilling_ = false;
}
