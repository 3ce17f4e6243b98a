// SPDX-License-Identifier: MIT
// vyxbench_folders: the Qt window in a big folder of word lists, without a screen (run it with
// QT_QPA_PLATFORM=offscreen). bench/folders.sh builds the folder and runs it. It reaches the
// window only through TForm1 and its file list's model, so that it builds against any version
// of the window.
//
//   vyxbench_folders list FOLDER
//       The window opened in FOLDER, until its file list is filled and drawn: milliseconds.
//   vyxbench_folders change FOLDER
//       The window open in FOLDER (numbered word lists "урок N.txt"), scrolled to the middle
//       with one list chosen, while another thread adds a list beside every tenth and removes
//       every twentieth: milliseconds from the last change on disk until the list shows them
//       all, the longest the window went without handling its events, and whether the entry
//       at the top and the chosen one stayed.
//   vyxbench_folders idle FOLDER SECONDS
//       The window open in FOLDER for SECONDS after it settled: CPU milliseconds it used (run
//       a program writing in FOLDER meanwhile).
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QItemSelectionModel>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <thread>

#include <sys/resource.h>

#include "Unit1.h"

namespace {

QTextStream out(stdout);

qint64 cpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// Runs the event loop until `done` or `limitMs`; returns the longest gap between two turns of
// a timer that asks to run every millisecond: how long the window was held up.
template <typename Done>
qint64 runUntil(Done done, qint64 limitMs) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    QEventLoop loop;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() >= limitMs) {
            loop.quit();
        }
    });
    tick.start();
    loop.exec();
    return longest;
}

QAbstractItemView* fileList(TForm1& form) {
    return form.findChild<QAbstractItemView*>(QStringLiteral("FileListBox1"));
}

QString fileName(int number, const char* tail = "") {
    return QStringLiteral("урок %1%2.txt").arg(number).arg(QLatin1String(tail));
}

int list(const QString& folder) {
    QDir::setCurrent(folder);
    QElapsedTimer clock;
    clock.start();
    TForm1 form;
    form.show();
    QCoreApplication::processEvents();
    form.grab();  // drawn
    const qint64 ms = clock.elapsed();
    out << ms << " " << fileList(form)->model()->rowCount() << "\n";
    return 0;
}

int change(const QString& folder) {
    QDir::setCurrent(folder);
    TForm1 form;
    form.show();
    QCoreApplication::processEvents();
    QAbstractItemView* files = fileList(form);
    QAbstractItemModel* model = files->model();
    const int before = model->rowCount();
    // The list scrolled to its middle, with one list chosen.
    const auto rowOf = [&](const QString& name) {
        const QModelIndexList found =
            model->match(model->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
        return found.isEmpty() ? QModelIndex() : found.first();
    };
    const QModelIndex chosen = rowOf(fileName(before / 2 + 7));
    files->selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
    files->selectionModel()->setCurrentIndex(chosen, QItemSelectionModel::NoUpdate);
    files->scrollTo(rowOf(fileName(before / 2)), QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();
    const QString top = files->indexAt(QPoint(0, 0)).data().toString();
    const QString chosenName = chosen.data().toString();

    // Another program adds a list beside every tenth and removes every twentieth.
    std::atomic<bool> written{false};
    QElapsedTimer clock;
    int added = 0;
    int removed = 0;
    for (int n = 1; n <= before; ++n) {
        added += n % 10 == 1 ? 1 : 0;
        removed += n % 20 == 5 ? 1 : 0;
    }
    std::thread writer([&] {
        for (int n = 1; n <= before; ++n) {
            if (n % 10 == 1) {
                QFile file(folder + QLatin1Char('/') + fileName(n, " b"));
                file.open(QIODevice::WriteOnly);
                file.write("Имя\r\nслово\tword\r\n");
            }
            if (n % 20 == 5) {
                QFile::remove(folder + QLatin1Char('/') + fileName(n));
            }
        }
        clock.start();
        written = true;
    });
    const int expected = before + added - removed;
    const qint64 stall = runUntil([&] { return written && model->rowCount() == expected; }, 60000);
    const qint64 ms = clock.elapsed();
    writer.join();
    const bool topKept = files->indexAt(QPoint(0, 0)).data().toString() == top;
    const QModelIndexList chosenNow = files->selectionModel()->selectedRows();
    const bool choiceKept = chosenNow.size() == 1 && chosenNow.first().data() == chosenName;
    out << ms << " " << stall << " " << model->rowCount() << "/" << expected << " "
        << (topKept ? "top-kept" : "top-moved") << " "
        << (choiceKept ? "choice-kept" : "choice-lost") << "\n";
    return 0;
}

int idle(const QString& folder, int seconds) {
    QDir::setCurrent(folder);
    TForm1 form;
    form.show();
    runUntil([] { return false; }, 1000);  // settled
    const qint64 before = cpuMilliseconds();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    out << cpuMilliseconds() - before << "\n";
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 3 && arguments[1] == "list") {
        return list(arguments[2]);
    }
    if (arguments.size() >= 3 && arguments[1] == "change") {
        return change(arguments[2]);
    }
    if (arguments.size() >= 4 && arguments[1] == "idle") {
        return idle(arguments[2], arguments[3].toInt());
    }
    QTextStream(stderr) << "usage: vyxbench_folders list|change FOLDER | idle FOLDER SECONDS\n";
    return 2;
}
