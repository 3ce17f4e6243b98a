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
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>

#include "ErrorBox.h"
#include "FormFit.h"
#include "NativeNames.h"
#include "Panel.h"
#include "PreviewDialog.h"
#include "WindowMessages.h"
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

    // Enter, on the main keyboard or the keypad, presses the focused "Создать" as Space does;
    // in the file list it converts the chosen lists, as "Создать" would.
    ui->Button1->installEventFilter(this);
    ui->FileListBox1->installEventFilter(this);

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

    // The design as drawn at its own size, for fitToScreen() to scale from: the form and the
    // controls placed on it and on its panels (not the parts the lists and bars are made of,
    // which they place themselves).
    design_.push_back({this, geometry(), font(), true});
    for (QWidget* widget : findChildren<QWidget*>()) {
        QWidget* parent = widget->parentWidget();
        if (parent == this || qobject_cast<Panel*>(parent) != nullptr) {
            design_.push_back({widget, widget->geometry(), widget->font(),
                               widget->testAttribute(Qt::WA_SetFont)});
        }
    }

    FormCreate();
}

double TForm1::fitToScreen() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) {
        return designScale_;
    }
    const QRect work = screen->availableGeometry();
    // The window manager's frame is known only once the window shows; before, borders and a
    // title bar of a common size stand in.
    QSize frame = frameGeometry().size() - geometry().size();
    if (!isVisible() || frame.isEmpty()) {
        frame = QSize(10, 40);
    }
    const double factor =
        vyxui::fittingScale(1.0, work.width(), work.height(), frame.width(), frame.height());
    if (std::abs(factor - designScale_) > 1e-3) {
        scaleDesign(factor);
    }
    return designScale_;
}

void TForm1::scaleDesign(double factor) {
    designScale_ = factor;
    const auto at = [factor](int pixels) { return int(std::lround(pixels * factor)); };
    for (const Designed& designed : design_) {
        if (designed.ownFont) {
            QFont font = designed.font;
            if (font.pixelSize() > 0) {
                font.setPixelSize(std::max(1, at(font.pixelSize())));
            } else if (font.pointSizeF() > 0) {
                font.setPointSizeF(font.pointSizeF() * factor);
            }
            designed.widget->setFont(font);
        }
        const QRect& box = designed.geometry;
        if (designed.widget == this) {
            resize(at(box.width()), at(box.height()));
            continue;
        }
        // Edges, not sizes, are rounded, so that neighbours stay as close as designed.
        designed.widget->setGeometry(
            QRect(QPoint(at(box.left()), at(box.top())),
                  QPoint(at(box.right() + 1) - 1, at(box.bottom() + 1) - 1)));
    }
    ui->Image1->setScaledContents(factor != 1.0);
    ui->FileListBox1->setItemHeight(std::max(1, at(13)));
    // The folders' icons set the directory list's rows; they shrink with the rest.
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, ui->DirectoryListBox1);
    ui->DirectoryListBox1->setIconSize(factor == 1.0 ? QSize() : QSize(at(icon), at(icon)));
    for (QLabel* label : {ui->Label7, ui->Label1, ui->Label4, ui->Label5, ui->Label6, ui->Label8,
                          ui->Label9, ui->Label10}) {
        fitToBox(label);
    }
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

void TForm1::openArguments(const QList<QByteArray>& paths) {
    std::vector<vyxui::GivenPath> given;
    std::string missing;
    for (const QByteArray& path : paths) {
        given.push_back(vyxui::givenPath(path));
        if (given.back().kind == vyxui::PathKind::Missing) {
            missing += (missing.empty() ? "" : "\n") +
                       vyx::messageForDisplay(vyxui::windowErrorText(
                           vyx::Status::withSystem(vyx::ErrorKind::CannotOpen,
                                                   vyx::systemErrorText(ENOENT))
                               .setPath(path.toStdString())));
        }
    }
    const vyxui::Opening opening = vyxui::openingForArguments(given);
    if (opening.accepted) {
        open(opening);
    }
    if (!missing.empty()) {
        showError(missing);
    }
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
    // Enter in the file list opens the chosen list's preview (the list's own key handling);
    // with several chosen, which no one preview shows, it converts them as "Создать" does.
    if (watched == ui->FileListBox1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat() &&
            ui->FileListBox1->nativeFileNames().size() > 1) {
            if (ui->Button1->isEnabled()) {
                Button1Click();
            }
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
