// SPDX-License-Identifier: MIT
// vyxbench_preview LIST RUNS: times the preview window on the word list LIST, without a
// screen, RUNS times: how long it takes to open (from the click's handler making it to its
// first paint done), to follow a change of the encoding (from the choice to the table
// repainted), and the core's look at the list alone (vyx::previewFile). One line per run, in
// milliseconds: "open CHANGE_MS PREVIEW_MS".
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>
#include <QTextStream>
#include <cstdio>

#include "PreviewDialog.h"
#include "PreviewModel.h"
#include "vyx/preview.h"

namespace {

double elapsedMs(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: vyxbench_preview LIST RUNS\n";
        return 2;
    }
    const QByteArray list = QFile::encodeName(QString::fromLocal8Bit(argv[1]));
    const int runs = QString::fromLocal8Bit(argv[2]).toInt();
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto* preview = new TForm2(list, vyx::SideOrder::Normal);
        preview->show();
        preview->repaint();
        QApplication::processEvents();
        const double openMs = elapsedMs(timer);

        // Another encoding, as a user picks it: the table is read again and repainted.
        auto* encoding = preview->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        const int index =
            static_cast<int>(vyxui::PreviewModel::encodingIndex(vyx::TextEncoding::Windows1251));
        timer.restart();
        encoding->setCurrentIndex(index == encoding->currentIndex() ? 0 : index);
        preview->repaint();
        QApplication::processEvents();
        const double changeMs = elapsedMs(timer);
        delete preview;

        timer.restart();
        const vyx::ListPreview look =
            vyx::previewFile(list.toStdString(), {}, vyxui::kPreviewCards);
        const double previewMs = elapsedMs(timer);
        if (!look.status.ok() || look.cards.size() != vyxui::kPreviewCards) {
            QTextStream(stderr) << "vyxbench_preview: the list gave no 100 cards\n";
            return 1;
        }
        std::printf("%.2f %.2f %.2f\n", openMs, changeMs, previewMs);
    }
    return 0;
}
