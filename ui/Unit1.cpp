#include "Unit1.h"

#include <QCloseEvent>
#include <QFile>
#include <QMouseEvent>
#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <thread>

#include "ErrorBox.h"
#include "ProgressScale.h"
#include "conversion.h"
#include "ui_Unit1.h"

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

}  // namespace

// The pictures live in this static library; the resource must be registered by hand.
static void initResources() {
    Q_INIT_RESOURCE(vyxgen);
}

// One conversion run on its worker thread. The worker writes the progress and the outcome;
// the window reads them on a timer, so a run costs nothing per card beyond two stores.
struct TForm1::Run : vyx::ProgressObserver {
    std::atomic<std::uint64_t> maximum{0};
    std::atomic<bool> maximumKnown{false};
    std::atomic<std::uint64_t> position{0};
    std::atomic<bool> positionKnown{false};
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    vyx::ConversionResult result;  // written by the worker before `done`
    std::thread worker;

    void maximumChanged(std::uint64_t value) override {
        maximum.store(value, std::memory_order_relaxed);
        maximumKnown.store(true, std::memory_order_release);
    }
    void positionChanged(std::uint64_t value) override {
        position.store(value, std::memory_order_relaxed);
        positionKnown.store(true, std::memory_order_release);
    }
    bool cancelRequested() const override { return cancel.load(std::memory_order_relaxed); }
};

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>()) {
    initResources();
    ui->setupUi(this);

    setCharacterHeight(this, 11);
    setCharacterHeight(ui->Label3, 19);
    setCharacterHeight(ui->Button1, 24);
    // Two texts are a size smaller than designed, because the fonts that stand in for the
    // designed ones on Linux (DejaVu) run wider: the heading (designed at 15 pixels) would
    // lose its last line, and the dotted line (designed at 11) would reach past its panel.
    setCharacterHeight(ui->Label2, 14);
    setCharacterHeight(ui->Label5, 9);
    QFont headingFont = ui->Label2->font();
    headingFont.setFixedPitch(true);
    ui->Label2->setFont(headingFont);
    // These labels size themselves to their text.
    for (QLabel* label : {ui->Label7, ui->Label1, ui->Label4, ui->Label5, ui->Label6, ui->Label8,
                          ui->Label9, ui->Label10}) {
        label->adjustSize();
    }

    // The captions "Обычный" and "Обратный" are their radio buttons' labels.
    ui->RadioButton1->setAccessibleName(ui->Label9->text());
    ui->RadioButton2->setAccessibleName(ui->Label10->text());
    ui->Label9->installEventFilter(this);
    ui->Label10->installEventFilter(this);

    connect(ui->DirectoryListBox1, &DirectoryListBox::changed, this,
            &TForm1::DirectoryListBox1Change);
    connect(ui->FileListBox1, &FileListBox::fileClicked, this, &TForm1::FileListBox1Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

    progressTimer_.setInterval(ProgressIntervalMs);
    connect(&progressTimer_, &QTimer::timeout, this, &TForm1::showProgress);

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
    ui->FileListBox1->applyFilePath(ui->DirectoryListBox1->directory());
}

void TForm1::FileListBox1Click() {
    selectedSourcePath_ = ui->FileListBox1->fileName();
}

void TForm1::Button1Click() {
    if (run_) {
        return;
    }
    if (selectedSourcePath_.isEmpty()) {
        vyxui::showErrorBox(this, QStringLiteral("Invalid characters in path"));
        return;
    }

    const std::string path = QFile::encodeName(selectedSourcePath_).toStdString();
    const vyx::SideOrder order =
        ui->RadioButton1->isChecked() ? vyx::SideOrder::Normal : vyx::SideOrder::Reverse;

    run_ = std::make_unique<Run>();
    buttonHadFocus_ = ui->Button1->hasFocus();
    ui->Button1->setEnabled(false);
    Run* run = run_.get();
    run->worker = std::thread([run, path, order] {
        try {
            run->result = vyx::convertFile(path, order, run);
        } catch (const std::exception& error) {
            run->result.status = vyx::Status::failure(error.what());
        }
        run->done.store(true, std::memory_order_release);
    });
    progressTimer_.start();
}

void TForm1::showProgress() {
    if (!run_) {
        return;
    }
    const bool done = run_->done.load(std::memory_order_acquire);
    if (run_->maximumKnown.load(std::memory_order_acquire)) {
        const std::uint64_t maximum = run_->maximum.load(std::memory_order_relaxed);
        const int barMaximum = vyxui::barMaximum(maximum);
        if (barMaximum != ui->ProgressBar1->maximum()) {
            // Qt resets a bar whose value falls outside a new range; keep it within instead.
            if (ui->ProgressBar1->value() > barMaximum) {
                ui->ProgressBar1->setValue(barMaximum);
            }
            ui->ProgressBar1->setMaximum(barMaximum);
        }
        if (run_->positionKnown.load(std::memory_order_acquire)) {
            const std::uint64_t position = run_->position.load(std::memory_order_relaxed);
            ui->ProgressBar1->setValue(vyxui::barValue(position, maximum));
        }
    }
    if (done) {
        finishRun();
    }
}

void TForm1::finishRun() {
    progressTimer_.stop();
    run_->worker.join();
    const vyx::Status status = run_->result.status;
    run_.reset();

    if (status.ok()) {
        ui->ProgressBar1->setValue(0);
    }
    ui->Button1->setEnabled(true);
    if (buttonHadFocus_) {
        ui->Button1->setFocus();
    }
    if (!status.ok() && !status.cancelled()) {
        // The bar keeps the position the run had reached.
        vyxui::showErrorBox(this, QString::fromStdString(status.message()));
    }
    emit runFinished();
}

void TForm1::FormClose() {
    // A run still going is cancelled; it writes nothing, and the window closes once it has
    // stopped.
    if (!run_) {
        return;
    }
    progressTimer_.stop();
    run_->cancel.store(true, std::memory_order_relaxed);
    run_->worker.join();
    run_.reset();
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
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
