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

// VYX_CORPUS is a macro the build has to define as a string, the folder of sample lists without a
// slash at its end.
std::string corpus(const std::string& name) {
    return std::string(VYX_CORPUS) + "/" + name;
}

// The texts are compared letter for letter, label included, so a change of wording in the window
// has to be made here as well.
struct Shown {
    const char* list;
    const char* encoding;
    const char* format;
    const char* separator;
    const char* firstLine;
    const char* wordColumn;
    const char* translationColumn;
    const char* html;
    // A list whose first line is a card has no name of its own and takes that of its file without
    // the ending: comma-export.csv becomes "comma-export".
    const char* name;
    const char* firstSide;  // the first card's, in the normal order
    const char* secondSide;
};

// Between them the lists cover four encodings, four formats and both kinds of first line, a name
// and a card. A side may hold a line break or quotes of its own, as "dog\npup" and the last list's
// second side do.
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
        // A new model for each list, so nothing shown can be left over from the list before.
        vyxui::PreviewModel model;
        // Empty options leave every decision to the reading, which is why the expected texts for
        // encoding and format say "авто".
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
        // Stops the test before a cell of an empty table is asked for.
        ASSERT_GT(model.rowCount(), 0u);
        EXPECT_EQ(model.cell(0, 0), shown.firstSide);
        EXPECT_EQ(model.cell(0, 1), shown.secondSide);
        // The choices offered name what automatic took, then every encoding there is.
        const std::vector<std::string> choices = model.encodingChoices();
        // The entry lacks the label that the decision's text carries: "Кодировка: " and "авто
        // (KOI8-R)" together make the text expected for the first list.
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
    // Entry 0 is the automatic format and entry 1 the plain one. The two lookups below must stay
    // each other's inverse, since one turns an entry into an option and the other finds the entry
    // for it.
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(vyxui::PreviewModel::formatAt(1), vyx::ListFormat::Plain);
    EXPECT_EQ(vyxui::PreviewModel::formatIndex(vyx::ListFormat::Plain), 1u);

    vyx::ConversionOptions plain;
    plain.format = vyxui::PreviewModel::formatAt(1);
    // The same model is loaded again, so the new reading has to replace the first one completely.
    model.load(corpus("flashcards-export.tsv"), plain);
    ASSERT_TRUE(model.ok()) << model.errorText();
    EXPECT_EQ(model.format().text(), "Формат: простой список");
    EXPECT_EQ(model.formatChoices().front(), choices.front());  // still what automatic takes
    EXPECT_EQ(model.firstLine().text(), "Первая строка: имя картотеки");
    // The plain format takes the line whole, tab included, instead of splitting it into two sides.
    EXPECT_EQ(model.name(), "dog\tсобака");
}

TEST(PreviewModel, EveryEncodingOfferedIsTheOneItStandsFor) {
    vyxui::PreviewModel model;
    model.load(corpus("koi8-r.txt"), {});
    const std::vector<std::string> choices = model.encodingChoices();
    // The automatic entry and twelve encodings. The number has to change together with the
    // encodings offered.
    ASSERT_EQ(choices.size(), 13u);
    EXPECT_EQ(vyxui::PreviewModel::encodingAt(0), vyx::TextEncoding::Automatic);
    std::vector<std::string> names;
    for (std::size_t index = 0; index < choices.size(); ++index) {
        const vyx::TextEncoding encoding = vyxui::PreviewModel::encodingAt(index);
        // Going from an entry to its encoding and back has to end at the same entry, or a window
        // would show a different encoding from the one in use.
        EXPECT_EQ(vyxui::PreviewModel::encodingIndex(encoding), index);
        // Entry 0 is left out because its text depends on the list, naming the encoding found
        // there, while the others carry fixed titles.
        if (index > 0) {
            EXPECT_EQ(choices[index], vyxui::encodingTitle(encoding));
            names.push_back(choices[index]);
        }
    }
    // Guards the titles themselves: the loop above only compares them with encodingTitle, and
    // would still pass if both changed together.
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
    // A given name takes the flag as well as the text.
    named.nameGiven = true;
    named.name = "Звери";
    // The letters of "кошка" are the bytes CB CF DB CB C1 in KOI8-R, and windows-1251 reads those
    // as "ЛПЫЛБ". "cat" is ASCII and comes out the same in both. Reversing the order swaps the two
    // sides but leaves the name and encoding alone.
    const Change changes[] = {
        {"nothing", {}, "Кодировка: авто (KOI8-R)", "Животные", "кошка", "cat"},
        // KOI8-R's "кошка" read as windows-1251.
        {"the encoding", windows1251, "Кодировка: windows-1251", "цЙЧПФОЩЕ", "ЛПЫЛБ", "cat"},
        {"the side order", reverse, "Кодировка: авто (KOI8-R)", "Животные", "cat", "кошка"},
        {"the name", named, "Кодировка: авто (KOI8-R)", "Звери", "кошка", "cat"},
    };
    // One model serves all the changes, so each load also has to undo the one before: after
    // windows-1251 was chosen, the side order case is back at the automatic encoding.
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
    // The path is only put together, and no file is written there.
    const std::string missing = scratch / "gone.txt";
    vyxui::PreviewModel model;
    model.load(missing, {});
    EXPECT_FALSE(model.ok());
    EXPECT_EQ(model.errorText(), "Указанный файл не найден");
    // A failed load still leaves a model that can be asked: it has an error text and an empty
    // table.
    EXPECT_EQ(model.rowCount(), 0u);

    // A picture is named as the window's boxes name it, in Russian.
    vyxtest::writeFile(scratch / "photo.txt", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    // The name ends in .txt, so the refusal has to come from the bytes at the start of the file.
    model.load(scratch / "photo.txt", {});
    EXPECT_FALSE(model.ok());
    EXPECT_EQ(model.errorText(),
              "Файл \"" + scratch / "photo.txt" + "\" — не список слов: это файл PNG");
    EXPECT_EQ(model.rowCount(), 0u);
    // With no encoding found there is nothing to name, so the brackets are left out too.
    EXPECT_EQ(model.encodingChoices().front(), "авто");
}

TEST(PreviewModel, TheTableTellsWhetherItHoldsTheWholeList) {
    vyxtest::ScratchDirectory scratch;
    // The first line has no tab and becomes the name, which leaves one card to count.
    std::string shortList = "Короткий\ndog\tсобака\n";
    std::string longList = "Длинный\n";
    // 150 cards are more than the table holds, so the second list has to be cut.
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
    // Cards are numbered from 0 and the name line is not a row, so the last of the 100 rows holds
    // "w99" and "п99".
    EXPECT_EQ(model.cell(99, 1), "п99");
}

// Each of the reading's choices is offered with "авто (…)" first, naming what the automatic
// reading chose for this list, then every value it can be given.
TEST(PreviewModel, OffersEachReadingChoiceWithWhatAutomaticChose) {
    vyxui::PreviewModel model;
    model.load(corpus("comma-export.csv"), {});
    ASSERT_TRUE(model.ok()) << model.errorText();
    EXPECT_TRUE(model.choicesOffered());
    using Choice = vyxui::ReadingChoice;
    // Ten columns are offered for this list, though its cards use only the first two.
    const std::vector<std::string> columns = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    // Both column choices share the numbers and differ only in the automatic entry put before
    // them.
    const auto withAutomatic = [&](const char* automatic) {
        std::vector<std::string> entries{automatic};
        entries.insert(entries.end(), columns.begin(), columns.end());
        return entries;
    };
    const struct {
        Choice choice;
        std::vector<std::string> entries;
    } rows[] = {
        {Choice::Separator,
         {"авто (запятая, ячейки в кавычках)", "табуляция", "запятая", "точка с запятой",
          "другой:"}},
        {Choice::RowSeparator,
         {"авто (конец строки)", "конец строки", "точка с запятой", "другой:"}},
        {Choice::FirstLine, {"авто (карточка)", "имя картотеки", "заголовок столбцов", "карточка"}},
        {Choice::WordColumn, withAutomatic("авто (1)")},
        {Choice::TranslationColumn, withAutomatic("авто (2)")},
        {Choice::Html, {"авто (нет)", "да, теги убираются", "нет, как написано"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.choice));
        EXPECT_EQ(model.choiceEntries(row.choice), row.entries);
        // Nothing was chosen in the options, so each choice stands at its automatic entry, and
        // there is no typed text to show.
        EXPECT_EQ(model.choiceIndex(row.choice), 0u);
        EXPECT_EQ(model.choiceText(row.choice), "");
    }

    // The plain format has no choices to make: the window greys them.
    vyx::ConversionOptions plain;
    // Only the format differs from the load above; the list is the same, so the choices are
    // withdrawn because of the format and not because of the list.
    plain.format = vyx::ListFormat::Plain;
    model.load(corpus("comma-export.csv"), plain);
    EXPECT_FALSE(model.choicesOffered());
}

// Every entry sets the choice it stands for, and a window loaded with that choice shows the
// same entry chosen (with the typed text where the entry takes one).
TEST(PreviewModel, EachEntrySetsItsChoice) {
    using Choice = vyxui::ReadingChoice;
    // Puts all the choices into one line, so a row also notices when setting one choice disturbs
    // another. The brackets make spaces and empty separators visible. The two arrays are indexed
    // by enum value and have to follow the order of the enums; a column of 0 is left to the
    // reading.
    const auto shown = [](const vyx::ReadingChoices& choices) {
        const char* firstLines[] = {"auto", "name", "header", "card"};
        const char* html[] = {"auto", "html", "text"};
        return "[" + choices.separator + "][" + choices.rowSeparator + "] " +
               firstLines[static_cast<int>(choices.firstLine)] + " " +
               std::to_string(choices.wordColumn) + "," +
               std::to_string(choices.translationColumn) + " " +
               html[static_cast<int>(choices.html)];
    };
    // For columns the entry's index is the column number itself, counted from 1, as 0 is the
    // automatic entry. Column 12 is kept although the list in the test above is offered only ten.
    // For separators the last entry takes a typed text: "," typed there is stored as "," and comes
    // back as entry 2 with an empty text box, while " - " is no listed separator and comes back as
    // entry 4 with its text.
    const struct {
        Choice choice;
        std::size_t index;
        const char* text;
        const char* choices;
        const char* textShown;   // what the entry's text box then holds
        std::size_t indexShown;  // and the entry chosen
    } rows[] = {
        {Choice::Separator, 0, "", "[][] auto 0,0 auto", "", 0},
        {Choice::Separator, 1, "", "[\t][] auto 0,0 auto", "", 1},
        {Choice::Separator, 2, "", "[,][] auto 0,0 auto", "", 2},
        {Choice::Separator, 3, "", "[;][] auto 0,0 auto", "", 3},
        {Choice::Separator, 4, " - ", "[ - ][] auto 0,0 auto", " - ", 4},
        // A text that names a listed separator is that entry.
        {Choice::Separator, 4, ",", "[,][] auto 0,0 auto", "", 2},
        // Until a text is typed, or where it could not be one, the reading finds it.
        {Choice::Separator, 4, "", "[][] auto 0,0 auto", "", 0},
        {Choice::Separator, 4, "a\"b", "[][] auto 0,0 auto", "", 0},
        {Choice::RowSeparator, 1, "", "[][\n] auto 0,0 auto", "", 1},
        {Choice::RowSeparator, 2, "", "[][;] auto 0,0 auto", "", 2},
        {Choice::RowSeparator, 3, "|", "[][|] auto 0,0 auto", "|", 3},
        {Choice::RowSeparator, 3, "\n", "[][] auto 0,0 auto", "", 0},
        {Choice::FirstLine, 1, "", "[][] name 0,0 auto", "", 1},
        {Choice::FirstLine, 2, "", "[][] header 0,0 auto", "", 2},
        {Choice::FirstLine, 3, "", "[][] card 0,0 auto", "", 3},
        {Choice::WordColumn, 3, "", "[][] auto 3,0 auto", "", 3},
        {Choice::TranslationColumn, 12, "", "[][] auto 0,12 auto", "", 12},
        {Choice::Html, 1, "", "[][] auto 0,0 html", "", 1},
        {Choice::Html, 2, "", "[][] auto 0,0 text", "", 2},
    };
    vyxui::PreviewModel model;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(row.choice)) + "/" +
                     std::to_string(row.index) + " \"" + row.text + "\"");
        // Fresh options for each row, so that only the choice under test differs from automatic.
        vyx::ConversionOptions options;
        // The choice is written into the options and not into the model, so it shows only after
        // the load below.
        vyxui::PreviewModel::choose(row.choice, row.index, row.text, options.choices);
        EXPECT_EQ(shown(options.choices), row.choices);
        model.load(corpus("koi8-r.txt"), options);
        // The way back is checked from the options alone: the model has to find the entry and the
        // text from the stored value, with no memory of which entry was picked.
        EXPECT_EQ(model.choiceText(row.choice), row.textShown);
        EXPECT_EQ(model.choiceIndex(row.choice), row.indexShown);
    }
}

// The two sides are never one column: a column chosen for one side that the other has leaves
// the other to the reading.
TEST(PreviewModel, TheSidesAreNeverOneColumn) {
    using Choice = vyxui::ReadingChoice;
    // The same choices are carried through all the steps, because each clash depends on what was
    // set before it.
    vyx::ReadingChoices choices;
    vyxui::PreviewModel::choose(Choice::WordColumn, 2, "", choices);
    vyxui::PreviewModel::choose(Choice::TranslationColumn, 3, "", choices);
    EXPECT_EQ(choices.wordColumn, 2u);
    EXPECT_EQ(choices.translationColumn, 3u);
    vyxui::PreviewModel::choose(Choice::WordColumn, 3, "", choices);
    EXPECT_EQ(choices.wordColumn, 3u);
    // The later choice wins: the word takes column 3 from the translation, whose column falls back
    // to 0 rather than to the 2 that the word has just left.
    EXPECT_EQ(choices.translationColumn, 0u);
    vyxui::PreviewModel::choose(Choice::TranslationColumn, 3, "", choices);
    // The same rule the other way round, with the translation taking column 3 back.
    EXPECT_EQ(choices.wordColumn, 0u);
    EXPECT_EQ(choices.translationColumn, 3u);
    // Both left to the reading is no clash.
    vyxui::PreviewModel::choose(Choice::TranslationColumn, 0, "", choices);
    // Both columns are now 0 and so equal, which must not count as two sides sharing a column.
    EXPECT_EQ(choices.wordColumn, 0u);
    EXPECT_EQ(choices.translationColumn, 0u);
}

// "авто" names what the automatic reading chooses even in a window opened with a choice made.
TEST(PreviewModel, AutomaticIsNamedThoughAChoiceIsMade) {
    vyx::ConversionOptions options;
    // Both values are set directly, as a window would receive them from outside, without going
    // through choose.
    options.choices.separator = ";";
    options.choices.firstLine = vyx::FirstLine::Name;
    vyxui::PreviewModel model;
    model.load(corpus("semicolon-spaced.txt"), options);
    ASSERT_TRUE(model.ok()) << model.errorText();
    // The automatic entry describes a reading made without the choices, so it can also tell that
    // cells are quoted, which the separator set above does not say.
    EXPECT_EQ(model.choiceEntries(vyxui::ReadingChoice::Separator).front(),
              "авто (точка с запятой, ячейки в кавычках)");
    // ";" is the third separator listed after the automatic entry, and a name is the first kind of
    // first line.
    EXPECT_EQ(model.choiceIndex(vyxui::ReadingChoice::Separator), 3u);
    EXPECT_EQ(model.choiceEntries(vyxui::ReadingChoice::FirstLine).front(), "авто (имя картотеки)");
    EXPECT_EQ(model.choiceIndex(vyxui::ReadingChoice::FirstLine), 1u);
}

TEST(PreviewModel, ASeparatorTypedLosesWhatItCannotHold) {
    EXPECT_EQ(vyxui::PreviewModel::separatorTyped(" - "), " - ");
    // Quotes and line ends are dropped and the rest is kept in order. This differs from choose,
    // which turns a text such as a"b down whole and leaves the separator to the reading.
    EXPECT_EQ(vyxui::PreviewModel::separatorTyped("\"a\r\nb\""), "ab");
    // A tab may stay, and so may a character of several bytes, which has to come through unbroken.
    EXPECT_EQ(vyxui::PreviewModel::separatorTyped("→\t"), "→\t");
}

}  // namespace
