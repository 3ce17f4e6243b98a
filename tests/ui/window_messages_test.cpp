// SPDX-License-Identifier: MIT
// The windows' Russian texts: one for every error and notice the command line has words for,
// and the exact words of a few.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "WindowMessages.h"
#include "terminal_text.h"
#include "vyx/messages.h"

namespace {

// Whether `text` holds a Cyrillic letter (U+0400..U+04FF, lead bytes D0..D3 in UTF-8).
bool hasCyrillic(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0xD0 && byte <= 0xD3) {
            return true;
        }
    }
    return false;
}

// The kinds are walked by value, past the last one there is today: a kind the command line's
// table has words for is a kind that exists, and the window must have Russian words for it.
constexpr int kBeyondEveryKind = 256;

TEST(WindowMessages, EveryErrorTheCommandLineNamesHasARussianText) {
    for (int value = 0; value < kBeyondEveryKind; ++value) {
        vyx::Status status =
            vyx::Status::withSystem(static_cast<vyx::ErrorKind>(value), "System text");
        status.setPath("/words/list.txt").setDetail("PNG");
        const std::string english = vyx::errorText(status);
        if (english.empty()) {
            continue;  // success, or no kind of that value
        }
        const std::string russian = vyxui::windowErrorText(status);
        EXPECT_TRUE(hasCyrillic(russian)) << "ErrorKind " << value << ": \"" << russian << "\"";
    }
}

TEST(WindowMessages, EveryNoticeTheCommandLineNamesHasARussianText) {
    vyx::Notice none;
    none.kind = static_cast<vyx::Notice::Kind>(kBeyondEveryKind);
    const std::string unknown = vyxconv::noticeLine("list.txt", none);
    for (int value = 0; value < kBeyondEveryKind; ++value) {
        vyx::Notice notice;
        notice.kind = static_cast<vyx::Notice::Kind>(value);
        notice.line = 4;
        notice.count = 2;
        notice.text = "windows-1251";
        notice.separator = " - ";
        notice.rowSeparator = ";";
        notice.wordColumn = 2;
        notice.translationColumn = 3;
        const std::string english = vyxconv::noticeLine("list.txt", notice);
        if (english == unknown) {
            continue;
        }
        const std::string russian = vyxui::windowNoticeText(notice);
        EXPECT_TRUE(hasCyrillic(russian)) << "Notice::Kind " << value << ": \"" << russian << "\"";
        // What the command line names, the window names too: the line, and the separators.
        const struct {
            const char* english;
            const char* russian;
        } named[] = {{"line 4", "4"}, {"\" - \"", "« - »"}};
        for (const auto& same : named) {
            if (english.find(same.english) != std::string::npos) {
                EXPECT_NE(russian.find(same.russian), std::string::npos)
                    << "Notice::Kind " << value << ": \"" << russian << "\"";
            }
        }
    }
}

// Each kind of list the command line names has a name of its own in the windows.
TEST(WindowMessages, EveryDialectHasARussianTitleOfItsOwn) {
    std::vector<std::string> titles;
    for (int value = 0; value < kBeyondEveryKind; ++value) {
        const auto dialect = static_cast<vyx::Dialect>(value);
        if (vyxconv::dialectText(dialect).empty()) {
            continue;
        }
        const std::string title = vyxui::dialectTitle(dialect);
        EXPECT_TRUE(hasCyrillic(title)) << "Dialect " << value;
        EXPECT_EQ(std::count(titles.begin(), titles.end(), title), 0) << title;
        titles.push_back(title);
    }
    EXPECT_GE(titles.size(), 6u);
}

// The notices on how rows became cards: the line where there is one, and the control of the
// preview window that changes the decision.
TEST(WindowMessages, NoticesOnRowsNameTheLineAndThePreviewsControl) {
    using Kind = vyx::Notice::Kind;
    const auto notice = [](Kind kind, std::uint64_t line, std::uint64_t count,
                           const std::string& text = "") {
        vyx::Notice made;
        made.kind = kind;
        made.line = line;
        made.count = count;
        made.text = text;
        return made;
    };
    vyx::Notice firstLine = notice(Kind::FirstLineIsCard, 1, 0);
    firstLine.separator = "\t";
    vyx::Notice columns = notice(Kind::ColumnsChosen, 0, 0);
    columns.wordColumn = 2;
    columns.translationColumn = 3;
    vyx::Notice separators = notice(Kind::SeparatorsFound, 0, 0);
    separators.separator = " - ";
    separators.rowSeparator = "\n";
    const struct {
        vyx::Notice notice;
        const char* text;
    } rows[] = {
        {notice(Kind::NoCards, 3, 0),
         "Не записано ни одной карточки: в списке есть текст (первая строка с ним — 3), но ни "
         "одна строка не разделилась на слово и перевод («Разделитель», «Между карточками» в "
         "окне «Просмотр…»)"},
        {notice(Kind::QuoteReadAsText, 4, 0),
         "В строке 4 кавычка открывает ячейку, но не закрыта, как их закрывают таблицы: такие "
         "кавычки прочитаны как текст, и ни одна ячейка в кавычках не переходит на другую "
         "строку"},
        {notice(Kind::HeaderSkipped, 2, 0, "Word | Translation"),
         "Строка 2 — заголовки столбцов («Word | Translation»), а не карточка («Первая строка» в "
         "окне «Просмотр…»)"},
        {firstLine,
         "В строке 1 есть текст по обе стороны от разделителя (табуляция): она прочитана как "
         "карточка, а не имя картотеки («Первая строка» в окне «Просмотр…»)"},
        {columns,
         "Стороны карточек — столбцы 2 и 3 («Столбец слова», «Столбец перевода» в окне "
         "«Просмотр…»)"},
        {notice(Kind::ColumnsDropped, 0, 1, "Notes"),
         "Отброшены лишние столбцы: 1 («Notes») («Столбец слова», «Столбец перевода» в окне "
         "«Просмотр…»)"},
        {notice(Kind::EmptySidesKept, 4, 3), "Карточки с пустой стороной: 3, первая — в строке 4"},
        {notice(Kind::EmptySidesKept, 4, 1), "У карточки в строке 4 пустая сторона"},
        {notice(Kind::ExtraCellsJoined, 5, 2),
         "Строки с лишними ячейками: 2, первая — строка 5: лишние ячейки вошли в перевод как есть "
         "(«Разделитель», «Столбец перевода» в окне «Просмотр…»)"},
        {notice(Kind::HtmlRead, 0, 0),
         "Ячейки списка — HTML: теги убраны, остался текст («HTML» в окне «Просмотр…»)"},
        {separators,
         "Разделитель ячеек — « - », карточек — конец строки («Разделитель», «Между карточками» в "
         "окне «Просмотр…»)"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(vyxui::windowNoticeText(row.notice), row.text);
    }
}

struct TextCase {
    const char* name;
    vyx::Status status;
    const char* text;
};

vyx::Status at(vyx::ErrorKind kind, const char* path, std::uint64_t line = 0,
               const char* detail = "") {
    vyx::Status status = vyx::Status::atLine(kind, line);
    status.setPath(path).setDetail(detail);
    return status;
}

vyx::Status withSystem(vyx::ErrorKind kind, const char* path, const std::string& system) {
    vyx::Status status = vyx::Status::withSystem(kind, system);
    status.setPath(path);
    return status;
}

class WindowErrorTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(WindowErrorTextTest, SaysItInRussian) {
    EXPECT_EQ(vyxui::windowErrorText(GetParam().status), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WindowErrorTextTest,
    testing::Values(
        TextCase{"NothingChosen", vyx::Status(vyx::ErrorKind::InvalidPath),
                 "Не выбран исходный файл: выберите список слов в списке файлов"},
        TextCase{"FileNotFound", vyx::Status(vyx::ErrorKind::FileNotFound),
                 "Указанный файл не найден"},
        TextCase{"MissingTab", at(vyx::ErrorKind::MissingTab, "/w/a.txt", 5),
                 "В строке 5 файла \"/w/a.txt\" нет TAB между словом и переводом"},
        TextCase{"MissingTabInACommaList",
                 at(vyx::ErrorKind::MissingTab, "/w/a.txt", 2, "comma-separated"),
                 "В строке 2 файла \"/w/a.txt\" нет TAB между словом и переводом; список похож "
                 "на список через запятую: поставьте TAB между каждым словом и его переводом"},
        TextCase{"NotTextOfAKnownKind", at(vyx::ErrorKind::NotText, "x.txt", 0, "PNG"),
                 "Файл \"x.txt\" — не список слов: это файл PNG"},
        TextCase{"NotTextAtAll", at(vyx::ErrorKind::NotText, "x.txt"),
                 "Файл \"x.txt\" — не список слов: в нём двоичные данные, а не текст"},
        TextCase{"NotTextAProgram", at(vyx::ErrorKind::NotText, "x.txt", 0, "Windows program"),
                 "Файл \"x.txt\" — не список слов: это программа Windows"},
        // A name that would show as another ("cards\u202Etxt.exe" as "cardsexe.txt") or break
        // the box's line shows what it holds.
        TextCase{"NameWithControls", at(vyx::ErrorKind::EmptyWordList, "cards\u202Etxt.exe\nx.txt"),
                 "Список слов \"cards[U+202E]txt.exe[U+000A]x.txt\" пуст"},
        TextCase{"EmptyStandardInput", vyx::Status(vyx::ErrorKind::EmptyWordList),
                 "Список слов \"(стандартный ввод)\" пуст"},
        // A system text the window has no Russian for is shown as the system gave it.
        TextCase{"UnknownSystemText",
                 withSystem(vyx::ErrorKind::CannotCreate, "/w/a.vyx", "Odd failure"),
                 "Не удаётся создать файл \"/w/a.vyx\". Odd failure"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

#ifndef _WIN32
// The system's text comes from strerror(), in English or the locale's language; the window
// gives the common ones in Russian. (Windows' own texts are already in its language.)
TEST(WindowMessages, CommonSystemErrorsInRussian) {
    const struct {
        vyx::ErrorKind kind;
        int code;
        const char* text;
    } cases[] = {
        {vyx::ErrorKind::CannotOpen, ENOENT,
         "Не удаётся открыть файл \"/w/a.txt\". Нет такого файла или папки"},
        {vyx::ErrorKind::CannotOpen, EACCES,
         "Не удаётся открыть файл \"/w/a.txt\". Нет прав доступа"},
        {vyx::ErrorKind::CannotCreate, EROFS,
         "Не удаётся создать файл \"/w/a.txt\". Файловая система доступна только для чтения"},
        {vyx::ErrorKind::CannotCreate, ENOSPC,
         "Не удаётся создать файл \"/w/a.txt\". На диске не осталось места"},
        {vyx::ErrorKind::CannotRead, EIO,
         "Не удаётся прочитать файл \"/w/a.txt\". Ошибка ввода-вывода"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            vyxui::windowErrorText(withSystem(c.kind, "/w/a.txt", vyx::systemErrorText(c.code))),
            c.text);
    }
    EXPECT_EQ(vyxui::cannotOpenDirectoryText("/w/gone", ENOENT),
              "Не удаётся открыть папку \"/w/gone\". Нет такого файла или папки");
}
#endif

TEST(WindowMessages, WarningsTellOfNoCardsAndSkippedLines) {
    vyx::ConversionReport nothing;
    nothing.cardCount = 0;
    vyx::ConversionReport skipped;
    skipped.cardCount = 3;
    skipped.blankLinesSkipped = 2;
    skipped.firstBlankLineSkipped = 4;
    vyx::ConversionReport oneSkipped = skipped;
    oneSkipped.blankLinesSkipped = 1;
    vyx::ConversionReport clean;
    clean.cardCount = 3;

    EXPECT_EQ(vyxui::warningsOf(nothing),
              std::vector<std::string>{
                  "Не записано ни одной карточки: в списке нет строк «слово TAB перевод»"});
    EXPECT_EQ(vyxui::warningsOf(skipped),
              std::vector<std::string>{"Пропущены пустые строки: 2, первая — строка 4"});
    EXPECT_EQ(vyxui::warningsOf(oneSkipped), std::vector<std::string>{"Пустая строка 4 пропущена"});
    EXPECT_TRUE(vyxui::warningsOf(clean).empty());

    // The reading's own notice of no cards is the one warning of it, not a second.
    vyx::ConversionReport told = nothing;
    vyx::Notice noCards;
    noCards.kind = vyx::Notice::Kind::NoCards;
    noCards.warning = true;
    noCards.line = 2;
    told.notices.push_back(noCards);
    EXPECT_EQ(vyxui::warningsOf(told), std::vector<std::string>{vyxui::windowNoticeText(noCards)});
}

}  // namespace
