// SPDX-License-Identifier: MIT
// Drives the preview window from the main window as a person would: opened from the file
// list, a choice changed by keyboard or mouse, the table following it, and «Создать» writing
// the card file with that choice.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <utility>

#include "FileListBox.h"
#include "PreviewDialog.h"
#include "Unit1.h"

namespace {

// "Животные" over three cards, in KOI8-R: automatic reads it right, windows-1251 does not.
const QByteArray kKoi8List = QByteArray::fromHex(
    "f6c9d7cfd4ced9c50d0acbcfdbcbc1096361740d0ad3cfc2c1cbc109646f670d0acccfdbc1c4d809686f72"
    "73650d0a");

// True only if the file opened and the whole array was accepted; a short write counts as failure.
// The file is closed when the function returns, so a form built afterwards sees it complete.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives an empty array, so a missing card file fails the later text
// check instead of stopping here.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the first two columns only. The row must exist and both of its cells must hold items,
// since neither is tested for null.
QStringList row(const QTableWidget* table, int index) {
    return {table->item(index, 0)->text(), table->item(index, 1)->text()};
}

// Closes the next message box that opens with the button of that text, noting what it showed.
class BoxCloser : public QObject {
public:
    // A message box may run its own event loop and hold up the test's next statement, so the box
    // is looked for from a timer, every 10 ms. Construct this object before the action that opens
    // the box.
    explicit BoxCloser(QString button) : button_(std::move(button)) {
        connect(&timer_, &QTimer::timeout, this, &BoxCloser::look);
        timer_.start(10);
    }

    // Stays empty until a box has been seen, so comparing it with an empty string checks that no
    // box came.
    QString text;
    QStringList buttons;

private:
    void look() {
        // The preview is modal too, but it is not a QMessageBox: the cast gives null and the timer
        // keeps looking until a real box is in front.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        // Stopped before the click, so one closer handles one box and a later box is left alone.
        timer_.stop();
        text = box->text();
        // The loop goes on after the click, so the list holds the texts of all the box's buttons
        // in the box's order, not just those up to the pressed one.
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text();
            if (button->text() == button_) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
    }

    QString button_;
    QTimer timer_;
};

// Alt and a label's accelerator, a Cyrillic letter among them, pressed where the focus is.
void pressAccelerator(char16_t letter) {
    // Qt's key codes for letters are the Unicode values of their capitals, so the letter serves as
    // both key and text; Cyrillic Р, for example, is 0x0420. The letter must therefore be given as
    // a capital, and some widget must have the focus.
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), static_cast<Qt::Key>(letter),
                        QString(QChar(letter)), Qt::AltModifier);
}

// Each value but the first stands for a single change made in the preview before «Создать»; the
// test's switch carries it out.
enum class Change { Nothing, EncodingByKeyboard, FormatByKeyboard, OrderByMouse, NameTyped };

}  // namespace

// Lets Change travel in a QVariant, which addColumn and QFETCH need. It has to stand outside the
// unnamed namespace, at global scope, and before the first such use.
Q_DECLARE_METATYPE(Change)

class PreviewWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The directory is noted once, before init() first moves the process into a temporary one, so
    // cleanup() can go back to it.
    void initTestCase() { startDirectory_ = QDir::currentPath(); }
    void init();
    void cleanup();

    // Qt Test pairs a slot with its _data twin by name and runs it once for each row, with init()
    // and cleanup() around each run.
    void opensOnEnterOrDoubleClick_data();
    void opensOnEnterOrDoubleClick();
    void createWritesTheCardFileWithTheChoice_data();
    void createWritesTheCardFileWithTheChoice();
    void escapeClosesItAndWritesNothing();
    void everyControlIsNamedAndTheFocusVisible();
    void theWarningBoxOpensIt();
    void eachLabelsAcceleratorReachesItsControl();
    void theReadingsChoicesAreMadeByKeyboard();
    void thePlainFormatGreysTheReadingsChoices();

private:
    // Chooses animals.txt by keyboard and presses Enter (or double-clicks it); the preview
    // that opens, or null.
    QDialog* openPreview(bool byKeyboard);
    // Gives null when no descendant has both that object name and that type. Most callers use the
    // result directly, so a renamed control stops the test there.
    template <typename T>
    T* in(QDialog* dialog, const char* name) {
        return dialog->findChild<T*>(QLatin1String(name));
    }
    QString path(const QString& name) const { return root_ + QLatin1Char('/') + name; }

    QString startDirectory_;
    std::unique_ptr<QTemporaryDir> directory_;
    // The current directory as the system reports it after the move, which can be spelled
    // differently from the temporary directory's own path, through a symbolic link for example.
    QString root_;
    std::unique_ptr<TForm1> form_;
};

// The order matters: the process moves into the new directory and the list is written there before
// the form is built, because nothing here asks the form's file list to read the directory again.
// The wait for exposure comes last, since the tests send focus, keys and clicks to the shown
// window.
void PreviewWindowTest::init() {
    directory_ = std::make_unique<QTemporaryDir>();
    QVERIFY(directory_->isValid());
    QVERIFY(QDir::setCurrent(directory_->path()));
    root_ = QDir::currentPath();
    QVERIFY(writeFile(path("animals.txt"), kKoi8List));
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

// Undoes init() backwards: the form goes while its directory still exists, and the process leaves
// the directory before it is deleted, as some systems refuse to remove a current directory. Qt
// Test calls this after a failed test too.
void PreviewWindowTest::cleanup() {
    form_.reset();
    QDir::setCurrent(startDirectory_);
    directory_.reset();
}

// QVERIFY returns without a value and so cannot be used in a function with a result. Failures are
// logged and reported as null instead, and callers must check for it before going on.
QDialog* PreviewWindowTest::openPreview(bool byKeyboard) {
    auto* files = form_->findChild<FileListBox*>(QStringLiteral("FileListBox1"));
    // The spy must exist before the key or click, because the signal is expected while that event
    // is being handled: the count is read below with no wait.
    QSignalSpy opened(form_.get(), &TForm1::previewOpened);
    files->setFocus();
    QTest::keyClick(files, Qt::Key_Down);  // the first Down chooses the first file
    if (byKeyboard) {
        QTest::keyClick(files, Qt::Key_Return);
    } else {
        // visualRect is in the viewport's coordinates, so the double-click goes to the viewport
        // and not to the list widget itself.
        const QRect entry = files->visualRect(files->model()->index(0, 0));
        QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, entry.center());
    }
    // Two openings from one action fail as well as none.
    if (opened.count() != 1) {
        qWarning("the preview did not open");
        return nullptr;
    }
    auto* dialog = opened.first().first().value<QDialog*>();
    // Being modal is not enough: the keys sent later go to the application's focus widget, which
    // is in the preview only once its window is active.
    if (dialog == nullptr || !dialog->isModal() ||
        !QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; })) {
        qWarning("the preview is not an active modal window");
        return nullptr;
    }
    return dialog;
}

void PreviewWindowTest::opensOnEnterOrDoubleClick_data() {
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("Enter") << true;
    QTest::newRow("double-click") << false;
}

void PreviewWindowTest::opensOnEnterOrDoubleClick() {
    QFETCH(bool, byKeyboard);
    QDialog* dialog = openPreview(byKeyboard);
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Просмотр — animals.txt"));
    QCOMPARE(in<QLineEdit>(dialog, "Edit1")->text(), QStringLiteral("Животные"));
    QCOMPARE(in<QComboBox>(dialog, "ComboBox1")->currentText(), QStringLiteral("авто (KOI8-R)"));
    QVERIFY(in<QComboBox>(dialog, "ComboBox1")->isEnabled());
    // The reading's choices are left to it, and name what it chose.
    QCOMPARE(in<QComboBox>(dialog, "ComboBox3")->currentText(), QStringLiteral("авто (табуляция)"));
    QVERIFY(in<QComboBox>(dialog, "ComboBox3")->isEnabled());
    QCOMPARE(in<QComboBox>(dialog, "ComboBox8")->currentText(),
             QStringLiteral("авто (конец строки)"));
    QCOMPARE(in<QComboBox>(dialog, "ComboBox4")->currentText(),
             QStringLiteral("авто (имя картотеки)"));
    QCOMPARE(in<QComboBox>(dialog, "ComboBox5")->currentText(), QStringLiteral("авто (1)"));
    QCOMPARE(in<QComboBox>(dialog, "ComboBox6")->currentText(), QStringLiteral("авто (2)"));
    QCOMPARE(in<QComboBox>(dialog, "ComboBox7")->currentText(), QStringLiteral("авто (нет)"));
    // The text field is for a separator of one's own, and automatic is still chosen.
    QVERIFY(!in<QLineEdit>(dialog, "Edit2")->isEnabled());
    auto* table = in<QTableWidget>(dialog, "ListView1");
    // The list's first line became the name, so it is not a row; the first and last of the three
    // cards are compared below.
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(row(table, 0), QStringList({"кошка", "cat"}));
    QCOMPARE(row(table, 2), QStringList({"лошадь", "horse"}));
    QCOMPARE(in<QLabel>(dialog, "Label9")->text(), QStringLiteral("Карточки: все 3"));
    // Looking at the preview alone must not create a card file.
    QVERIFY(QDir(root_).entryList({"*.vyx"}).isEmpty());
}

// firstRow is expected in the table and again in the written file; name is expected in the file
// and is also the text typed in the "name" row. Reading the same bytes as windows-1251 turns
// "кошка" into "ЛПЫЛБ" and garbles the name, while the ASCII "cat" stays as it is.
void PreviewWindowTest::createWritesTheCardFileWithTheChoice_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("firstRow");
    QTest::addColumn<QString>("name");
    // KOI8-R's letters read as windows-1251 ("w" in the list of encodings chooses it).
    QTest::newRow("as it is") << Change::Nothing << QStringList{"кошка", "cat"}
                              << QStringLiteral("Животные");
    QTest::newRow("encoding") << Change::EncodingByKeyboard << QStringList{"ЛПЫЛБ", "cat"}
                              << QStringLiteral("цЙЧПФОЩЕ");
    // The card programs' own reading: no encoding guessed, so windows-1251 too.
    QTest::newRow("format") << Change::FormatByKeyboard << QStringList{"ЛПЫЛБ", "cat"}
                            << QStringLiteral("цЙЧПФОЩЕ");
    // Swapping the sides changes the order of the cells but not the name, which belongs to the
    // whole list.
    QTest::newRow("side order") << Change::OrderByMouse << QStringList{"cat", "кошка"}
                                << QStringLiteral("Животные");
    QTest::newRow("name") << Change::NameTyped << QStringList{"кошка", "cat"}
                          << QStringLiteral("Beasts");
}

void PreviewWindowTest::createWritesTheCardFileWithTheChoice() {
    QFETCH(Change, change);
    QFETCH(QStringList, firstRow);
    QFETCH(QString, name);
    QDialog* dialog = openPreview(true);
    QVERIFY(dialog != nullptr);
    auto* table = in<QTableWidget>(dialog, "ListView1");
    switch (change) {
        case Change::Nothing:
            break;
        case Change::EncodingByKeyboard: {
            auto* encoding = in<QComboBox>(dialog, "ComboBox1");
            QCOMPARE(QApplication::focusWidget(), encoding);  // where the focus starts
            QTest::keyClicks(encoding, "w");
            QCOMPARE(encoding->currentText(), QStringLiteral("windows-1251"));
            break;
        }
        case Change::FormatByKeyboard: {
            // One Tab from the encoding, where the focus starts, reaches the format.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto* format = in<QComboBox>(dialog, "ComboBox2");
            QCOMPARE(QApplication::focusWidget(), format);
            QCOMPARE(format->currentText(), QStringLiteral("авто (простой список)"));
            QTest::keyClick(format, Qt::Key_Down);
            QCOMPARE(format->currentText(), QStringLiteral("простой список"));
            break;
        }
        case Change::OrderByMouse:
            QTest::mouseClick(in<QRadioButton>(dialog, "RadioButton2"), Qt::LeftButton);
            break;
        case Change::NameTyped: {
            auto* edit = in<QLineEdit>(dialog, "Edit1");
            edit->setFocus();
            // With the old name selected, the first typed letter replaces it; otherwise the text
            // would be added to "Животные".
            edit->selectAll();
            QTest::keyClicks(edit, name);
            break;
        }
    }
    // The table follows at once.
    QCOMPARE(row(table, 0), firstRow);

    // Enter, wherever the focus is in the window, presses «Создать»; a list read in a guessed
    // encoding is told of in the warning box.
    BoxCloser box(QStringLiteral("OK"));
    // Both the closer and the spy are set up before Enter, as the run may end while the key is
    // still being handled. The count is tested first because wait() only notices signals that come
    // after it starts.
    QSignalSpy finished(form_.get(), &TForm1::runFinished);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(finished.count() == 1 || finished.wait(30000));
    // With the encoding or the plain format chosen by hand nothing was guessed, so the text must
    // still be empty: a box with any message would fail here.
    QCOMPARE(box.text, change == Change::EncodingByKeyboard || change == Change::FormatByKeyboard
                           ? QString()
                           : QStringLiteral("Файл прочитан как KOI8-R."));
    const QString cards = QString::fromUtf8(readFile(path("animals.vyx")));
    QVERIFY2(cards.contains(QStringLiteral("<cardlist name=\"") + name + QLatin1Char('"')),
             qPrintable(cards));
    // Both sides are matched in one piece, line breaks and tabs included, so their order is
    // checked too: for "side order" the file must have "cat" before "кошка".
    QVERIFY2(cards.contains(QStringLiteral("<card sides=\"2\">\n\t\t<side type=\"txt\">") +
                            firstRow[0] + QStringLiteral("</side>\n\t\t<side type=\"txt\">") +
                            firstRow[1] + QStringLiteral("</side>")),
             qPrintable(cards));
}

void PreviewWindowTest::escapeClosesItAndWritesNothing() {
    QDialog* dialog = openPreview(true);
    QVERIFY(dialog != nullptr);
    // The dialog may be deleted when it closes. The guarded pointer turns null then, so the check
    // below accepts either a deleted or a hidden window.
    QPointer<QDialog> watched(dialog);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(watched.isNull() || !watched->isVisible());
    // Gives a conversion started by mistake time to show itself; checked at once, the two
    // conditions below could hold before it had begun.
    QTest::qWait(50);
    QVERIFY(!form_->running());
    QVERIFY(QDir(root_).entryList({"*.vyx"}).isEmpty());
}

void PreviewWindowTest::everyControlIsNamedAndTheFocusVisible() {
    QDialog* dialog = openPreview(true);
    QVERIFY(dialog != nullptr);
    // Tab visits every control that can be changed, each named for a screen reader.
    QStringList visited;
    QWidget* first = QApplication::focusWidget();
    // The walk starts from whatever has the focus, so that must be inside the preview, or Tab
    // would go round another window.
    QVERIFY(first != nullptr && dialog->isAncestorOf(first));
    QWidget* focus = first;
    do {
        QVERIFY(focus->hasFocus());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(focus);
        QVERIFY(accessible != nullptr);
        // (On Linux a combo box's name is its value, and its label comes as a relation.)
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(focus->objectName()));
        // The name set on the widget itself comes first, as it does not vary with the platform;
        // the buttons and others without one fall back on what the accessibility interface
        // reports.
        const QString name = focus->accessibleName().isEmpty() ? accessible->text(QAccessible::Name)
                                                               : focus->accessibleName();
        visited << focus->objectName() + QLatin1Char('=') + name;
        QTest::keyClick(focus, Qt::Key_Tab);
        // The walk ends when Tab comes back to its start. The limit of 20, above the 13 stops
        // expected, ends it if the focus gets caught elsewhere.
        focus = QApplication::focusWidget();
    } while (focus != first && visited.size() < 20);
    // The order is checked as well as the names. RadioButton2 is not in the list because Tab stops
    // only at the checked button of a group, the arrows reaching the other; disabled fields are
    // skipped.
    QCOMPARE(visited,
             QStringList({"ComboBox1=Кодировка", "ComboBox2=Формат", "ComboBox3=Разделитель",
                          "ComboBox8=Между карточками", "ComboBox4=Первая строка", "ComboBox7=HTML",
                          "ComboBox5=Столбец слова", "ComboBox6=Столбец перевода",
                          "ListView1=Карточки", "Button1=Создать", "Button2=Отмена",
                          "Edit1=Имя картотеки", "RadioButton1=Порядок слов: Обычный"}));
    // The separators' texts, greyed until "другой" is chosen, are named too, for a screen
    // reader's review of the window.
    QCOMPARE(in<QLineEdit>(dialog, "Edit2")->accessibleName(),
             QStringLiteral("Разделитель: другой"));
    QCOMPARE(in<QLineEdit>(dialog, "Edit3")->accessibleName(),
             QStringLiteral("Между карточками: другой"));
    // Each control draws its focus: the focused one looks different from itself unfocused.
    auto* create = in<QPushButton>(dialog, "Button1");
    create->setFocus();
    // The same button is drawn twice, with the focus and after it has moved to its neighbour, so
    // differences between two controls cannot pass for a focus mark.
    const QImage focused = create->grab().toImage();
    in<QPushButton>(dialog, "Button2")->setFocus();
    QVERIFY(create->grab().toImage() != focused);
}

void PreviewWindowTest::theWarningBoxOpensIt() {
    auto* files = form_->findChild<FileListBox*>(QStringLiteral("FileListBox1"));
    files->setFocus();
    QTest::keyClick(files, Qt::Key_Down);
    // Needed before the click below, since the box appears during the run that the click starts.
    BoxCloser box(QStringLiteral("Просмотр…"));
    QSignalSpy opened(form_.get(), &TForm1::previewOpened);
    QSignalSpy finished(form_.get(), &TForm1::runFinished);
    // This is the main window's Button1. The preview has one of the same name, but it is not open
    // yet.
    QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    QVERIFY(finished.count() == 1 || finished.wait(30000));
    QCOMPARE(box.buttons, QStringList({"OK", "Просмотр…"}));
    // The preview may open only after the run has ended, so it gets a wait of its own.
    QVERIFY(opened.count() == 1 || opened.wait(5000));
    auto* dialog = opened.first().first().value<QDialog*>();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Просмотр — animals.txt"));
    QCOMPARE(in<QComboBox>(dialog, "ComboBox1")->currentText(), QStringLiteral("авто (KOI8-R)"));
}

void PreviewWindowTest::eachLabelsAcceleratorReachesItsControl() {
    QDialog* dialog = openPreview(true);
    QVERIFY(dialog != nullptr);
    // Several of these Cyrillic capitals look just like Latin ones but have other codes, so take
    // care when retyping them. К is not first because the focus starts on ComboBox1: tried first,
    // it would pass even if the key did nothing.
    const struct {
        char16_t letter;
        const char* control;
    } accelerators[] = {
        {u'Р', "ComboBox3"}, {u'М', "ComboBox8"}, {u'П', "ComboBox4"},
        {u'H', "ComboBox7"}, {u'С', "ComboBox5"}, {u'Е', "ComboBox6"},
        {u'Ф', "ComboBox2"}, {u'К', "ComboBox1"}, {u'И', "Edit1"},
    };
    for (const auto& accelerator : accelerators) {
        pressAccelerator(accelerator.letter);
        QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(accelerator.control));
    }
}

// Each choice made by keyboard is in the options «Создать» converts with; a quote cannot be
// typed into a separator.
void PreviewWindowTest::theReadingsChoicesAreMadeByKeyboard() {
    QDialog* dialog = openPreview(true);
    QVERIFY(dialog != nullptr);
    // The options that the window would convert with are reached through its own class, not
    // through QDialog.
    auto* preview = qobject_cast<TForm2*>(dialog);
    QVERIFY(preview != nullptr);
    // Gives the widget that has the focus after the key, without checking which one it is; the
    // accelerator test above covers that.
    const auto focusBy = [](char16_t letter) {
        pressAccelerator(letter);
        return QApplication::focusWidget();
    };

    QWidget* separator = focusBy(u'Р');
    // End goes to the last entry, the one for a separator of one's own, which also enables the
    // text field that Tab reaches next.
    QTest::keyClick(separator, Qt::Key_End);
    QCOMPARE(in<QComboBox>(dialog, "ComboBox3")->currentText(), QStringLiteral("другой:"));
    // Until a text is typed, the reading still finds the separator.
    QVERIFY(preview->options().choices.separator.empty());
    QTest::keyClick(separator, Qt::Key_Tab);
    auto* text = in<QLineEdit>(dialog, "Edit2");
    QCOMPARE(QApplication::focusWidget(), text);
    // Four characters are typed, a space, a quote, a hyphen and a space; the quote is dropped and
    // three remain.
    QTest::keyClicks(text, QStringLiteral(" \"- "));
    QCOMPARE(text->text(), QStringLiteral(" - "));
    QCOMPARE(in<QComboBox>(dialog, "ComboBox3")->currentText(), QStringLiteral("другой:"));

    QWidget* rows = focusBy(u'М');
    // From "авто" at index 0, two steps down give index 2, the semicolon.
    QTest::keyClick(rows, Qt::Key_Down);
    QTest::keyClick(rows, Qt::Key_Down);
    QCOMPARE(in<QComboBox>(dialog, "ComboBox8")->currentText(), QStringLiteral("точка с запятой"));
    QTest::keyClick(focusBy(u'П'), Qt::Key_End);
    QTest::keyClick(focusBy(u'H'), Qt::Key_End);
    QWidget* word = focusBy(u'С');
    // The entry at index 0 is "авто", so an index equals its column number: three steps give
    // column 3 for the word, and two steps below give column 2 for the translation.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(word, Qt::Key_Down);
    }
    QWidget* translation = focusBy(u'Е');
    QTest::keyClick(translation, Qt::Key_Down);
    QTest::keyClick(translation, Qt::Key_Down);

    const vyx::ReadingChoices choices = preview->options().choices;
    QCOMPARE(choices.separator, std::string(" - "));
    QCOMPARE(choices.rowSeparator, std::string(";"));
    QVERIFY(choices.firstLine == vyx::FirstLine::Card);
    QVERIFY(choices.html == vyx::HtmlCells::Text);
    QCOMPARE(choices.wordColumn, std::size_t(3));
    QCOMPARE(choices.translationColumn, std::size_t(2));
    // "авто" still names what automatic took.
    QCOMPARE(in<QComboBox>(dialog, "ComboBox3")->itemText(0), QStringLiteral("авто (табуляция)"));

    // The word's column made the translation's leaves the translation's to the reading.
    QTest::keyClick(focusBy(u'С'), Qt::Key_Up);
    QCOMPARE(preview->options().choices.wordColumn, std::size_t(2));
    QCOMPARE(preview->options().choices.translationColumn, std::size_t(0));
    QCOMPARE(in<QComboBox>(dialog, "ComboBox6")->currentIndex(), 0);

    // Separators back to the reading's, the first line the name: the conversion takes the
    // words from the second column, as chosen.
    QTest::keyClick(focusBy(u'Р'), Qt::Key_Home);
    QTest::keyClick(focusBy(u'М'), Qt::Key_Home);
    QWidget* firstLine = focusBy(u'П');
    // The box stands at its last entry, so Home takes it back to "авто" first, and one step down
    // then reaches the entry for the name.
    QTest::keyClick(firstLine, Qt::Key_Home);
    QTest::keyClick(firstLine, Qt::Key_Down);
    QVERIFY(preview->options().choices.firstLine == vyx::FirstLine::Name);
    // Here the closer only keeps a warning box from holding up the run; its text is not compared.
    BoxCloser box(QStringLiteral("OK"));
    QSignalSpy finished(form_.get(), &TForm1::runFinished);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(finished.count() == 1 || finished.wait(30000));
    QFile cardFile(path("animals.vyx"));
    QVERIFY(cardFile.open(QIODevice::ReadOnly));
    const QString document = QString::fromUtf8(cardFile.readAll());
    QVERIFY2(document.contains(QStringLiteral("<side type=\"txt\">cat</side>")),
             qPrintable(document));
    // The first column must be missing altogether: neither the word nor the translation left to
    // the reading may come from it.
    QVERIFY(!document.contains(QStringLiteral("кошка")));
}

void PreviewWindowTest::thePlainFormatGreysTheReadingsChoices() {
    QDialog* dialog = openPreview(true);
    QVERIFY(dialog != nullptr);
    const char* boxes[] = {"ComboBox3", "ComboBox8", "ComboBox4",
                           "ComboBox5", "ComboBox6", "ComboBox7"};
    auto* format = in<QComboBox>(dialog, "ComboBox2");
    format->setFocus();
    QTest::keyClick(format, Qt::Key_Down);
    QCOMPARE(format->currentText(), QStringLiteral("простой список"));
    for (const char* name : boxes) {
        QVERIFY2(!in<QComboBox>(dialog, name)->isEnabled(), name);
    }
    QVERIFY(!in<QLineEdit>(dialog, "Edit2")->isEnabled());
    // One step up returns to the automatic format, and the choices must come back without the
    // window being reopened.
    QTest::keyClick(format, Qt::Key_Up);
    for (const char* name : boxes) {
        QVERIFY2(in<QComboBox>(dialog, name)->isEnabled(), name);
    }
}

// Creates the application object and runs the slots. The class has Q_OBJECT in a source file, so
// its generated moc code must be included below it.
QTEST_MAIN(PreviewWindowTest)
#include "preview_window_test.moc"
