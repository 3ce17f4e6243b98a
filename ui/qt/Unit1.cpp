// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QRadioButton>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <string>

#include "ErrorBox.h"
#include "NativeNames.h"
#include "PreviewDialog.h"
#include "ui_Unit1.h"
#include "vyx/conversion.h"
#include "vyx/messages.h"

namespace {

// How often the progress bar follows a running conversion: about once a frame.
constexpr int ProgressIntervalMs = 16;

// The form is drawn in pixels; fonts get their character heights in pixels too, so that text
// keeps its size against the controls whatever the screen's logical DPI.
void setCharacterHeight(QWidget* widget, int pixels) {
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

// A label on one line sizes itself to its text, but not past its designed box: where the
// font that stands in for the designed one runs wider, the text gets a smaller size.
void fitToBox(QLabel* label) {
    const int designedWidth = label->width();
    label->adjustSize();
    QFont font = label->font();
    while (label->width() > designedWidth && font.pixelSize() > 6) {
        font.setPixelSize(font.pixelSize() - 1);
        label->setFont(font);
        label->adjustSize();
    }
    label->resize(std::min(label->width(), designedWidth), label->height());
}

}  // namespace

// The pictures live in this static library; the resource must be registered by hand.
static void initResources() {
    Q_INIT_RESOURCE(vyxgen);
}

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>()) {
    initResources();
    ui->setupUi(this);

    setCharacterHeight(this, 11);
    setCharacterHeight(ui->Label3, 19);
    setCharacterHeight(ui->Button1, 24);
    // The heading is a size smaller than designed (15 pixels), because the font that stands
    // in for Verdana on Linux (DejaVu) runs wider and its last line would be lost.
    setCharacterHeight(ui->Label2, 14);
    QFont headingFont = ui->Label2->font();
    headingFont.setFixedPitch(true);
    ui->Label2->setFont(headingFont);
    for (QLabel* label : {ui->Label7, ui->Label1, ui->Label4, ui->Label5, ui->Label6, ui->Label8,
                          ui->Label9, ui->Label10}) {
        fitToBox(label);
    }

    // The captions "Обычный" and "Обратный" are their radio buttons' labels.
    ui->RadioButton1->setAccessibleName(ui->Label9->text());
    ui->RadioButton2->setAccessibleName(ui->Label10->text());
    ui->Label9->installEventFilter(this);
    ui->Label10->installEventFilter(this);
    // What a screen reader calls the controls that have no text of their own.
    ui->DirectoryListBox1->setAccessibleName(QStringLiteral("Папки"));
    ui->FileListBox1->setAccessibleName(QStringLiteral("Исходный файл"));
    ui->ProgressBar1->setAccessibleName(QStringLiteral("Ход создания"));

    // The radio buttons' circles get colours of their own, white with a black dot, so that
    // they stand out from the brown panel whatever the desktop's theme (a dark theme's
    // circles would nearly vanish on it).
    for (QRadioButton* button : {ui->RadioButton1, ui->RadioButton2}) {
        QPalette palette = button->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Base, Qt::white);
            palette.setColor(group, QPalette::Text, Qt::black);
            palette.setColor(group, QPalette::Window, QColor(148, 63, 0));
            palette.setColor(group, QPalette::Button, Qt::white);
            palette.setColor(group, QPalette::ButtonText, Qt::black);
        }
        button->setPalette(palette);
    }

    // Enter, on the main keyboard or the keypad, presses the focused "Создать" as Space does.
    ui->Button1->installEventFilter(this);

    connect(ui->DirectoryListBox1, &DirectoryListBox::changed, this,
            &TForm1::DirectoryListBox1Change);
    connect(ui->DirectoryListBox1, &DirectoryListBox::refreshed, ui->FileListBox1,
            &FileListBox::refresh);
    connect(ui->FileListBox1, &FileListBox::fileClicked, this, &TForm1::FileListBox1Click);
    connect(ui->FileListBox1, &FileListBox::fileActivated, this, &TForm1::FileListBox1DblClick);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    // A folder, or word lists, dropped from a file manager open as if picked.
    setAcceptDrops(true);

    progressTimer_.setInterval(ProgressIntervalMs);
    connect(&progressTimer_, &QTimer::timeout, this, [this] { run_.poll(); });

    FormCreate();
}

TForm1::~TForm1() {
    FormClose();
}

void TForm1::FormCreate() {
    ui->DirectoryListBox1->show();
    ui->FileListBox1->show();
    ui->RadioButton1->setChecked(true);
}

void TForm1::DirectoryListBox1Change() {
    ui->FileListBox1->applyNativePath(ui->DirectoryListBox1->nativeDirectory());
}

void TForm1::FileListBox1Click() {
    selectedSourcePaths_ = ui->FileListBox1->nativeFileNames();
}

void TForm1::Button1Click() {
    const vyx::SideOrder order =
        ui->RadioButton1->isChecked() ? vyx::SideOrder::Normal : vyx::SideOrder::Reverse;
    std::vector<std::string> paths;
    for (const QByteArray& path : selectedSourcePaths_) {
        paths.push_back(path.toStdString());
    }
    runPaths_ = selectedSourcePaths_;
    run_.start(paths, order);
}

void TForm1::FileListBox1DblClick(const QByteArray& path) {
    if (run_.running()) {
        return;
    }
    const vyx::SideOrder order =
        ui->RadioButton1->isChecked() ? vyx::SideOrder::Normal : vyx::SideOrder::Reverse;
    auto* preview = new TForm2(path, order, this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    connect(preview, &QDialog::accepted, this,
            [this, preview] { run_.start({preview->path().toStdString()}, preview->options()); });
    // Window-modal and not waited for: the main window's loop keeps running its bar.
    preview->open();
    emit previewOpened(preview);
}

QString TForm1::selectedSourcePath() const {
    return vyxui::displayName(selectedNativeSourcePath());
}

QByteArray TForm1::selectedNativeSourcePath() const {
    return selectedSourcePaths_.isEmpty() ? QByteArray() : selectedSourcePaths_.first();
}

QStringList TForm1::selectedSourcePaths() const {
    QStringList paths;
    for (const QByteArray& path : selectedSourcePaths_) {
        paths << vyxui::displayName(path);
    }
    return paths;
}

void TForm1::openArgument(const QByteArray& path) {
    const vyxui::Opening opening = vyxui::openingForArgument(vyxui::givenPath(path));
    if (!opening.accepted) {
        showError(vyx::Status::withSystem(vyx::ErrorKind::CannotOpen, vyx::systemErrorText(ENOENT))
                      .setPath(path.toStdString())
                      .message());
        return;
    }
    open(opening);
}

void TForm1::open(const vyxui::Opening& opening) {
    if (!ui->DirectoryListBox1->openNativeDirectory(QByteArray::fromStdString(opening.folder))) {
        return;
    }
    if (!opening.chosen.empty()) {
        ui->FileListBox1->choose(opening.chosen);
        ui->FileListBox1->setFocus(Qt::OtherFocusReason);
        FileListBox1Click();
    }
}

vyxui::Opening TForm1::openingFor(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return {};
    }
    std::vector<vyxui::GivenPath> paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            return {};
        }
        paths.push_back(vyxui::givenPath(QFile::encodeName(url.toLocalFile())));
    }
    return vyxui::openingForDrop(paths);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (openingFor(event->mimeData()).accepted) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (openingFor(event->mimeData()).accepted) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    const vyxui::Opening opening = openingFor(event->mimeData());
    if (!opening.accepted) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    activateWindow();
    open(opening);
}

void TForm1::setBarRange(int maximum) {
    // Qt resets a bar whose value falls outside a new range; keep it within instead.
    if (ui->ProgressBar1->value() > maximum) {
        ui->ProgressBar1->setValue(maximum);
    }
    ui->ProgressBar1->setMaximum(maximum);
}

void TForm1::setBarPosition(int value) {
    ui->ProgressBar1->setValue(value);
}

void TForm1::runStarted() {
    buttonHadFocus_ = ui->Button1->hasFocus();
    ui->Button1->setEnabled(false);
    progressTimer_.start();
}

void TForm1::runEnded() {
    progressTimer_.stop();
    ui->Button1->setEnabled(true);
    if (buttonHadFocus_) {
        ui->Button1->setFocus();
    }
}

void TForm1::showError(const std::string& text) {
    vyxui::showErrorBox(this, QString::fromStdString(text));
}

void TForm1::showWarnings(const std::vector<std::string>& lines) {
    QStringList shown;
    for (const std::string& line : lines) {
        shown << QString::fromStdString(line);
    }
    // One list's warnings can be looked into: the preview shows how it was read, and lets
    // the encoding be chosen. It opens once the run is over.
    if (runPaths_.size() != 1) {
        vyxui::showWarningBox(this, shown);
    } else if (vyxui::showWarningBoxWithPreview(this, shown)) {
        const QByteArray path = runPaths_.first();
        QTimer::singleShot(0, this, [this, path] { FileListBox1DblClick(path); });
    }
}

void TForm1::done() {
    emit runFinished();
}

void TForm1::FormClose() {
    // A run still going is cancelled; it writes nothing, and the window closes once it has
    // stopped.
    progressTimer_.stop();
    run_.cancel();
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->Button1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat() &&
            ui->Button1->isEnabled()) {
            ui->Button1->animateClick();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ui->Label9) {
            ui->RadioButton1->click();
            return true;
        }
        if (watched == ui->Label10) {
            ui->RadioButton2->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
