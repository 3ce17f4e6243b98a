// SPDX-License-Identifier: MIT
// vyxgen_screenshot FILE.png: draws the main window, as it looks at start-up in the current
// directory, into FILE.png. Run it with QT_QPA_PLATFORM=offscreen to need no screen, and with
// QT_SCALE_FACTOR to see it at another scale.
#include <QApplication>
#include <QPixmap>
#include <QTextStream>

#include "Unit1.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: vyxgen_screenshot FILE.png\n";
        return 2;
    }
    TForm1 form;
    form.show();
    QApplication::processEvents();
    if (!form.grab().save(QString::fromLocal8Bit(argv[1]))) {
        QTextStream(stderr) << "vyxgen_screenshot: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
