// SPDX-License-Identifier: MIT
#include "PreviewDialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableWidgetItem>
#include <utility>
#include <vector>

#include "NativeNames.h"
#include "ui_PreviewDialog.h"

namespace {

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// A label's text as a screen reader names the control after it: without its accelerator's
// mark and its colon.
QString nameOf(const QLabel* label) {
    QString name = label->text();
    name.remove(QLatin1Char('&'));
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    return name;
}

// A box's entries made `entries`, with entry `chosen` chosen; no change of a choice is
// signalled.
void fillBox(QComboBox* box, const std::vector<std::string>& entries, int chosen) {
    const QSignalBlocker blocker(box);
    const int count = static_cast<int>(entries.size());
    if (box->count() == count) {
        for (int at = 0; at < count; ++at) {
            box->setItemText(at, text(entries[static_cast<std::size_t>(at)]));
        }
    } else {
        box->clear();
        for (const std::string& entry : entries) {
            box->addItem(text(entry));
        }
    }
    box->setCurrentIndex(chosen);
}

}  // namespace

TForm2::TForm2(const QByteArray& path, vyx::SideOrder order, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TForm2>()), path_(path) {
    ui->setupUi(this);
    options_.order = order;
    setWindowTitle(QStringLiteral("Просмотр — ") +
                   vyxui::displayName(path_.mid(path_.lastIndexOf('/') + 1)));

    // What a screen reader calls each control: the label before it.
    const std::pair<QLabel*, QWidget*> labelled[] = {
        {ui->Label1, ui->Edit1},      {ui->Label2, ui->ComboBox1}, {ui->Label3, ui->ComboBox2},
        {ui->Label4, ui->ComboBox3},  {ui->Label5, ui->ComboBox4}, {ui->Label6, ui->ComboBox5},
        {ui->Label7, ui->ComboBox6},  {ui->Label8, ui->ComboBox7}, {ui->Label9, ui->ListView1},
        {ui->Label12, ui->ComboBox8},
    };
    for (const auto& [label, control] : labelled) {
        control->setAccessibleName(nameOf(label));
    }
    ui->Edit2->setAccessibleName(nameOf(ui->Label4) + QStringLiteral(": другой"));
    ui->Edit3->setAccessibleName(nameOf(ui->Label12) + QStringLiteral(": другой"));
    // A separator holds no quote and no line break (see PreviewModel::separatorTyped()).
    for (QLineEdit* edit : {ui->Edit2, ui->Edit3}) {
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[^\"\r\n]*")), edit));
    }
    ui->RadioButton1->setAccessibleName(nameOf(ui->Label11) + QStringLiteral(": ") +
                                        ui->RadioButton1->text());
    ui->RadioButton2->setAccessibleName(nameOf(ui->Label11) + QStringLiteral(": ") +
                                        ui->RadioButton2->text());
    ui->Label10->setAccessibleName(QStringLiteral("Ошибка"));
    // The reading's choices, greyed with the plain format, stay plainly readable.
    for (QComboBox* box : {ui->ComboBox3, ui->ComboBox4, ui->ComboBox5, ui->ComboBox6,
                           ui->ComboBox7, ui->ComboBox8}) {
        QPalette palette = box->palette();
        const QColor text = palette.color(QPalette::Active, QPalette::ButtonText);
        const QColor window = palette.color(QPalette::Active, QPalette::Button);
        // Two thirds of the way from the background to the text, in any theme.
        palette.setColor(
            QPalette::Disabled, QPalette::ButtonText,
            QColor((window.red() + 2 * text.red()) / 3, (window.green() + 2 * text.green()) / 3,
                   (window.blue() + 2 * text.blue()) / 3));
        box->setPalette(palette);
    }

    ui->ListView1->setHorizontalHeaderLabels(
        {text(vyxui::PreviewModel::columnHeader(0)), text(vyxui::PreviewModel::columnHeader(1))});
    ui->ListView1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->ListView1->verticalHeader()->setDefaultSectionSize(ui->ListView1->fontMetrics().height() +
                                                           4);

    (order == vyx::SideOrder::Normal ? ui->RadioButton1 : ui->RadioButton2)->setChecked(true);

    // Loaded before the handlers are connected: filling the controls is no change of a choice.
    model_.load(path_.toStdString(), options_);
    for (const std::string& choice : model_.encodingChoices()) {
        ui->ComboBox1->addItem(text(choice));
    }
    for (const std::string& choice : model_.formatChoices()) {
        ui->ComboBox2->addItem(text(choice));
    }
    ui->Edit1->setText(text(model_.name()));
    showPreview();

    connect(ui->ComboBox1, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TForm2::ComboBox1Change);
    connect(ui->ComboBox2, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TForm2::ComboBox2Change);
    for (const vyxui::ReadingChoice choice : vyxui::kReadingChoices) {
        connect(choiceBox(choice), qOverload<int>(&QComboBox::currentIndexChanged), this,
                [this, choice] { choiceChange(choice); });
        if (QLineEdit* edit = choiceEdit(choice)) {
            connect(edit, &QLineEdit::textEdited, this, [this, choice] { choiceChange(choice); });
        }
    }
    connect(ui->RadioButton1, &QRadioButton::toggled, this, &TForm2::RadioButton1Click);
    connect(ui->Edit1, &QLineEdit::textEdited, this, &TForm2::Edit1Change);
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);

    FormShow();
}

TForm2::~TForm2() = default;

void TForm2::FormShow() {
    // The focus starts on the encoding, the choice most often wrong; Enter still creates.
    ui->ComboBox1->setFocus(Qt::OtherFocusReason);
}

vyx::ConversionOptions TForm2::options() const {
    return options_;
}

void TForm2::ComboBox1Change() {
    options_.encoding =
        vyxui::PreviewModel::encodingAt(static_cast<std::size_t>(ui->ComboBox1->currentIndex()));
    reload();
}

void TForm2::ComboBox2Change() {
    options_.format =
        vyxui::PreviewModel::formatAt(static_cast<std::size_t>(ui->ComboBox2->currentIndex()));
    reload();
}

void TForm2::RadioButton1Click() {
    options_.order =
        ui->RadioButton1->isChecked() ? vyx::SideOrder::Normal : vyx::SideOrder::Reverse;
    reload();
}

void TForm2::Edit1Change() {
    // The name as typed is the card list's, even left empty.
    options_.nameGiven = true;
    options_.name = ui->Edit1->text().toStdString();
}

QComboBox* TForm2::choiceBox(vyxui::ReadingChoice choice) const {
    switch (choice) {
        case vyxui::ReadingChoice::Separator:
            return ui->ComboBox3;
        case vyxui::ReadingChoice::RowSeparator:
            return ui->ComboBox8;
        case vyxui::ReadingChoice::FirstLine:
            return ui->ComboBox4;
        case vyxui::ReadingChoice::WordColumn:
            return ui->ComboBox5;
        case vyxui::ReadingChoice::TranslationColumn:
            return ui->ComboBox6;
        case vyxui::ReadingChoice::Html:
            break;
    }
    return ui->ComboBox7;
}

QLineEdit* TForm2::choiceEdit(vyxui::ReadingChoice choice) const {
    return choice == vyxui::ReadingChoice::Separator      ? ui->Edit2
           : choice == vyxui::ReadingChoice::RowSeparator ? ui->Edit3
                                                          : nullptr;
}

void TForm2::choiceChange(vyxui::ReadingChoice choice) {
    QLineEdit* edit = choiceEdit(choice);
    vyxui::PreviewModel::choose(choice, static_cast<std::size_t>(choiceBox(choice)->currentIndex()),
                                edit != nullptr ? edit->text().toStdString() : std::string(),
                                options_.choices);
    reload();
}

void TForm2::showChoices() {
    const bool offered = model_.choicesOffered();
    for (const vyxui::ReadingChoice choice : vyxui::kReadingChoices) {
        QComboBox* box = choiceBox(choice);
        // The entry the choices stand for (a column the other side took goes back to "авто"),
        // but "другой" stays chosen while its text is empty or names a listed separator.
        int chosen = static_cast<int>(model_.choiceIndex(choice));
        if (vyxui::PreviewModel::takesText(choice, static_cast<std::size_t>(box->currentIndex()))) {
            chosen = box->currentIndex();
        }
        fillBox(box, model_.choiceEntries(choice), chosen);
        box->setEnabled(offered);
        if (QLineEdit* edit = choiceEdit(choice)) {
            edit->setEnabled(offered && vyxui::PreviewModel::takesText(
                                            choice, static_cast<std::size_t>(box->currentIndex())));
        }
    }
}

void TForm2::reload() {
    model_.load(path_.toStdString(), options_);
    showPreview();
}

void TForm2::showPreview() {
    const bool ok = model_.ok();
    // "авто (…)" names what automatic takes the list for, which the encoding may change.
    ui->ComboBox2->setItemText(0, text(model_.formatChoices().front()));
    showChoices();
    ui->Label9->setText(text(model_.cards().text()));
    ui->Label10->setText(ok ? QString() : text(model_.errorText()));
    ui->Label10->setVisible(!ok);
    ui->Button1->setEnabled(ok);
    if (!options_.nameGiven) {
        ui->Edit1->setText(text(model_.name()));
    }
    showTable();
}

void TForm2::showTable() {
    QTableWidget* table = ui->ListView1;
    table->setUpdatesEnabled(false);
    table->clearContents();
    const std::size_t rows = model_.rowCount();
    table->setRowCount(static_cast<int>(rows));
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t column = 0; column < 2; ++column) {
            // A line break within a field shown as an arrow, so that each card stays one row.
            QString cell = text(model_.cell(row, column));
            cell.replace(QLatin1Char('\n'), QStringLiteral(" ↵ "));
            table->setItem(static_cast<int>(row), static_cast<int>(column),
                           new QTableWidgetItem(cell));
        }
    }
    table->setUpdatesEnabled(true);
}
