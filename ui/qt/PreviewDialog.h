// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;

#include "PreviewModel.h"
#include "vyx/options.h"

namespace Ui {
class TForm2;
}

// The preview window: a word list as the conversion would read it, before anything is
// written. It shows the list's name (which can be changed), the side order, every decision
// the reading takes, each a choice whose "авто (…)" names what automatic chose (the
// separators, first line, columns and HTML greyed with the plain format, which has none of
// them), and the first cards, which follow each change at once. "Создать" (Enter) accepts it,
// and the main window converts the list with options(); "Отмена" (Esc) closes it.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    // `path`: the word list, as the file system knows it; `order`: the side order to start
    // with (the main window's).
    TForm2(const QByteArray& path, vyx::SideOrder order, QWidget* parent = nullptr);
    ~TForm2() override;

    const QByteArray& path() const { return path_; }
    // The choices as they stand; what "Создать" converts with.
    vyx::ConversionOptions options() const;

private:
    void FormShow();
    void ComboBox1Change();
    void ComboBox2Change();
    void RadioButton1Click();
    void Edit1Change();
    // A reading choice's box or its text changed.
    void choiceChange(vyxui::ReadingChoice choice);
    QComboBox* choiceBox(vyxui::ReadingChoice choice) const;
    QLineEdit* choiceEdit(vyxui::ReadingChoice choice) const;
    void showChoices();
    void reload();
    void showPreview();
    void showTable();

    std::unique_ptr<Ui::TForm2> ui;
    QByteArray path_;
    vyx::ConversionOptions options_;
    vyxui::PreviewModel model_;
};
