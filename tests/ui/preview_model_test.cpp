// SPDX-License-Identifier: MIT
// What the preview window shows of a list, in the windows' words: each decision the reading
// took, the encodings offered, and the table that follows every change of a choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PreviewModel.h"
#include "WindowMessages.h"
#include "scratch_directory.h"
#include "vyx/messages.h"

namespace {

std::string corpus(const std::string& name) {
    return std::string(VYX_CORPUS) + "/" + name;
}

struct Shown {
    const char* list;
    const char* encoding;
    const char* format;
    const char* separator;
    const char* firstLine;
    const char* wordColumn;
    const char* translationColumn;
    const char* html;
    const char* name;
    const char* firstSide;  // the first card's, in the normal order
    const char* secondSide;
};

const Shown kLists[] = {
    {"koi8-r.txt", "Кодировка: авто (KOI8-R)", "Формат: авто (простой список)",
     "Разделитель: табуляция", "Первая строка: имя картотеки", "Столбец слова: 1",
     "Столбец перевода: 2", "HTML: нет", "Животные", "кошка", "cat"},
    {"anki-notes.txt", "Кодировка: авто (UTF-8)", "Формат: авто (заметки Anki)",
     "Разделитель: табуляция, ячейки в кавычках",
     "Первая строка: после заголовка Anki (строк: 3) — карточка", "Столбец слова: 1",
     "Столбец перевода: 2", "HTML: теги убираются", "anki-notes", "dog\npup", "собака"},
    {"comma-export.csv", "Кодировка: авто (UTF-8)", "Формат: авто (список через запятую)",
     "Разделитель: запятая, ячейки в кавычках", "Первая строка: карточка", "Столбец слова: 1",
     "Столбец перевода: 2", "HTML: нет", "comma-export", "dog", "собака"},
    {"semicolon-excel.csv", "Кодировка: авто (windows-1251)",
     "Формат: авто (список через точку с запятой)",
     "Разделитель: точка с запятой, ячейки в кавычках", "Первая строка: имя картотеки",
     "Столбец слова: 1", "Столбец перевода: 2", "HTML: нет", "Глаголы", "идти", "to go"},
    {"spreadsheet-unicode-text.txt", "Кодировка: авто (UTF-16 LE, по метке)",
     "Формат: авто (текст электронной таблицы)", "Разделитель: табуляция, ячейки в кавычках",
     "Первая строка: имя картотеки", "Столбец слова: 1", "Столбец перевода: 2", "HTML: нет",
     "Lesson 1", "dog", "собака \"пёс\""},
};

TEST(PreviewModel, ShowsEachDecisionAsTheReadingTookIt) {
    for (const Shown& shown : kLists) {
        SCOPED_TRACE(shown.list);
        vyxui::PreviewModel model;
        model.load(corpus(shown.list), {});
        ASSERT_TRUE(model.ok()) << model.errorText();
        EXPECT_EQ(model.encoding().text(), shown.encoding);
        EXPECT_EQ(model.format().text(), shown.format);
        EXPECT_EQ(model.separator().text(), shown.separator);
        EXPECT_EQ(model.firstLine().text(), shown.firstLine);
        EXPECT_EQ(model.wordColumn().text(), shown.wordColumn);
        EXPECT_EQ(model.translationColumn().text(), shown.translationColumn);
        EXPECT_EQ(model.html().text(), shown.html);
        EXPECT_EQ(model.name(), shown.name);
        ASSERT_GT(model.rowCount(), 0u);
        EXPECT_EQ(model.cell(0, 0), shown.firstSide);
        EXPECT_EQ(model.cell(0, 1), shown.secondSide);
        // The choices offered name what automatic took, then every encoding there is.
        const std::vector<std::string> choices = model.encodingChoices();
        EXPECT_EQ("Кодировка: " + choices.front(), shown.encoding);
    }
}

// The format chosen plain reads the list as the card programs read theirs: a flash-card
// site's export, whose first line automatic takes for a card, gets that line as its name.
TEST(PreviewModel, ThePlainFormatCanBeChosen) {
    vyxui::PreviewModel model;
    model.load(corpus("flashcards-export.tsv"), {});
    ASSERT_TRUE(model.ok()) << model.errorText();
    EXPECT_EQ(model.firstLine().text(), "Первая строка: карточка");
    const std::vector<std::string> choices = model.formatChoices();
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(vyxui::PreviewModel::formatAt(1), vyx::ListFormat::Plain);
    EXPECT_EQ(vyxui::PreviewModel::formatIndex(vyx::ListFormat::Plain), 1u);

    vyx::ConversionOptions plain;
    plain.format = vyxui::PreviewModel::formatAt(1);
    model.load(corpus("flashcards-export.tsv"), plain);
    ASSERT_TRUE(model.ok()) << model.errorText();
    EXPECT_EQ(model.format().text(), "Формат: простой список");
    EXPECT_EQ(model.formatChoices().front(), choices.front());  // still what automatic takes
    EXPECT_EQ(model.firstLine().text(), "Первая строка: имя картотеки");
    EXPECT_EQ(model.name(), "dog\tсобака");
}

TEST(PreviewModel, EveryEncodingOfferedIsTheOneItStandsFor) {
    vyxui::PreviewModel model;
    model.load(corpus("koi8-r.txt"), {});
    const std::vector<std::string> choices = model.encodingChoices();
    ASSERT_EQ(choices.size(), 13u);
    EXPECT_EQ(vyxui::PreviewModel::encodingAt(0), vyx::TextEncoding::Automatic);
    std::vector<std::string> names;
    for (std::size_t index = 0; index < choices.size(); ++index) {
        const vyx::TextEncoding encoding = vyxui::PreviewModel::encodingAt(index);
        EXPECT_EQ(vyxui::PreviewModel::encodingIndex(encoding), index);
        if (index > 0) {
            EXPECT_EQ(choices[index], vyxui::encodingTitle(encoding));
            names.push_back(choices[index]);
        }
    }
    for (const char* name : {"UTF-8", "UTF-16 LE", "KOI8-R", "windows-1251", "CP866"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

TEST(PreviewModel, AChangedChoiceChangesWhatIsShown) {
    const std::string list = corpus("koi8-r.txt");
    struct Change {
        const char* what;
        vyx::ConversionOptions options;
        const char* encoding;
        const char* name;
        const char* firstSide;
        const char* secondSide;
    };
    vyx::ConversionOptions windows1251;
    windows1251.encoding = vyx::TextEncoding::Windows1251;
    vyx::ConversionOptions reverse;
    reverse.order = vyx::SideOrder::Reverse;
    vyx::ConversionOptions named;
    named.nameGiven = true;
    named.name = "Звери";
    const Change changes[] = {
        {"nothing", {}, "Кодировка: авто (KOI8-R)", "Животные", "кошка", "cat"},
        // KOI8-R's "кошка" read as windows-1251.
        {"the encoding", windows1251, "Кодировка: windows-1251", "цЙЧПФОЩЕ", "ЛПЫЛБ", "cat"},
        {"the side order", reverse, "Кодировка: авто (KOI8-R)", "Животные", "cat", "кошка"},
        {"the name", named, "Кодировка: авто (KOI8-R)", "Звери", "кошка", "cat"},
    };
    vyxui::PreviewModel model;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        model.load(list, change.options);
        ASSERT_TRUE(model.ok()) << model.errorText();
        EXPECT_EQ(model.encoding().text(), change.encoding);
        // "авто" keeps naming what automatic would take, whatever is chosen.
        EXPECT_EQ(model.encodingChoices().front(), "авто (KOI8-R)");
        EXPECT_EQ(model.name(), change.name);
        ASSERT_GT(model.rowCount(), 0u);
        EXPECT_EQ(model.cell(0, 0), change.firstSide);
        EXPECT_EQ(model.cell(0, 1), change.secondSide);
    }
}

TEST(PreviewModel, AListThatCannotBeReadSaysWhy) {
    vyxtest::ScratchDirectory scratch;
    const std::string missing = scratch / "gone.txt";
    vyxui::PreviewModel model;
    model.load(missing, {});
    EXPECT_FALSE(model.ok());
    EXPECT_EQ(model.errorText(), "Указанный файл не найден");
    EXPECT_EQ(model.rowCount(), 0u);

    // A picture is named as the window's boxes name it, in Russian.
    vyxtest::writeFile(scratch / "photo.txt", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    model.load(scratch / "photo.txt", {});
    EXPECT_FALSE(model.ok());
    EXPECT_EQ(model.errorText(),
              "Файл \"" + scratch / "photo.txt" + "\" — не список слов: это файл PNG");
    EXPECT_EQ(model.rowCount(), 0u);
    EXPECT_EQ(model.encodingChoices().front(), "авто");
}

TEST(PreviewModel, TheTableTellsWhetherItHoldsTheWholeList) {
    vyxtest::ScratchDirectory scratch;
    std::string shortList = "Короткий\ndog\tсобака\n";
    std::string longList = "Длинный\n";
    for (int i = 0; i < 150; ++i) {
        longList += "w" + std::to_string(i) + "\tп" + std::to_string(i) + "\n";
    }
    vyxtest::writeFile(scratch / "short.txt", shortList);
    vyxtest::writeFile(scratch / "long.txt", longList);
    vyxui::PreviewModel model;
    model.load(scratch / "short.txt", {});
    EXPECT_EQ(model.cards().text(), "Карточки: все 1");
    model.load(scratch / "long.txt", {});
    EXPECT_EQ(model.rowCount(), vyxui::kPreviewCards);
    EXPECT_EQ(model.cards().text(), "Карточки: первые 100, в списке их больше");
    EXPECT_EQ(model.cell(99, 1), "п99");
}

}  // namespace
