// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

#include "ConversionRun.h"

namespace Ui {
class TForm1;
}

// The main window: walk to a directory, pick a word list, choose the side order, press
// "Создать" and the card file is written beside the word list.
class TForm1 : public QWidget, private vyxui::RunView {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The full path of the word list last selected in the file list; empty until the user
    // selects one. Only a selection in the file list changes it.
    // selectedSourcePath() is for showing; the run converts the file at
    // selectedNativeSourcePath(), the same path as the file system knows it.
    const QString& selectedSourcePath() const { return selectedSourcePath_; }
    const QByteArray& selectedNativeSourcePath() const { return selectedNativeSourcePath_; }

    // Whether a conversion run is in progress.
    bool running() const { return run_.running(); }

signals:
    // A run has ended (after its error box, if it failed). Not emitted for a run that the
    // closing window cancelled.
    void runFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void DirectoryListBox1Change();
    void FileListBox1Click();
    void Button1Click();
    void FormClose();

    // What the run shows (vyxui::RunView).
    void setBarRange(int maximum) override;
    void setBarPosition(int value) override;
    void runStarted() override;
    void runEnded() override;
    void showError(const std::string& text) override;
    void done() override;

    std::unique_ptr<Ui::TForm1> ui;
    QString selectedSourcePath_;
    QByteArray selectedNativeSourcePath_;
    vyxui::ConversionRun run_{*this};
    QTimer progressTimer_;
    bool buttonHadFocus_ = false;
};
