// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractListModel>
#include <string>
#include <vector>

#include "FolderEdits.h"

// The file list's entries: names as the file system stores them, in the lists' order, shown
// decoded. Kept up to date by edits, so that the view keeps its selection and place.
class FileListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // The entry's name as stored, a QByteArray.
    static constexpr int NativeNameRole = Qt::UserRole;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const std::vector<std::string>& names() const { return names_; }
    // Starts over with `names`.
    void reset(std::vector<std::string> names);
    // Applies one step of the edits towards `wanted`.
    void apply(const vyxui::FolderEdit& step, const std::vector<std::string>& wanted);

private:
    std::vector<std::string> names_;
};
