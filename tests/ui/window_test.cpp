// SPDX-License-Identifier: MIT
// Drives the main window through its real controls, found by object name, with Qt Test's
// mouse and key events. Each test starts the window in a fresh directory of its own.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "DirectoryListBox.h"
#include "FileListBox.h"
#include "Unit1.h"

namespace {

// The application title of this test program, by the rule for the executable's name
// ("ui_window_tests").
const QString kTitle = QStringLiteral("Ui_window_tests");

const QByteArray kWordList =
    "\xEF\xBB\xBF"
    "Карточки\r\n"
    "собака\tdog\r\n"
    "кот\tcat\r\n";

// Compared byte for byte with what a run writes, so the BOM, the LF and TAB layout and the missing
// line end after `</cardlist>` are all part of the expectation. The left side of each TAB comes
// first.
const QByteArray kNormalCards =
    "\xEF\xBB\xBF"
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><cardlist name=\"Карточки\">\n\t"
    "<card sides=\"2\">\n\t\t"
    "<side type=\"txt\">собака</side>\n\t\t<side type=\"txt\">dog</side>\n\t\t</card>\n\t"
    "<card sides=\"2\">\n\t\t"
    "<side type=\"txt\">кот</side>\n\t\t<side type=\"txt\">cat</side>\n\t\t</card>\n\t"
    "</cardlist>";

// The same cards in the same order under the same name; only the two sides within each card change
// places.
const QByteArray kReverseCards =
    "\xEF\xBB\xBF"
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><cardlist name=\"Карточки\">\n\t"
    "<card sides=\"2\">\n\t\t"
    "<side type=\"txt\">dog</side>\n\t\t<side type=\"txt\">собака</side>\n\t\t</card>\n\t"
    "<card sides=\"2\">\n\t\t"
    "<side type=\"txt\">cat</side>\n\t\t<side type=\"txt\">кот</side>\n\t\t</card>\n\t"
    "</cardlist>";

// Replaces what the file held. The QFile is closed, and so flushed, on return, so the window can
// read the whole content as soon as this gives true. A short write gives false.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives a marker instead of an empty array, so a card file that is
// missing fails a comparison differently from one that is there but empty.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Reads the model and not the screen, so rows scrolled out of sight count too.
QStringList itemTexts(const QAbstractItemView* list) {
    QStringList texts;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        texts << list->model()->index(row, 0).data().toString();
    }
    return texts;
}

// The entries chosen in `list`, in its order.
QStringList chosenTexts(const QAbstractItemView* list) {
    // The selection model gives the rows in no promised order (after Ctrl clicks it may follow the
    // clicks), so they are sorted by row before they are compared.
    QModelIndexList rows = list->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList texts;
    for (const QModelIndex& row : rows) {
        texts << row.data().toString();
    }
    return texts;
}

// The search starts at row 0 and takes every exact match (-1 sets no limit). Two entries with the
// same text give an invalid index, just as none does, so a test cannot click an ambiguous entry by
// chance.
QModelIndex entryIndex(const QAbstractItemView* list, const QString& text) {
    const QModelIndexList found = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole,
                                                       text, -1, Qt::MatchExactly);
    return found.size() == 1 ? found.first() : QModelIndex();
}

// Where to click on the entry `text` of `list`; a null point when there is no such entry.
QPoint entryPoint(QAbstractItemView* list, const QString& text) {
    // The index is looked up afresh for each click, as a refill of the list may have moved the
    // entry or dropped it.
    const QModelIndex index = entryIndex(list, text);
    if (!index.isValid()) {
        return {};
    }
    // visualRect() is relative to the viewport and lies outside it for a row that is scrolled
    // away; without this scroll the click would miss the entry.
    list->scrollTo(index);
    return list->visualRect(index).center();
}

// Closes the next modal message box that opens, with its OK button, noting what it showed.
class MessageBoxWatcher : public QObject {
public:
    // Make the watcher before the action that opens the box. A modal box blocks its caller in an
    // event loop of its own, and it is this timer, firing within that loop every 10 ms, that gets
    // the test out again.
    MessageBoxWatcher() {
        connect(&timer_, &QTimer::timeout, this, &MessageBoxWatcher::look);
        timer_.start(10);
    }

    // Stays false, with the fields below at their defaults, when no box opened. Tests use that
    // too, to show that a run had nothing to say.
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    bool hasOk = false;

private:
    void look() {
        // The cast also gives null for a modal widget that is not a message box; the timer then
        // goes on looking.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        // Stopped before the click, so one watcher answers one box. A test that expects a second
        // box, or wants to show there is none, makes another watcher.
        timer_.stop();
        seen = true;
        // All that the tests compare is copied before the box is closed, as its owner may destroy
        // it after that.
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttonCount = static_cast<int>(box->buttons().size());
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        hasOk = ok != nullptr;
        if (ok != nullptr) {
            QTest::mouseClick(ok, Qt::LeftButton);
        } else {
            // Without an OK button the box is still closed, so the test fails on `hasOk` instead
            // of hanging in the box's event loop.
            box->reject();
        }
    }

    QTimer timer_;
};

// What is wrong with the chosen list or its card file when the run starts; one data row of
// aFailingRunShowsItsMessage() for each.
enum class Breakage { WordListRemoved, CardFileIsADirectory, LineWithoutTab };

}  // namespace

// Lets QTest::addColumn() and QFETCH carry the enum in a QVariant. The macro specializes a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Breakage)

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test. init() moves the process into a temporary
    // directory, and cleanup() needs this path to leave it again.
    void initTestCase() { startDirectory_ = QDir::currentPath(); }
    // Qt Test runs init() before and cleanup() after each test, and for a data-driven one around
    // each row, so no row sees the files or the window of another.
    void init();
    void cleanup();

    // A slot whose name ends in `_data` is not a test: Qt Test calls it to fill the table for the
    // slot of the same name without the ending.
    void startsInTheCurrentDirectory();
    void openingADirectoryRefillsTheFileList_data();
    void openingADirectoryRefillsTheFileList();
    void aDirectoryThatVanishedIsNamedAndDropped();
    void selectingAFileConvertsNothing();
    void createWritesTheCardFile_data();
    void createWritesTheCardFile();
    void createWithoutASelectedFileShowsTheErrorBox();
    void aFailingRunShowsItsMessage_data();
    void aFailingRunShowsItsMessage();
    void closingDuringARunCancelsIt();
    void fileListShowsOnlyTextFiles();
    void enterOnCreatePressesIt_data();
    void enterOnCreatePressesIt();
    void theKeyboardSelectsWhatItFocuses_data();
    void theKeyboardSelectsWhatItFocuses();
    void namesThatAreNotUtf8AreListedAndConverted_data();
    void namesThatAreNotUtf8AreListedAndConverted();
    void theFileListFollowsItsDirectory();
    void everyControlHasAnAccessibleName();
    void radioButtonsStandOutInADarkTheme();
    void panelEdgesShowAtAnyScale();
    void anArgumentOpensWhatItNames_data();
    void anArgumentOpensWhatItNames();
    void aDropOpensWhatItCarries_data();
    void aDropOpensWhatItCarries();
    void clicksWithShiftAndCtrlChooseSeveral();
    void theWarningBoxTellsWhatToKnow_data();
    void theWarningBoxTellsWhatToKnow();
    void namesSortAsPeopleExpect();
    void theListsFollowTheDisk();
    void aChangeKeepsThePlaceAndTheChoice();
    void labelsStayInTheirBoxes();
    void theFormFitsItsScreen();

private:
    // Searches the whole tree of children. The result is null when the name is unknown or belongs
    // to a widget of another class, so a control renamed in the form shows up here as a null
    // pointer.
    template <typename T>
    T* control(const char* name) const {
        return form_->findChild<T*>(QLatin1String(name));
    }
    DirectoryListBox* directoryList() const {
        return control<DirectoryListBox>("DirectoryListBox1");
    }
    FileListBox* fileList() const { return control<FileListBox>("FileListBox1"); }
    QPushButton* createButton() const { return control<QPushButton>("Button1"); }
    QProgressBar* progressBar() const { return control<QProgressBar>("ProgressBar1"); }
    // Plain joining, so `name` may hold a subfolder ("Alpha/inner.txt") or end in a slash; nothing
    // is normalized.
    QString path(const QString& name) const { return root_ + QLatin1Char('/') + name; }

    // False means that the list has no single entry with this text, so callers wrap the call in
    // QVERIFY. With Ctrl the click toggles the entry, with Shift it extends the choice, and
    // without either it replaces it.
    bool clickEntry(QAbstractItemView* list, const QString& text,
                    Qt::KeyboardModifiers modifiers = {}) {
        const QPoint point = entryPoint(list, text);
        if (point.isNull()) {
            return false;
        }
        // An item view gets its mouse events through its viewport, and the point from entryPoint()
        // is in the viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, point);
        return true;
    }
    bool doubleClickEntry(QAbstractItemView* list, const QString& text) {
        const QPoint point = entryPoint(list, text);
        if (point.isNull()) {
            return false;
        }
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
        return true;
    }
    // Presses "Создать" and waits for the run to end; false if it never did.
    bool create() {
        // The spy has to exist before the click, or a run that ended within it would go unnoticed.
        // That is also why the count is looked at before waiting: wait() sees only signals that
        // come after it was called. Failing runs end with the signal too, so a test that expects a
        // box needs its watcher in place before this call.
        QSignalSpy finished(form_.get(), &TForm1::runFinished);
        QTest::mouseClick(createButton(), Qt::LeftButton);
        return finished.count() == 1 || finished.wait(30000);
    }
    QStringList cardFiles() const {
        // Hidden files are included so that a leftover with a leading dot would show. Directories
        // are not, so the folder "list.vyx" made by one of the failure rows does not count as a
        // card file.
        return QDir(root_).entryList({QStringLiteral("*.vyx")}, QDir::Files | QDir::Hidden);
    }

    // The working directory of the test program before any test changed it.
    QString startDirectory_;
    std::unique_ptr<QTemporaryDir> directory_;
    // The current directory as the system reports it after init() has entered the temporary one.
    // Expected paths are built on this.
    QString root_;
    // Declared after `directory_`, so it is also destroyed before it: the window never outlives
    // the folder it shows.
    std::unique_ptr<TForm1> form_;
};

void WindowTest::init() {
    directory_ = std::make_unique<QTemporaryDir>();
    QVERIFY(directory_->isValid());
    // Has to come before the form is made, which opens the current directory as it starts.
    QVERIFY(QDir::setCurrent(directory_->path()));
    // Not taken from `directory_->path()`: when the temporary directory is reached through a
    // symbolic link the two differ, and the window's paths would not match.
    root_ = QDir::currentPath();
    QVERIFY(writeFile(path("list.txt"), kWordList));
    QVERIFY(writeFile(path("other.txt"), kWordList));
    QDir root(root_);
    // One lowercase, one uppercase and one hidden name, made out of order:
    // startsInTheCurrentDirectory() expects "Alpha" before "beta" and no ".hidden".
    QVERIFY(root.mkdir("beta"));
    QVERIFY(root.mkdir("Alpha"));
    QVERIFY(root.mkdir(".hidden"));
    QVERIFY(writeFile(path("Alpha/inner.txt"), kWordList));

    form_ = std::make_unique<TForm1>();
    form_->fitToScreen();  // as vyxgen does before it shows the window
    form_->show();
    // Simulated clicks need the geometry of a window that has been laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

// The order matters. The window goes first, while its folder still exists; then the process steps
// out of the folder, as some systems refuse to remove a current directory; then the folder is
// deleted. Qt Test calls this after a failed test too.
void WindowTest::cleanup() {
    form_.reset();
    QDir::setCurrent(startDirectory_);
    directory_.reset();
}

void WindowTest::startsInTheCurrentDirectory() {
    QVERIFY(directoryList()->isVisible());
    QCOMPARE(directoryList()->directory(), root_);
    // The list shows the path from the root down, one entry for each part, and then the
    // subfolders. For a root_ of "/tmp/x" that is "/", "tmp", "x", "Alpha", "beta".
    QStringList expected{QStringLiteral("/")};
    expected << root_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    expected << QStringLiteral("Alpha") << QStringLiteral("beta");
    QCOMPARE(itemTexts(directoryList()), expected);
    const QList<QListWidgetItem*> highlighted = directoryList()->selectedItems();
    QCOMPARE(highlighted.size(), 1);
    QCOMPARE(highlighted.first()->text(), QDir(root_).dirName());

    QVERIFY(fileList()->isVisible());
    QCOMPARE(fileList()->directory(), root_);
    QCOMPARE(itemTexts(fileList()), QStringList({"list.txt", "other.txt"}));
    // Listing files chooses none of them, so a press of the button at this point has no source to
    // convert.
    QVERIFY(chosenTexts(fileList()).isEmpty());
    QVERIFY(form_->selectedSourcePath().isEmpty());

    QVERIFY(control<QRadioButton>("RadioButton1")->isChecked());
    QVERIFY(!control<QRadioButton>("RadioButton2")->isChecked());
    QCOMPARE(progressBar()->value(), 0);
    QVERIFY(createButton()->isEnabled());
}

void WindowTest::openingADirectoryRefillsTheFileList_data() {
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("double-click") << false;
    QTest::newRow("Enter") << true;
}

void WindowTest::openingADirectoryRefillsTheFileList() {
    QFETCH(bool, byKeyboard);
    QSignalSpy changed(directoryList(), &DirectoryListBox::changed);
    // A file is chosen first so that the test can tell two things apart: the file list's own
    // selection, which a change of folder clears, and the form's source path, which it leaves
    // alone.
    QVERIFY(clickEntry(fileList(), "list.txt"));
    QCOMPARE(form_->selectedSourcePath(), path("list.txt"));

    if (byKeyboard) {
        QVERIFY(clickEntry(directoryList(), "Alpha"));
        QCOMPARE(changed.count(), 0);  // a single click only highlights
        QTest::keyClick(directoryList(), Qt::Key_Return);
    } else {
        QVERIFY(doubleClickEntry(directoryList(), "Alpha"));
    }

    QCOMPARE(changed.count(), 1);
    QCOMPARE(directoryList()->directory(), path("Alpha"));
    // Opening a folder also moves the process there. Code that uses relative paths after this, in
    // the tests as well, sees the new folder.
    QCOMPARE(QDir::currentPath(), path("Alpha"));
    QCOMPARE(directoryList()->selectedItems().first()->text(), QStringLiteral("Alpha"));
    QCOMPARE(itemTexts(fileList()), QStringList{"inner.txt"});
    QVERIFY(chosenTexts(fileList()).isEmpty());
    QCOMPARE(form_->selectedSourcePath(), path("list.txt"));

    // And back up the path.
    QVERIFY(doubleClickEntry(directoryList(), QDir(root_).dirName()));
    // The entry for the parent is a part of the path shown above the current folder, so the same
    // double-click that goes down goes up too.
    QCOMPARE(directoryList()->directory(), root_);
    QCOMPARE(itemTexts(fileList()), QStringList({"list.txt", "other.txt"}));
    QCOMPARE(form_->selectedSourcePath(), path("list.txt"));
    // Neither walking through folders nor choosing a file starts a run.
    QVERIFY(cardFiles().isEmpty());
}

void WindowTest::aDirectoryThatVanishedIsNamedAndDropped() {
    QStringList directoriesBefore = itemTexts(directoryList());
    // No events are handled between this removal and the lookup in doubleClickEntry(), so "beta"
    // is still listed and can be opened although it is gone.
    QVERIFY(QDir(root_).rmdir("beta"));
    QSignalSpy changed(directoryList(), &DirectoryListBox::changed);

    MessageBoxWatcher box;
    // The box runs inside the double-click, which returns once the watcher has closed it, so
    // `box.seen` can be checked at once without waiting.
    QVERIFY(doubleClickEntry(directoryList(), "beta"));

    QVERIFY(box.seen);
    QCOMPARE(box.title, kTitle);
    // The box ends its text with a full stop, which vyxui::cannotOpenDirectoryText() does not
    // give; window_messages_test.cpp expects the same sentence without it.
    QCOMPARE(box.text,
             QStringLiteral("Не удаётся открыть папку \"%1\". Нет такого файла или папки.")
                 .arg(path("beta")));
    QCOMPARE(box.icon, QMessageBox::Critical);
    // The failed opening must leave everything in place: no signal, the same folder in the list
    // and as the current directory, and the same entries but for the one that is gone.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(directoryList()->directory(), root_);
    QCOMPARE(QDir::currentPath(), root_);
    directoriesBefore.removeAll(QStringLiteral("beta"));
    QCOMPARE(itemTexts(directoryList()), directoriesBefore);
    QCOMPARE(itemTexts(fileList()), QStringList({"list.txt", "other.txt"}));
}

void WindowTest::selectingAFileConvertsNothing() {
    QVERIFY(clickEntry(fileList(), "list.txt"));
    QCOMPARE(form_->selectedSourcePath(), path("list.txt"));
    QTest::keyClick(fileList(), Qt::Key_Down);
    QCOMPARE(form_->selectedSourcePath(), path("other.txt"));
    // Gives a run wrongly started by the selection time to show itself before the checks below.
    QTest::qWait(50);
    QVERIFY(!form_->running());
    QVERIFY(cardFiles().isEmpty());
}

void WindowTest::createWritesTheCardFile_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("normal by default") << QStringList{} << kNormalCards;
    QTest::newRow("reverse by its button") << QStringList{"RadioButton2"} << kReverseCards;
    // A caption works like the button it belongs to, and the last click decides: Label10 turns to
    // reverse, Label9 back to normal.
    QTest::newRow("reverse by its caption") << QStringList{"Label10"} << kReverseCards;
    QTest::newRow("normal by its caption") << QStringList{"Label10", "Label9"} << kNormalCards;
}

void WindowTest::createWritesTheCardFile() {
    QFETCH(QStringList, clicks);
    QFETCH(QByteArray, expected);
    QVERIFY(clickEntry(fileList(), "list.txt"));
    for (const QString& name : clicks) {
        // Looked up as a plain QWidget because the rows name both radio buttons and labels.
        QWidget* widget = form_->findChild<QWidget*>(name);
        QVERIFY(widget != nullptr);
        // Close to the corner rather than in the centre, which may lie beyond the indicator and
        // text that a radio button reacts to.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
    }

    QVERIFY(create());

    QCOMPARE(readFile(path("list.vyx")), expected);
    QCOMPARE(cardFiles(), QStringList{"list.vyx"});
    // After a run the window is ready for the next one: the bar is back at 0 instead of standing
    // at its end, and the button is enabled.
    QCOMPARE(progressBar()->value(), 0);
    QVERIFY(createButton()->isEnabled());
}

void WindowTest::createWithoutASelectedFileShowsTheErrorBox() {
    MessageBoxWatcher box;
    // Clicked directly and not through create(), so that the test does not depend on runFinished
    // when there is nothing to run. The box opens and closes within the click.
    QTest::mouseClick(createButton(), Qt::LeftButton);

    QVERIFY(box.seen);
    QCOMPARE(box.title, kTitle);
    QCOMPARE(box.text,
             QStringLiteral("Не выбран исходный файл: выберите список слов в списке файлов."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttonCount, 1);
    QVERIFY(box.hasOk);
    QVERIFY(cardFiles().isEmpty());

    // The window carries on.
    QVERIFY(createButton()->isEnabled());
    QVERIFY(clickEntry(fileList(), "list.txt"));
    QVERIFY(create());
    QCOMPARE(readFile(path("list.vyx")), kNormalCards);
}

void WindowTest::aFailingRunShowsItsMessage_data() {
    QTest::addColumn<Breakage>("breakage");
    QTest::newRow("word list removed") << Breakage::WordListRemoved;
    QTest::newRow("card file is a directory") << Breakage::CardFileIsADirectory;
    QTest::newRow("line without a TAB") << Breakage::LineWithoutTab;
}

void WindowTest::aFailingRunShowsItsMessage() {
    QFETCH(Breakage, breakage);
    // The file is chosen while it is still good and spoilt afterwards, so the failure comes up in
    // the run and not in the choice.
    QVERIFY(clickEntry(fileList(), "list.txt"));
    QString expectedText;
    switch (breakage) {
        case Breakage::WordListRemoved:
            QVERIFY(QFile::remove(path("list.txt")));
            expectedText = QStringLiteral("Указанный файл не найден.");
            break;
        case Breakage::CardFileIsADirectory:
            QVERIFY(QDir(root_).mkdir("list.vyx"));
            // Only the beginning is given: after it comes the system's reason, whose words depend
            // on the platform. The comparison below is therefore startsWith().
            expectedText = QStringLiteral("Не удаётся создать файл \"%1\". ").arg(path("list.vyx"));
            break;
        case Breakage::LineWithoutTab:
            QVERIFY(writeFile(path("list.txt"), kWordList + "no tab to the end\r\n"));
            expectedText = QStringLiteral("В строке 4 файла \"%1\"").arg(path("list.txt"));
            break;
    }

    MessageBoxWatcher box;
    QVERIFY(create());

    QVERIFY(box.seen);
    QCOMPARE(box.title, kTitle);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY2(box.text.startsWith(expectedText), qPrintable(box.text));
    QVERIFY(createButton()->isEnabled());
    // A failed run leaves no card file behind, not even a partial one.
    QVERIFY(cardFiles().isEmpty() || breakage == Breakage::CardFileIsADirectory);
    // The bar is empty again, as after a success, whatever position the run had reached.
    QCOMPARE(progressBar()->value(), 0);

    // Once the cause is gone, the same window converts the same file.
    if (breakage == Breakage::CardFileIsADirectory) {
        // rmdir() removes only an empty directory, so this also shows that the failed run left
        // nothing inside it.
        QVERIFY(QDir(root_).rmdir("list.vyx"));
    }
    // Repairs the row's list, whether it was removed or spoilt, and changes nothing when it was
    // good. The file is not chosen again: the form still holds its path from the first click.
    QVERIFY(writeFile(path("list.txt"), kWordList));
    QVERIFY(create());
    QCOMPARE(readFile(path("list.vyx")), kNormalCards);
    QCOMPARE(progressBar()->value(), 0);
}

void WindowTest::closingDuringARunCancelsIt() {
    QByteArray big =
        "\xEF\xBB\xBF"
        "Big\r\n";
    // Enough cards that the run is still going when the window is closed right after the click.
    // With a short list the run could end first and the test would prove nothing.
    for (int card = 0; card < 400000; ++card) {
        big +=
            "word" + QByteArray::number(card) + "\ttranslation" + QByteArray::number(card) + "\r\n";
    }
    QVERIFY(writeFile(path("big.txt"), big));
    // An older card file under the name the run writes to; the checks at the end show that a
    // cancelled run leaves it as it was.
    QVERIFY(writeFile(path("big.vyx"), "the previous card file"));
    // Reads the folder at once, so "big.txt" can be clicked without waiting for the list to notice
    // the new file.
    fileList()->applyFilePath(root_);
    QVERIFY(clickEntry(fileList(), "big.txt"));
    QSignalSpy finished(form_.get(), &TForm1::runFinished);

    QTest::mouseClick(createButton(), Qt::LeftButton);
    // The click returns with the run under way; the window stays responsive and the work goes on
    // beside it.
    QVERIFY(form_->running());
    QVERIFY(form_->close());

    // Checked without waiting: close() has to return with the run already stopped, since a real
    // program may destroy the form next.
    QVERIFY(!form_->running());
    // A cancelled run does not report its end, so code that waits for runFinished must not count
    // on it after a close.
    QCOMPARE(finished.count(), 0);
    QCOMPARE(readFile(path("big.vyx")), QByteArray("the previous card file"));
    // Hidden files are listed too, so a temporary file the cancelled run had left in the folder
    // would make this fail.
    QCOMPARE(QDir(root_).entryList(QDir::Files | QDir::Hidden),
             QStringList({"big.txt", "big.vyx", "list.txt", "other.txt"}));
}

void WindowTest::fileListShowsOnlyTextFiles() {
    QDir root(root_);
    QVERIFY(root.mkdir("mixed"));
    // The endings .txt, .csv and .tsv count in any case. Left out are hidden files, other endings,
    // a name with ".txt" in the middle ("e.txt.bak") and one without the dot ("ftxt").
    for (const char* name : {"a.txt", "B.TXT", "c.Txt", "r.txt", "d.vyx", ".hidden.txt",
                             "e.txt.bak", "ftxt", "g.csv", "H.TSV", "i.xlsx", ".j.csv"}) {
        QVERIFY(writeFile(path("mixed/") + QLatin1String(name), "x"));
    }
    // A read-only word list can still be converted, so it has to be listed.
    QVERIFY(QFile::setPermissions(path("mixed/r.txt"), QFileDevice::ReadOwner));
    // A folder is no word list even when its name ends like one.
    QVERIFY(root.mkdir("mixed/dir.txt"));

    // A list box of its own, without the form, so that only what the box itself does is tested.
    FileListBox list;
    QSignalSpy clicked(&list, &FileListBox::fileClicked);
    // Given with a slash at the end here and without one below; fileName() must not come out with
    // two slashes.
    list.applyFilePath(path("mixed/"));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    QCOMPARE(itemTexts(&list), QStringList({"a.txt", "B.TXT", "c.Txt", "g.csv", "H.TSV", "r.txt"}));
    QVERIFY(list.fileName().isEmpty());
    QVERIFY(clickEntry(&list, "c.Txt"));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(list.fileName(), path("mixed/c.Txt"));

    // Refilling clears the selection without a click.
    list.applyFilePath(path("mixed"));
    QCOMPARE(clicked.count(), 1);
    // Only an explicit applyFilePath() drops the choice. When the list refreshes because the
    // folder changed on disk, it keeps it (see theFileListFollowsItsDirectory()).
    QVERIFY(list.fileName().isEmpty());
}

void WindowTest::enterOnCreatePressesIt_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("inFileList");
    // Qt has separate keys for the two Enters, and the keypad's arrives with a modifier. Code that
    // tests for Key_Return alone, or for no modifiers at all, would miss it.
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << false;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << false;
    // With one list chosen Enter in the file list opens its preview (see the preview's tests);
    // with several, which no one preview shows, it converts them as "Создать" does.
    QTest::newRow("Enter in the file list, on several lists")
        << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
    QTest::newRow("keypad Enter in the file list, on several lists")
        << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
}

void WindowTest::enterOnCreatePressesIt() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, inFileList);
    QVERIFY(clickEntry(fileList(), "list.txt"));
    if (inFileList) {
        // Ctrl adds the second list to the choice, which makes Enter in the file list convert
        // instead of opening a preview.
        QVERIFY(clickEntry(fileList(), "other.txt", Qt::ControlModifier));
    }
    // Only a widget in the active window has the focus, so without this wait hasFocus() below
    // could be false.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QWidget* focus = inFileList ? static_cast<QWidget*>(fileList()) : createButton();
    focus->setFocus(Qt::TabFocusReason);
    QVERIFY(focus->hasFocus());

    QSignalSpy finished(form_.get(), &TForm1::runFinished);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
    QVERIFY(finished.wait(30000));
    QCOMPARE(readFile(path("list.vyx")), kNormalCards);
    // "other.vyx" appears exactly when both lists were chosen; with one chosen, the run must not
    // touch its neighbour.
    QCOMPARE(QFileInfo::exists(path("other.vyx")), inFileList);
    // The whole batch ends with one signal, not one for each list. create() relies on this as
    // well.
    QCOMPARE(finished.count(), 1);
}

void WindowTest::theKeyboardSelectsWhatItFocuses_data() {
    QTest::addColumn<QStringList>("files");
    QTest::newRow("two files") << QStringList{"list.txt", "other.txt"};
    QTest::newRow("one file") << QStringList{"inner.txt"};
}

void WindowTest::theKeyboardSelectsWhatItFocuses() {
    QFETCH(QStringList, files);
    // The init() folder holds two lists and "Alpha" holds one, so the one-file row moves there.
    if (files.size() == 1) {
        QVERIFY(doubleClickEntry(directoryList(), "Alpha"));
    }
    QCOMPARE(itemTexts(fileList()), files);
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    directoryList()->setFocus(Qt::MouseFocusReason);

    // Tabbing in focuses no entry, as none is selected.
    QTest::keyClick(directoryList(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), fileList());
    QVERIFY(chosenTexts(fileList()).isEmpty());
    // No current entry either, not just no selected one. Otherwise the first Down would start from
    // it and skip the first file.
    QVERIFY(!fileList()->currentIndex().isValid());
    QVERIFY(form_->selectedSourcePath().isEmpty());

    // The first Down chooses the first file; the arrow keys alone choose what they focus;
    // Shift with them, and Ctrl+A, choose several.
    const QDir directory(fileList()->directory());
    // Each step gives a key and the rows expected after it: the current one and the first and last
    // chosen, both inclusive. The steps build on each other, so their order counts. The numbers
    // are for two files.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int current;
        int firstChosen;
        int lastChosen;
    } steps[] = {
        {Qt::Key_Down, {}, 0, 0, 0},
        {Qt::Key_Down, {}, 1, 1, 1},
        {Qt::Key_Down, {}, 1, 1, 1},
        {Qt::Key_Up, {}, 0, 0, 0},
        {Qt::Key_Down, Qt::ShiftModifier, 1, 0, 1},
        {Qt::Key_Home, {}, 0, 0, 0},
        {Qt::Key_A, Qt::ControlModifier, 0, 0, 1},
        {Qt::Key_End, {}, 1, 1, 1},
    };
    // Clamps the expected rows to the files there are. The step with Shift expects current 1 and
    // rows 0 to 1; with one file `last` is 0, so it becomes current 0 and `files.mid(0, 1)`, the
    // single file.
    const int last = int(files.size()) - 1;
    for (const auto& step : steps) {
        QTest::keyClick(fileList(), step.key, step.modifiers);
        QCOMPARE(fileList()->currentIndex().row(), std::min(step.current, last));
        const QStringList chosen =
            files.mid(std::min(step.firstChosen, last),
                      std::min(step.lastChosen, last) - std::min(step.firstChosen, last) + 1);
        QCOMPARE(chosenTexts(fileList()), chosen);
        QStringList paths;
        for (const QString& name : chosen) {
            paths << directory.filePath(name);
        }
        // The form's paths follow every step, keyboard choices included, and come in the order of
        // the list.
        QCOMPARE(form_->selectedSourcePaths(), paths);
    }
}

void WindowTest::namesThatAreNotUtf8AreListedAndConverted_data() {
    QTest::addColumn<QByteArray>("directory");
    // Word lists unpacked with CP866 names: "Слова.txt" in "Папка".
    QTest::newRow("file") << QByteArray();
    QTest::newRow("file in a directory") << QByteArray("\x8F\xA0\xAF\xAA\xA0");
}

void WindowTest::namesThatAreNotUtf8AreListedAndConverted() {
    QFETCH(QByteArray, directory);
    const QByteArray name("\x91\xAB\xAE\xA2\xA0");
    // From here on paths are bytes. These names are not valid UTF-8, so a QString made from them
    // cannot be turned back into the name on disk; hence mkdir(), fopen() and unlink() instead of
    // Qt's classes.
    QByteArray folder = QFile::encodeName(root_);
    if (!directory.isEmpty()) {
        folder += '/' + directory;
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    }
    const QByteArray wordList = folder + '/' + name + ".txt";
    std::FILE* file = std::fopen(wordList.constData(), "wb");
    QVERIFY(file != nullptr);
    std::fwrite(kWordList.constData(), 1, std::size_t(kWordList.size()), file);
    std::fclose(file);

    if (directory.isEmpty()) {
        fileList()->applyFilePath(root_);
    } else {
        // Opening the folder again reads it at once, so the new subfolder is listed before the
        // double-click.
        directoryList()->openDirectory(root_);
        const QString shownDirectory = QString::fromUtf8(directory);
        // Makes sure the case is the intended one: the shown text has lost bytes of the name, so
        // the list has to open the folder by something other than its text.
        QVERIFY(shownDirectory.contains(QChar::ReplacementCharacter));
        QVERIFY(itemTexts(directoryList()).contains(shownDirectory));
        QVERIFY(doubleClickEntry(directoryList(), shownDirectory));
        // The native accessors keep the exact bytes. They, and not the shown text, are what leads
        // back to the file.
        QCOMPARE(directoryList()->nativeDirectory(), folder);
    }
    const QString shownName = QString::fromUtf8(name + ".txt");
    QVERIFY(itemTexts(fileList()).contains(shownName));
    QVERIFY(clickEntry(fileList(), shownName));
    QCOMPARE(form_->selectedNativeSourcePath(), wordList);

    // The list follows such a directory too.
    const QByteArray another = folder + "/another.txt";
    file = std::fopen(another.constData(), "wb");
    QVERIFY(file != nullptr);
    std::fclose(file);
    // The change is noticed through the event loop, so the check is repeated until it holds or the
    // time runs out.
    QTRY_VERIFY(itemTexts(fileList()).contains(QStringLiteral("another.txt")));
    // The refresh rebuilt the list around the chosen file and still found it again by its bytes.
    QCOMPARE(fileList()->nativeFileName(), wordList);

    QVERIFY(create());
    std::FILE* card = std::fopen((folder + '/' + name + ".vyx").constData(), "rb");
    QVERIFY(card != nullptr);
    // Far larger than the expected card file; the resize then cuts the buffer to what fread()
    // returned, so a file with extra bytes at its end still fails the comparison.
    QByteArray written(4096, '\0');
    written.resize(qsizetype(std::fread(written.data(), 1, std::size_t(written.size()), card)));
    std::fclose(card);
    QCOMPARE(written, kNormalCards);

    // QTemporaryDir cannot remove what it cannot name.
    QCOMPARE(::unlink(wordList.constData()), 0);
    QCOMPARE(::unlink(another.constData()), 0);
    QCOMPARE(::unlink((folder + '/' + name + ".vyx").constData()), 0);
    if (!directory.isEmpty()) {
        // The window had made this folder the current directory. The process leaves it first, and
        // the files in it are already gone, as rmdir() takes only an empty folder.
        QVERIFY(QDir::setCurrent(root_));
        QCOMPARE(::rmdir(folder.constData()), 0);
    }
}

void WindowTest::theFileListFollowsItsDirectory() {
    QVERIFY(clickEntry(fileList(), "other.txt"));
    // Made after the click, so it counts only signals that the refreshes below might send by
    // mistake.
    QSignalSpy clicked(fileList(), &FileListBox::fileClicked);

    // A word list saved while the window is open appears; the selection stays.
    QVERIFY(writeFile(path("new.txt"), kWordList));
    // Written along with the word list; the exact comparison below shows that other files stay out
    // of a refresh too.
    QVERIFY(writeFile(path("notes.md"), "not a word list"));
    QTRY_COMPARE(itemTexts(fileList()), QStringList({"list.txt", "new.txt", "other.txt"}));
    QCOMPARE(chosenTexts(fileList()), QStringList{"other.txt"});
    QCOMPARE(fileList()->fileName(), path("other.txt"));

    // One that goes is dropped, the selection still kept.
    QVERIFY(QFile::remove(path("list.txt")));
    QTRY_COMPARE(itemTexts(fileList()), QStringList({"new.txt", "other.txt"}));
    QCOMPARE(fileList()->fileName(), path("other.txt"));

    // When the selected file goes, the list has no selection; only a user's choice changes
    // the selected source path.
    QVERIFY(QFile::remove(path("other.txt")));
    QTRY_COMPARE(itemTexts(fileList()), QStringList({"new.txt"}));
    QVERIFY(chosenTexts(fileList()).isEmpty());
    QCOMPARE(clicked.count(), 0);
    // The form still points at the removed file. Pressing the button now would give the "file not
    // found" box, as in aFailingRunShowsItsMessage().
    QCOMPARE(form_->selectedSourcePath(), path("other.txt"));
}

void WindowTest::everyControlHasAnAccessibleName() {
    // Written as object name, "=", accessible name. The sets must be equal, so a control added to
    // the form needs an entry here.
    const QStringList expected{"DirectoryListBox1=Папки", "FileListBox1=Исходный файл",
                               "RadioButton1=Обычный",    "RadioButton2=Обратный",
                               "Button1=Создать",         "ProgressBar1=Ход создания"};
    QStringList found;
    for (QWidget* widget : form_->findChildren<QWidget*>()) {
        // Controls that take the focus or show a state; the lists' inner parts are theirs.
        const bool focusable = (widget->focusPolicy() & Qt::TabFocus) != 0 &&
                               qobject_cast<QAbstractItemView*>(widget->parentWidget()) == nullptr;
        // The progress bar takes no focus, but a screen reader still has to be able to name it.
        if (!widget->isVisible() || (!focusable && !qobject_cast<QProgressBar*>(widget))) {
            continue;
        }
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible != nullptr);
        const QString name = accessible->text(QAccessible::Name);
        QVERIFY2(!name.trimmed().isEmpty(), qPrintable(widget->objectName()));
        found << widget->objectName() + QLatin1Char('=') + name;
    }
    // Compared as sets, because findChildren() follows the order in which the widgets were made,
    // which is of no interest here.
    QCOMPARE(QSet<QString>(found.begin(), found.end()),
             QSet<QString>(expected.begin(), expected.end()));
}

namespace {

// The contrast ratio of two colours, as WCAG defines it (1 to 21).
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& colour) {
        // Turns a channel from its stored sRGB value into linear light, which is what the weights
        // below apply to. Very dark values use the straight part of the curve.
        const auto linear = [](double c) {
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
               0.0722 * linear(colour.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. White and
    // black give 1.05 / 0.05 = 21, two equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

void WindowTest::radioButtonsStandOutInADarkTheme() {
    // The palette belongs to the whole application, so it is put back at the end; otherwise later
    // tests would run in the dark theme.
    const QPalette original = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    QApplication::setPalette(dark);
    // A form of its own, made after the palette is set, so that it is built under the dark theme
    // from the start. The one from init() was made before.
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const QColor panel(148, 63, 0);
    for (const char* name : {"RadioButton1", "RadioButton2"}) {
        auto* button = form.findChild<QRadioButton*>(QLatin1String(name));
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect indicator =
            button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
        // The image is in device pixels while the style's rectangles are in logical ones, so
        // positions are multiplied by the image's ratio.
        const QImage image = button->grab().toImage();
        const qreal scale = image.devicePixelRatio();
        // Just inside the circle's left edge, clear of the dot of the checked one.
        const QPoint inside((indicator.left() + indicator.width() / 4) * scale,
                            indicator.center().y() * scale);
        const QColor fill = image.pixelColor(inside);
        // WCAG asks for at least 3:1 for the parts of a control. An indicator filled with the dark
        // palette's Base (42, 42, 42) would reach only about 2.0 against this panel and fail; a
        // white one gives about 7.
        QVERIFY2(contrast(fill, panel) >= 3.0, qPrintable(fill.name()));
    }
    QApplication::setPalette(original);
}

// Each panel shows all four edges, white above and left, grey below and right, at any scale
// (ctest runs this once more at QT_SCALE_FACTOR=1.25).
void WindowTest::panelEdgesShowAtAnyScale() {
    const QImage image = form_->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    const QColor highlight(255, 255, 255);
    const QColor shadow(159, 159, 159);
    // Whether `colour` is within `reach` device pixels of `point`, along one axis.
    const auto near = [&](QPoint point, bool horizontal, const QColor& colour) {
        // The search goes across the edge and up to two pixels either way, because a scaled edge
        // rarely falls on a whole pixel: a right edge at 433 becomes 541.25 at a scale of 1.25.
        for (int step = -2; step <= 2; ++step) {
            const QPoint at = point + (horizontal ? QPoint(step, 0) : QPoint(0, step));
            // The range can reach past the picture for a panel near the form's border, and
            // pixelColor() is valid only inside it.
            if (image.rect().contains(at) && image.pixelColor(at) == colour) {
                return true;
            }
        }
        return false;
    };
    for (int number = 1; number <= 5; ++number) {
        const QString name = QStringLiteral("Panel%1").arg(number);
        const QWidget* panel = form_->findChild<QWidget*>(name);
        QVERIFY(panel != nullptr);
        // Mapped to the form, since the picture is of the whole form and a panel's own position is
        // relative to its parent. Kept in floating point until after the scaling.
        const QRectF area(QPointF(panel->mapTo(form_.get(), QPoint(0, 0))) * scale,
                          QSizeF(panel->size()) * scale);
        const int middleX = int(area.center().x());
        const int middleY = int(area.center().y());
        // Each edge is probed at its middle, away from the corners where the light and the dark
        // lines meet. right() and bottom() of a QRectF lie one past the last pixel, which the
        // two-pixel reach covers.
        QVERIFY2(near(QPoint(int(area.left()), middleY), true, highlight), qPrintable(name));
        QVERIFY2(near(QPoint(middleX, int(area.top())), false, highlight), qPrintable(name));
        QVERIFY2(near(QPoint(int(area.right()), middleY), true, shadow), qPrintable(name));
        QVERIFY2(near(QPoint(middleX, int(area.bottom())), false, shadow), qPrintable(name));
    }
}

void WindowTest::anArgumentOpensWhatItNames_data() {
    QTest::addColumn<QString>("argument");  // relative to the test's directory, "/" for its path
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("error");
    QTest::newRow("word list") << "Alpha/inner.txt"
                               << "Alpha" << QStringList{"inner.txt"} << "";
    QTest::newRow("word list by its full path") << "/list.txt"
                                                << "" << QStringList{"list.txt"} << "";
    QTest::newRow("folder") << "Alpha"
                            << "Alpha" << QStringList{} << "";
    QTest::newRow("folder with a slash") << "Alpha/"
                                         << "Alpha" << QStringList{} << "";
    QTest::newRow("another file") << "Alpha/notes.md"
                                  << "Alpha" << QStringList{} << "";
    // Chosen entries are compared in the order of the list, whatever the order of the arguments.
    QTest::newRow("several word lists") << "other.txt|/list.txt"
                                        << "" << QStringList{"list.txt", "other.txt"} << "";
    // Both missing names are told in a single box, one line each. "Alpha/inner.txt" exists but is
    // in another folder than "list.txt"; as the list shows one folder at a time, it is not chosen,
    // and no error is expected for it.
    QTest::newRow("missing among several")
        << "gone.txt|list.txt|Alpha/inner.txt|nothing.txt"
        << "" << QStringList{"list.txt"}
        << "Не удаётся открыть файл \"gone.txt\". Нет такого файла или папки.\n"
           "Не удаётся открыть файл \"nothing.txt\". Нет такого файла или папки.";
    QTest::newRow("missing") << "gone.txt"
                             << "" << QStringList{}
                             << "Не удаётся открыть файл \"gone.txt\". Нет такого файла или папки.";
}

void WindowTest::anArgumentOpensWhatItNames() {
    QFETCH(QString, argument);
    QFETCH(QString, directory);
    QFETCH(QStringList, chosen);
    QFETCH(QString, error);
    QVERIFY(writeFile(path("Alpha/notes.md"), "not a word list"));
    // Several arguments, as a file manager's multiple selection gives them, are split at "|".
    QList<QByteArray> arguments;
    // Taken by value, as a leading "/" is replaced by the test's directory. The others stay
    // relative and are resolved against the current directory, which is root_ here.
    for (QString one : argument.split(QLatin1Char('|'))) {
        if (one.startsWith(QLatin1Char('/'))) {
            one = root_ + one;
        }
        // Arguments are passed as the bytes a program gets on its command line.
        arguments << QFile::encodeName(one);
    }

    MessageBoxWatcher box;
    // One argument goes through the call for a single one and several through the other, so both
    // entry points are covered.
    if (arguments.size() == 1) {
        form_->openArgument(arguments.first());
    } else {
        form_->openArguments(arguments);
    }

    const QString folder = directory.isEmpty() ? root_ : path(directory);
    QCOMPARE(directoryList()->directory(), folder);
    QCOMPARE(fileList()->directory(), folder);
    QCOMPARE(chosenTexts(fileList()), chosen);
    QStringList paths;
    for (const QString& name : chosen) {
        paths << folder + QLatin1Char('/') + name;
    }
    QCOMPARE(form_->selectedSourcePaths(), paths);
    // Checked both ways: rows without an error must not have opened any box.
    QCOMPARE(box.seen, !error.isEmpty());
    if (!error.isEmpty()) {
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, kTitle);
        QCOMPARE(box.text, error);
    }
    // One press of "Создать" converts what the argument chose.
    if (!chosen.isEmpty()) {
        // The card file is written beside its word list and not in the directory the program was
        // started in. Of several, only the first is looked at here.
        QVERIFY(create());
        QCOMPARE(
            readFile(folder + QLatin1Char('/') + QFileInfo(chosen.first()).baseName() + ".vyx"),
            kNormalCards);
    }
}

void WindowTest::aDropOpensWhatItCarries_data() {
    QTest::addColumn<QStringList>("dropped");  // relative to the test's directory, or URLs
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QStringList>("chosen");
    QTest::newRow("word list") << QStringList{"Alpha/inner.txt"} << true << "Alpha"
                               << QStringList{"inner.txt"};
    QTest::newRow("two word lists") << QStringList{"other.txt", "list.txt"} << true << ""
                                    << QStringList{"list.txt", "other.txt"};
    QTest::newRow("folder") << QStringList{"Alpha"} << true << "Alpha" << QStringList{};
    QTest::newRow("another file") << QStringList{"Alpha/notes.md"} << false << "" << QStringList{};
    // A drop is taken only as a whole: either one folder, or word lists that all come from the
    // same folder. One unsuitable item makes the window refuse everything.
    QTest::newRow("word list and folder")
        << QStringList{"list.txt", "Alpha"} << false << "" << QStringList{};
    QTest::newRow("word lists of two folders")
        << QStringList{"list.txt", "Alpha/inner.txt"} << false << "" << QStringList{};
    QTest::newRow("not a local file")
        << QStringList{"https://example.org/list.txt"} << false << "" << QStringList{};
}

void WindowTest::aDropOpensWhatItCarries() {
    QFETCH(QStringList, dropped);
    QFETCH(bool, accepted);
    QFETCH(QString, directory);
    QFETCH(QStringList, chosen);
    QVERIFY(writeFile(path("Alpha/notes.md"), "not a word list"));
    QList<QUrl> urls;
    for (const QString& name : dropped) {
        // A colon marks a complete URL; the other names are local files in the test's directory.
        urls << (name.contains(QLatin1Char(':')) ? QUrl(name) : QUrl::fromLocalFile(path(name)));
    }
    // The events keep only a pointer to this data, so it has to live until the last of them is
    // handled.
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = form_->rect().center();

    // Sent straight to the form, as a real drag is driven by the window system. Qt delivers a drop
    // only where the drag was accepted, so the test sends one only then.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    if (accepted) {
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form_.get(), &drop);
        QVERIFY(drop.isAccepted());
    }

    const QString folder = directory.isEmpty() ? root_ : path(directory);
    // After a refused drag this is still root_ with nothing chosen: merely passing over the window
    // changes nothing.
    QCOMPARE(directoryList()->directory(), folder);
    QCOMPARE(chosenTexts(fileList()), chosen);
    QCOMPARE(form_->selectedSourcePaths().size(), chosen.size());
    if (chosen.size() > 1) {
        // Several lists chosen together convert with one press.
        QVERIFY(create());
        QCOMPARE(cardFiles(), QStringList({"list.vyx", "other.vyx"}));
        QCOMPARE(readFile(path("other.vyx")), kNormalCards);
        QCOMPARE(progressBar()->value(), 0);
    }
}

void WindowTest::clicksWithShiftAndCtrlChooseSeveral() {
    QVERIFY(writeFile(path("third.txt"), kWordList));
    // The new file has to be listed before it can be clicked; the list picks it up by itself.
    QTRY_COMPARE(itemTexts(fileList()), QStringList({"list.txt", "other.txt", "third.txt"}));
    QVERIFY(clickEntry(fileList(), "list.txt"));
    // Shift extends from the entry clicked before, so both rows are chosen.
    QVERIFY(clickEntry(fileList(), "other.txt", Qt::ShiftModifier));
    QCOMPARE(chosenTexts(fileList()), QStringList({"list.txt", "other.txt"}));
    QCOMPARE(form_->selectedSourcePaths(), QStringList({path("list.txt"), path("other.txt")}));
    // Ctrl toggles one entry and leaves the rest: "list.txt" goes, then "third.txt" is added,
    // which leaves the second and the third.
    QVERIFY(clickEntry(fileList(), "list.txt", Qt::ControlModifier));
    QVERIFY(clickEntry(fileList(), "third.txt", Qt::ControlModifier));
    QCOMPARE(chosenTexts(fileList()), QStringList({"other.txt", "third.txt"}));
    // A plain click chooses one again, and only that one converts.
    QVERIFY(clickEntry(fileList(), "third.txt"));
    QCOMPARE(form_->selectedSourcePaths(), QStringList{path("third.txt")});
    QVERIFY(create());
    QCOMPARE(cardFiles(), QStringList{"third.vyx"});
}

void WindowTest::theWarningBoxTellsWhatToKnow_data() {
    QTest::addColumn<QStringList>("lists");
    QTest::addColumn<QString>("text");
    QTest::newRow("a line runs on") << QStringList{"runon.txt"}
                                    << "В строке 2 нет TAB: слово продолжается на следующей "
                                       "строке.";
    QTest::newRow("UTF-8 until line 3")
        << QStringList{"mixed.txt"} << "Строка 3 не в UTF-8 и прочитана как windows-1251.";
    // With several lists converted, each line starts with the name of the list it is about; with
    // one list the name is left out.
    QTest::newRow("two lists") << QStringList{"mixed.txt", "runon.txt"}
                               << "mixed.txt: Строка 3 не в UTF-8 и прочитана как "
                                  "windows-1251.\nrunon.txt: В строке 2 нет TAB: "
                                  "слово продолжается на следующей строке.";
}

void WindowTest::theWarningBoxTellsWhatToKnow() {
    QFETCH(QStringList, lists);
    QFETCH(QString, text);
    QVERIFY(writeFile(path("runon.txt"), "Имя\r\nодин\r\nдва\ttwo\r\n"));
    QVERIFY(writeFile(path("mixed.txt"), "Имя\r\nсобака\tdog\r\n\xB8\xE6\thedgehog\r\n"));
    // A list in the code page from its start is no surprise.
    QVERIFY(writeFile(path("cp1251.txt"), "\xC8\xEC\xFF\r\n\xEA\xEE\xF2\tcat\r\n"));
    fileList()->applyFilePath(root_);
    std::vector<std::string> names;
    for (const QString& name : lists) {
        names.push_back(name.toStdString());
    }
    // choose() sets the selection from code. The two clicks below take one entry out and put it
    // back, so that the form gets the choice the way a user makes it.
    fileList()->choose(names);
    QVERIFY(clickEntry(fileList(), lists.first(), Qt::ControlModifier));  // off
    QVERIFY(clickEntry(fileList(), lists.first(), Qt::ControlModifier));  // and on again
    QCOMPARE(form_->selectedSourcePaths().size(), lists.size());

    MessageBoxWatcher box;
    QVERIFY(create());
    QVERIFY(box.seen);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.title, kTitle);
    QCOMPARE(box.text, text);
    QVERIFY(box.hasOk);
    QCOMPARE(progressBar()->value(), 0);
    // A warning does not stop the run: each list still has its card file.
    QCOMPARE(cardFiles().size(), lists.size());

    // The first watcher stopped after its box. This one is there to show that no box opens for the
    // next run.
    MessageBoxWatcher none;
    QVERIFY(clickEntry(fileList(), "cp1251.txt"));
    QVERIFY(create());
    QVERIFY(!none.seen);
}

void WindowTest::namesSortAsPeopleExpect() {
    QDir root(root_);
    // Numbers within names compare by value and letter case is ignored: "том 9" comes before "том
    // 10", where a comparison by characters would put "1" before "9", and "Том 11" follows them in
    // spite of its capital.
    for (const char* name : {"том 10", "том 9", "Том 11"}) {
        QVERIFY(root.mkdir(QString::fromUtf8(name)));
    }
    for (const char* name : {"урок 10.txt", "урок 2.txt", "Урок 3.txt", "урок 1.txt"}) {
        QVERIFY(writeFile(path(QString::fromUtf8(name)), kWordList));
    }
    // Opening the folder that is already open reads both lists again at once, which is why nothing
    // waits below.
    directoryList()->openDirectory(root_);
    QStringList directories = itemTexts(directoryList());
    // Only the last five entries: before them stand the parts of the path, whose number depends on
    // where the temporary directory is.
    QCOMPARE(directories.mid(directories.size() - 5),
             QStringList({"Alpha", "beta", "том 9", "том 10", "Том 11"}));
    QCOMPARE(itemTexts(fileList()), QStringList({"list.txt", "other.txt", "урок 1.txt",
                                                 "урок 2.txt", "Урок 3.txt", "урок 10.txt"}));
}

void WindowTest::theListsFollowTheDisk() {
    // Subfolders made and removed while the window shows their folder.
    QVERIFY(QDir(root_).mkdir("gamma"));
    QTRY_VERIFY(itemTexts(directoryList()).contains("gamma"));
    QVERIFY(QDir(root_).rmdir("beta"));
    QTRY_VERIFY(!itemTexts(directoryList()).contains("beta"));
    // The refresh rebuilt the entries, and the current folder must still be the one highlighted.
    QCOMPARE(directoryList()->selectedItems().first()->text(), QDir(root_).dirName());

    // Enter on the current folder reads both lists again at once.
    QVERIFY(QDir(root_).mkdir("delta"));
    QVERIFY(writeFile(path("new.txt"), kWordList));
    QVERIFY(clickEntry(fileList(), "other.txt"));
    QVERIFY(clickEntry(directoryList(), QDir(root_).dirName()));
    QTest::keyClick(directoryList(), Qt::Key_Return);
    // Checked without a retry: after Enter the lists have to be up to date at once, before any
    // notice of the change has been handled.
    QVERIFY(itemTexts(directoryList()).contains("delta"));
    QCOMPARE(itemTexts(fileList()), QStringList({"list.txt", "new.txt", "other.txt"}));
    // Unlike a change to another folder, reading the same one again keeps the chosen file.
    QCOMPARE(chosenTexts(fileList()), QStringList{"other.txt"});
    QCOMPARE(directoryList()->directory(), root_);
}

void WindowTest::aChangeKeepsThePlaceAndTheChoice() {
    QDir root(root_);
    QVERIFY(root.mkdir("many"));
    for (int i = 0; i < 400; ++i) {
        QVERIFY(writeFile(path(QStringLiteral("many/f%1.txt").arg(i)), "x"));
    }
    // The new folder shows up through the event loop. Its files were all written before it is
    // opened, so the 400 below are there at once.
    QTRY_VERIFY(itemTexts(directoryList()).contains("many"));
    QVERIFY(doubleClickEntry(directoryList(), "many"));
    QCOMPARE(itemTexts(fileList()).size(), 400);
    QVERIFY(clickEntry(fileList(), "f250.txt"));
    // The chosen "f250.txt" stays below the top row, so keeping the place and keeping the choice
    // are checked on different entries.
    fileList()->scrollTo(entryIndex(fileList(), "f200.txt"), QAbstractItemView::PositionAtTop);
    const QString top = fileList()->indexAt(QPoint(0, 0)).data().toString();
    QCOMPARE(top, QStringLiteral("f200.txt"));
    // Made after the click, so any signal it counts would come from the refresh.
    QSignalSpy clicked(fileList(), &FileListBox::fileClicked);

    // Many come before what is on screen, one goes above it, one that is on screen goes.
    for (int i = 0; i < 300; ++i) {
        QVERIFY(writeFile(path(QStringLiteral("many/a%1.txt").arg(i)), "x"));
    }
    QVERIFY(QFile::remove(path("many/f100.txt")));
    QVERIFY(QFile::remove(path("many/f201.txt")));
    // 400 + 300 - 2 = 698.
    QTRY_COMPARE(itemTexts(fileList()).size(), 698);
    // The count can be right before the list has finished its work, so the place and the choice
    // are checked only after updating() is over.
    QTRY_VERIFY(!fileList()->updating());

    // The place is held by entry and not by row number: "f200.txt" moves from row 200 to 499, with
    // 300 files added before it and one removed, and still stands at the top.
    QCOMPARE(fileList()->indexAt(QPoint(0, 0)).data().toString(), top);
    QCOMPARE(chosenTexts(fileList()), QStringList{"f250.txt"});
    QCOMPARE(fileList()->currentIndex().data().toString(), QStringLiteral("f250.txt"));
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(form_->selectedSourcePath(), path("many/f250.txt"));
}

// Each label that sizes itself to its text keeps within its designed box, whatever the font.
void WindowTest::labelsStayInTheirBoxes() {
    // The designed widths at full size. On a screen where the form is scaled down the labels only
    // get smaller, so the same limits hold.
    const struct {
        const char* name;
        int width;
    } labels[] = {{"Label7", 142}, {"Label1", 173}, {"Label4", 173}, {"Label5", 171},
                  {"Label6", 173}, {"Label8", 105}, {"Label9", 55},  {"Label10", 60}};
    for (const auto& designed : labels) {
        const auto* label = form_->findChild<QLabel*>(QLatin1String(designed.name));
        QVERIFY(label != nullptr);
        QVERIFY2(label->width() <= designed.width, designed.name);
        // The size hint is checked as well as the width: a label forced into its box with a larger
        // hint would fit but cut off its text.
        QVERIFY2(label->sizeHint().width() <= designed.width, designed.name);
        QVERIFY2(label->parentWidget()->rect().contains(label->geometry()), designed.name);
    }
}

void WindowTest::theFormFitsItsScreen() {
    // The screen the test runs on (see tests/ui/CMakeLists.txt): large enough for the form as
    // designed, or a laptop's at a display scaling it does not fit at.
    const QRect work = form_->screen()->availableGeometry();
    // The factor the form chose in fitToScreen(), which init() calls before showing it. All sizes
    // below are derived from it.
    const double factor = form_->designScale();
    QVERIFY(factor > 0.25 && factor <= 1.0);
    // The frame is measured, title bar included, as that is what has to fit between the screen's
    // panels.
    QVERIFY2(
        form_->frameGeometry().height() <= work.height(),
        qPrintable(
            QStringLiteral("%1 > %2").arg(form_->frameGeometry().height()).arg(work.height())));
    QVERIFY(form_->frameGeometry().width() <= work.width());
    // Exactly 1.0 means the form was not scaled, so its size has to be the designed one to the
    // pixel.
    if (factor == 1.0) {
        QCOMPARE(form_->size(), QSize(441, 611));
    } else {
        // No smaller than it must be: it takes the screen's height, but for the frame.
        QVERIFY(form_->height() >= work.height() - 60);
    }

    // In proportion, as designed: the controls' places and sizes, the fonts and the rows.
    const auto near = [](int actual, double expected) {
        // Geometry is in whole pixels, so a scaled value may be off by up to one. With a factor of
        // 0.8, Button1's width of 121 should be 96.8, and both 96 and 97 pass.
        return std::abs(actual - expected) <= 1.0;
    };
    const struct {
        const char* name;
        QRect designed;
    } controls[] = {{"Panel3", {8, 312, 425, 233}},       {"DirectoryListBox1", {16, 17, 393, 209}},
                    {"FileListBox1", {16, 10, 185, 207}}, {"Button1", {24, 8, 121, 41}},
                    {"ProgressBar1", {151, 8, 266, 41}},  {"Image1", {2, 2, 49, 49}}};
    // Positions are relative to each widget's parent, as in the design. Scaling parent and child
    // by the same factor keeps the whole form in proportion.
    for (const auto& control : controls) {
        const auto* widget = form_->findChild<QWidget*>(QLatin1String(control.name));
        QVERIFY(widget != nullptr);
        const QRect box = widget->geometry();
        QVERIFY2(near(box.x(), control.designed.x() * factor) &&
                     near(box.y(), control.designed.y() * factor) &&
                     near(box.width(), control.designed.width() * factor) &&
                     near(box.height(), control.designed.height() * factor),
                 control.name);
    }
    // pixelSize() gives -1 for a font set in points, so the fonts have to be set in pixels for
    // these checks to hold.
    QVERIFY(near(createButton()->font().pixelSize(), 24 * factor));
    QVERIFY(near(form_->font().pixelSize(), 11 * factor));
    QVERIFY(near(fileList()->visualRect(fileList()->model()->index(0, 0)).height(), 13 * factor));
    const auto* logo = form_->findChild<QLabel*>(QStringLiteral("Image1"));
    // At full size the logo is drawn as it is; it is stretched to its label only when the form is
    // scaled, so that it does not blur without need.
    QVERIFY(logo->hasScaledContents() == (factor != 1.0));

    // And it works as designed: a word list chosen and converted.
    QVERIFY(clickEntry(fileList(), "list.txt"));
    QVERIFY(create());
    QCOMPARE(readFile(path("list.vyx")), kNormalCards);
}

// Makes the QApplication, runs the slots and returns the number of failures. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
