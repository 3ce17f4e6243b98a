// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "Unit1.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Ties the window to its desktop entry, so that Wayland docks find its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.vyxgen.vyxgen"));
    QIcon icon;
    for (int size : {16, 32, 48, 256}) {
        icon.addFile(QStringLiteral(":/images/vyxgen-%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);

    TForm1 Form1;
    Form1.show();
    // "vyxgen FILE.txt" or "vyxgen FOLDER" (Qt's own options are gone from argv by now); the
    // path is taken as the file system has it, whatever its bytes.
    if (argc > 1) {
        const QByteArray path(argv[1]);
        QTimer::singleShot(0, &Form1, [&Form1, path] { Form1.openArgument(path); });
    }
    return QApplication::exec();
}
