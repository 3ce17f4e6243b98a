// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "ConversionRun.h"
#include "OpeningPaths.h"

class QDialog;
class QMimeData;

namespace Ui {
class TForm1;
}

// The main window: walk to a directory, pick word lists, choose the side order, press
// "Создать" and each card file is written beside its word list. A folder or word lists
// dropped on the window, or named on the command line, open as if picked.
class TForm1 : public QWidget, private vyxui::RunView {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The full paths of the word lists last chosen in the file list, in its order; empty
    // until the user chooses one. Only a choice in the file list (by hand, by a drop or by
    // the command line) changes them. selectedSourcePath() is the first, for showing; the run
    // converts the files at selectedNativeSourcePaths(), the paths as the file system knows
    // them.
    QString selectedSourcePath() const;
    QStringList selectedSourcePaths() const;
    const QList<QByteArray>& selectedNativeSourcePaths() const { return selectedSourcePaths_; }
    QByteArray selectedNativeSourcePath() const;

    // The command line's path: a folder opens in both lists; a word list opens its folder
    // and is chosen; a path that is not there is named in the error box, and the window
    // stays as it started.
    void openArgument(const QByteArray& path) { openArguments({path}); }
    // Several paths, as a file manager's multiple selection gives them: the word lists of the
    // folder the first opens are chosen together (see vyxui::openingForArguments()); each
    // path that is not there is named in one error box.
    void openArguments(const QList<QByteArray>& paths);

    // Whether a conversion run is in progress.
    bool running() const { return run_.running(); }

    // Before the window shows: where the form as designed, with a window frame, would not fit
    // the work area of its screen (a high display scaling on a small screen), draws the whole
    // of it smaller, in proportion, so that it does (see vyxui::fittingScale()). The factor
    // it was drawn at, 1 as designed.
    double fitToScreen();
    double designScale() const { return designScale_; }

signals:
    // The preview window of a word list has opened (shown, modal, not yet closed).
    void previewOpened(QDialog* preview);
    // A run has ended (after its error box, if it failed). Not emitted for a run that the
    // closing window cancelled.
    void runFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormCreate();
    void DirectoryListBox1Change();
    void FileListBox1Click();
    void FileListBox1DblClick(const QByteArray& path);
    void Button1Click();
    void FormClose();

    // What the run shows (vyxui::RunView).
    void setBarRange(int maximum) override;
    void setBarPosition(int value) override;
    void runStarted() override;
    void runEnded() override;
    void showError(const std::string& text) override;
    void showWarnings(const std::vector<std::string>& lines) override;
    void done() override;

    // What a drop of `data` would open; not accepted for anything but local paths.
    static vyxui::Opening openingFor(const QMimeData* data);
    void open(const vyxui::Opening& opening);

    // Draws the form at `factor` times its designed size: every control's place and size, and
    // every font, against the design.
    void scaleDesign(double factor);

    std::unique_ptr<Ui::TForm1> ui;
    struct Designed {
        QWidget* widget;
        QRect geometry;
        QFont font;
        bool ownFont;
    };
    std::vector<Designed> design_;
    double designScale_ = 1.0;
    QList<QByteArray> selectedSourcePaths_;
    // The word lists of the run going or last run, for the warning box's «Просмотр…».
    QList<QByteArray> runPaths_;
    vyxui::ConversionRun run_{*this};
    QTimer progressTimer_;
    bool buttonHadFocus_ = false;
};
