// SPDX-License-Identifier: MIT
// vyxgen_preview_screenshot LIST FILE.png: draws the preview window of the word list LIST, as
// it opens, into FILE.png. Run it with QT_QPA_PLATFORM=offscreen to need no screen, and with
// QT_SCALE_FACTOR to see it at another scale.
#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTextStream>

#include "PreviewDialog.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: vyxgen_preview_screenshot LIST FILE.png\n";
        return 2;
    }
    TForm2 preview(QFile::encodeName(QString::fromLocal8Bit(argv[1])), vyx::SideOrder::Normal);
    preview.show();
    QApplication::processEvents();
    if (!preview.grab().save(QString::fromLocal8Bit(argv[2]))) {
        QTextStream(stderr) << "vyxgen_preview_screenshot: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
