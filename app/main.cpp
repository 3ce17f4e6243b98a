// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "StartArguments.h"
#include "Unit1.h"

namespace {

std::vector<std::string> argumentsOf(int argc, char* argv[]) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// --help and --version, as vyxconv prints them: to standard output, exit status 0, or 1
// where it cannot be written.
int print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("vyxgen: cannot write standard output\n", stderr);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Before the window's toolkit starts, so that they work where there is no display.
    const vyxui::StartArguments start = vyxui::startArguments(argumentsOf(argc, argv));
    if (start.action == vyxui::StartArguments::Action::Help) {
        return print(vyxui::usageText());
    }
    if (start.action == vyxui::StartArguments::Action::Version) {
        return print(vyxui::versionText(VYX_VERSION));
    }

    QApplication application(argc, argv);
    // Ties the window to its desktop entry, so that Wayland docks find its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.vyxgen.vyxgen"));
    QIcon icon;
    for (int size : {16, 32, 48, 256}) {
        icon.addFile(QStringLiteral(":/images/vyxgen-%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);

    TForm1 Form1;
    Form1.fitToScreen();
    Form1.show();
    // "vyxgen FILE..." or "vyxgen FOLDER" (Qt's own options are gone from argv by now); each
    // path is taken as the file system has it, whatever its bytes.
    QList<QByteArray> paths;
    for (const std::size_t i : vyxui::startArguments(argumentsOf(argc, argv)).paths) {
        paths << QByteArray(argv[i + 1]);
    }
    if (!paths.isEmpty()) {
        QTimer::singleShot(0, &Form1, [&Form1, paths] { Form1.openArguments(paths); });
    }
    return QApplication::exec();
}
