// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QIcon>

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
    return QApplication::exec();
}
