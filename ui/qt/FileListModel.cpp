// SPDX-License-Identifier: MIT
#include "FileListModel.h"

#include <QByteArray>

#include "NativeNames.h"

// Keeps the names behind a list view and announces every change to it: reset() swaps the whole
// list, which makes the view drop its selection, while apply() inserts or removes one run of rows,
// so that selected rows elsewhere move along with their names.
int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const std::string& name = names_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return vyxui::displayName(name);
        case NativeNameRole:
            // A copy of the stored bytes, so a name that is not valid UTF-8 still leads to its
            // file.
            return QByteArray(name.data(), static_cast<qsizetype>(name.size()));
        default:
            return {};
    }
}

void FileListModel::reset(std::vector<std::string> names) {
    beginResetModel();
    names_ = std::move(names);
    endResetModel();
}

void FileListModel::apply(const vyxui::FolderEdit& step, const std::vector<std::string>& wanted) {
    const int row = static_cast<int>(step.row);
    // Qt takes the last row inclusively: row 4 with count 3 gives 6.
    const int last = row + static_cast<int>(step.count) - 1;
    const auto at = names_.begin() + static_cast<std::ptrdiff_t>(step.row);
    if (step.kind == vyxui::FolderEdit::Insert) {
        beginInsertRows({}, row, last);
        // `row` is a place in names_ as it stands now, `first` one in `wanted`.
        const auto from = wanted.begin() + static_cast<std::ptrdiff_t>(step.first);
        names_.insert(at, from, from + static_cast<std::ptrdiff_t>(step.count));
        endInsertRows();
    } else {
        beginRemoveRows({}, row, last);
        names_.erase(at, at + static_cast<std::ptrdiff_t>(step.count));
        endRemoveRows();
    }
}
