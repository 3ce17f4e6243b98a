// SPDX-License-Identifier: MIT
#include "PreviewDialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidgetItem>
#include <utility>

#include "NativeNames.h"
#include "ui_PreviewDialog.h"

namespace {

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// A label's text as a screen reader names the control after it: without its colon.
QString nameOf(const QLabel* label) {
    QString name = label->text();
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    return name;
}

// A decision that cannot be changed yet: the control shows what automatic chose, greyed.
void showDecision(QComboBox* box, const vyxui::PreviewDecision& decision) {
    box->clear();
    box->addItem(text(decision.value));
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
        {ui->Label1, ui->Edit1},     {ui->Label2, ui->ComboBox1}, {ui->Label3, ui->ComboBox2},
        {ui->Label4, ui->ComboBox3}, {ui->Label5, ui->ComboBox4}, {ui->Label6, ui->ComboBox5},
        {ui->Label7, ui->ComboBox6}, {ui->Label8, ui->ComboBox7}, {ui->Label9, ui->ListView1},
    };
    for (const auto& [label, control] : labelled) {
        control->setAccessibleName(nameOf(label));
    }
    ui->RadioButton1->setAccessibleName(nameOf(ui->Label11) + QStringLiteral(": ") +
                                        ui->RadioButton1->text());
    ui->RadioButton2->setAccessibleName(nameOf(ui->Label11) + QStringLiteral(": ") +
                                        ui->RadioButton2->text());
    ui->Label10->setAccessibleName(QStringLiteral("Ошибка"));
    // The decisions that cannot be changed yet are greyed, but stay plainly readable.
    for (QComboBox* box :
         {ui->ComboBox3, ui->ComboBox4, ui->ComboBox5, ui->ComboBox6, ui->ComboBox7}) {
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

void TForm2::reload() {
    model_.load(path_.toStdString(), options_);
    showPreview();
}

void TForm2::showPreview() {
    const bool ok = model_.ok();
    // "авто (…)" names what automatic takes the list for, which the encoding may change.
    ui->ComboBox2->setItemText(0, text(model_.formatChoices().front()));
    showDecision(ui->ComboBox3, model_.separator());
    showDecision(ui->ComboBox4, model_.firstLine());
    showDecision(ui->ComboBox5, model_.wordColumn());
    showDecision(ui->ComboBox6, model_.translationColumn());
    showDecision(ui->ComboBox7, model_.html());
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
