// SPDX-License-Identifier: MIT
// The run as both windows drive it, against a view that notes what it was told to show.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "ConversionRun.h"

namespace {

namespace fs = std::filesystem;

// Bar movements are kept apart from `events`: their number may vary from run to run, while the
// order of the start, the end and the boxes is compared exactly. `error` and `warnings` hold the
// latest text only, but a second box would still show up in `events`.
struct RecordingView final : vyxui::RunView {
    std::vector<std::string> events;  // in order: "started", "ended", "done", the boxes
    std::vector<int> positions;
    int range = 0;
    std::vector<std::string> warnings;
    std::string error;

    void setBarRange(int maximum) override { range = maximum; }
    void setBarPosition(int value) override { positions.push_back(value); }
    void runStarted() override { events.push_back("started"); }
    void runEnded() override { events.push_back("ended"); }
    void showError(const std::string& text) override {
        events.push_back("error");
        error = text;
    }
    void showWarnings(const std::vector<std::string>& lines) override {
        events.push_back("warnings");
        warnings = lines;
    }
    void done() override { events.push_back("done"); }
};

// Word lists, each a name and its bytes.
struct WordList {
    const char* name;
    std::string bytes;
    // In the system's code page from its start: `bytes` is left empty, see inAnsiCodePage().
    bool ansi = false;
};

// Must agree with the name the run puts in its messages, as it replaces "{codepage}" in the
// expected texts.
std::string codePageName() {
#ifdef _WIN32
    return "windows-" + std::to_string(GetACP());
#else
    return "windows-1251";
#endif
}

// A word list in the system's code page, which converts without a word where that is the
// code page its letters point to: German in windows-1252, else Russian in windows-1251 (which
// Linux reads lists without a mark in).
std::string inAnsiCodePage() {
    // The literals are split because a hex escape takes every hex digit after it: unsplit, the
    // "dc" of "dchen" would become part of \xE4. The byte F6 followed by 'r' is not valid UTF-8,
    // so the list cannot pass for UTF-8.
    if (codePageName() == "windows-1252") {
        return "W\xF6rter\r\nM\xE4"
               "dchen\tgirl\r\nStra\xDF"
               "e\tstreet\r\n";
    }
    // C8 opens a two-byte sequence in UTF-8, but EC cannot continue it, so this list is not UTF-8
    // from its first letter.
    return "\xC8\xEC\xFF\r\n\xEA\xEE\xF2\tcat\r\n";  // "Имя", "кот"
}

// Starts with the UTF-8 byte-order mark, and its two cards each have a TAB, so it is expected to
// give neither errors nor warnings.
const WordList kGood{"good.txt", "\xEF\xBB\xBFКарточки\r\nсобака\tdog\r\nкот\tcat\r\n"};
const WordList kNoTabAtTheEnd{"broken.txt", "Имя\r\nсобака\tdog\r\nбез табуляции\r\n"};
const WordList kNoTabInside{"runon.txt", "Имя\r\nодин\r\nдва\ttwo\r\nтри\r\nчетыре\tfour\r\n"};
// The only line is taken as the list's name, which leaves no cards: a warning, not a failure.
const WordList kNameOnly{"nameonly.txt", "Имя\r\n"};
const WordList kNoTabOnce{"once.txt", "Имя\r\nодин\r\nдва\ttwo\r\n"};
// UTF-8 up to line 3, which holds "ёж" in windows-1251.
const WordList kUtf8ThenCodePage{"mixed.txt", "Имя\r\nсобака\tdog\r\n\xB8\xE6\thedgehog\r\n"};
// In the system's code page from its start.
const WordList kCodePage{"ansi.txt", "", true};

struct RunCase {
    // Becomes the end of the test's name, so it must be unique among the cases and hold only
    // characters GoogleTest allows there, letters and digits for instance.
    const char* name;
    std::vector<WordList> lists;
    std::vector<std::string> events;    // after "started"
    bool barBackToEmpty;                // always, failures included
    std::string error;                  // with `{dir}` for the lists' folder
    std::vector<std::string> warnings;  // the warning box's lines
};

class ConversionRunTest : public testing::TestWithParam<RunCase> {
protected:
    void SetUp() override {
        // The seed and the fixture's address together keep the folders of different cases and of
        // test programs running side by side apart.
        directory_ =
            fs::temp_directory_path() /
            ("vyxui-run-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(directory_);
    }
    void TearDown() override { fs::remove_all(directory_); }

    std::string write(const WordList& list) {
        const fs::path path = directory_ / fs::u8path(list.name);
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before its path is handed to a run.
        std::ofstream(path, std::ios::binary) << (list.ansi ? inAnsiCodePage() : list.bytes);
        return path.u8string();
    }

    fs::path directory_;
};

// The ANSI code page's name, as the run reports it.

// `text` with "{dir}" for the lists' folder (with its separator) and "{codepage}" for the
// ANSI code page's name.
std::string replaced(std::string text, const fs::path& directory) {
    // Appending an empty name adds the closing separator, so "{dir}broken.txt" becomes a full
    // path.
    const std::pair<std::string, std::string> fields[] = {{"{dir}", (directory / "").u8string()},
                                                          {"{codepage}", codePageName()}};
    for (const auto& [field, value] : fields) {
        // Searches from the start after each replacement until the field is gone; a value
        // containing its own field would make this endless.
        for (std::size_t at; (at = text.find(field)) != std::string::npos;) {
            text.replace(at, field.size(), value);
        }
    }
    return text;
}

// Writes the case's lists to disk, runs them as one batch and compares what the view was told with
// the case. Texts are compared whole, so a change of wording in a message has to be made in the
// cases as well.
TEST_P(ConversionRunTest, ShowsTheOutcome) {
    const RunCase& c = GetParam();
    std::vector<std::string> paths;
    for (const WordList& list : c.lists) {
        paths.push_back(write(list));
    }
    // Declared before the run, so that it is destroyed after it: the run reports to this object.
    RecordingView view;
    vyxui::ConversionRun run(view);
    ASSERT_TRUE(run.start(paths, vyx::SideOrder::Normal));
    // The view is examined only once the run is over, so the checks below see its final state.
    while (run.running()) {
        run.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::vector<std::string> events{"started"};
    events.insert(events.end(), c.events.begin(), c.events.end());
    EXPECT_EQ(view.events, events);
    // Has to be an ASSERT: back() below needs at least one position.
    ASSERT_FALSE(view.positions.empty());
    EXPECT_GT(view.range, 0);
    // One bar over all the lists: it never goes back until it empties at the end.
    for (std::size_t i = 1; i + 1 < view.positions.size(); ++i) {
        // The last position is left out, as it may be the drop to 0. With 0, 40, 100, 0 only 40
        // and 100 are checked, each against the one before it and against the range.
        EXPECT_GE(view.positions[i], view.positions[i - 1]) << i;
        EXPECT_LE(view.positions[i], view.range) << i;
    }
    // Compares two truths, so a case with barBackToEmpty false would demand that the bar does not
    // end at 0.
    EXPECT_EQ(view.positions.back() == 0, c.barBackToEmpty);
    // Cases without an error box expect an empty text, which is what the view holds if showError()
    // was not called; the warnings below work the same way.
    EXPECT_EQ(view.error, replaced(c.error, directory_));
    std::vector<std::string> warnings;
    for (const std::string& line : c.warnings) {
        warnings.push_back(replaced(line, directory_));
    }
    EXPECT_EQ(view.warnings, warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ConversionRunTest,
    testing::Values(
        RunCase{"OneList", {kGood}, {"ended", "done"}, true, "", {}},
        RunCase{"OneFailing",
                {kNoTabAtTheEnd},
                {"ended", "error", "done"},
                true,
                "В строке 3 файла \"{dir}broken.txt\" нет TAB между словом и переводом.",
                {}},
        RunCase{"LinesRunOn",
                {kNoTabInside},
                {"ended", "warnings", "done"},
                true,
                "",
                {"В 2 строках нет TAB, первая — строка 2: слово продолжается на следующей "
                 "строке."}},
        RunCase{"OneLineRunsOn",
                {kNoTabOnce},
                {"ended", "warnings", "done"},
                true,
                "",
                {"В строке 2 нет TAB: слово продолжается на следующей строке."}},
        RunCase{"Utf8ThenCodePage",
                {kUtf8ThenCodePage},
                {"ended", "warnings", "done"},
                true,
                "",
                {"Строка 3 не в UTF-8 и прочитана как {codepage}."}},
        RunCase{"NoCards",
                {kNameOnly},
                {"ended", "warnings", "done"},
                true,
                "",
                {"Не записано ни одной карточки: в списке есть текст (первая строка с ним — 1), "
                 "но ни одна строка не разделилась на слово и перевод («Разделитель», «Между "
                 "карточками» в окне «Просмотр…»)"}},
        RunCase{"CodePageThroughout", {kCodePage}, {"ended", "done"}, true, "", {}},
        RunCase{"SeveralGood", {kGood, kCodePage, kGood}, {"ended", "done"}, true, "", {}},
        RunCase{"SeveralWithWarnings",
                {kGood, kNoTabOnce, kUtf8ThenCodePage},
                {"ended", "warnings", "done"},
                true,
                "",
                {"once.txt: В строке 2 нет TAB: слово продолжается на следующей строке.",
                 "mixed.txt: Строка 3 не в UTF-8 и прочитана как {codepage}."}},
        RunCase{"SeveralFailingAndWarning",
                {kNoTabAtTheEnd, kGood, kNoTabOnce},
                {"ended", "error", "done"},
                true,
                "В строке 3 файла \"{dir}broken.txt\" нет TAB между словом и переводом.\n\n"
                "once.txt: В строке 2 нет TAB: слово продолжается на следующей "
                "строке.",
                {}}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// No paths at all and a single empty path are treated alike. start() returns false and the error
// box is the only event, without "started", "ended" or "done", so a caller must not wait for those
// after a refusal.
TEST(ConversionRun, NothingChosenShowsTheErrorBoxAndStartsNothing) {
    for (const std::vector<std::string>& paths :
         {std::vector<std::string>{}, std::vector<std::string>{""}}) {
        RecordingView view;
        vyxui::ConversionRun run(view);
        EXPECT_FALSE(run.start(paths, vyx::SideOrder::Normal));
        EXPECT_FALSE(run.running());
        EXPECT_EQ(view.events, std::vector<std::string>{"error"});
        EXPECT_EQ(view.error, "Не выбран исходный файл: выберите список слов в списке файлов");
    }
}

TEST(ConversionRun, AListThatIsGoneIsNamedAmongSeveral) {
    const fs::path directory = fs::temp_directory_path() / "vyxui-run-gone";
    fs::create_directories(directory);
    const std::string good = (directory / "good.txt").u8string();
    std::ofstream(good, std::ios::binary) << kGood.bytes;
    RecordingView view;
    vyxui::ConversionRun run(view);
    // The missing list comes first, so the check for good.vyx shows that a failure does not stop
    // the lists after it.
    ASSERT_TRUE(run.start({(directory / "gone.txt").u8string(), good}, vyx::SideOrder::Normal));
    while (run.running()) {
        run.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The name in front is the batch form of the message; the good list adds nothing to the box.
    EXPECT_EQ(view.error, "gone.txt: Указанный файл не найден.");
    // The result is written next to its list, under the same name with the extension .vyx.
    EXPECT_TRUE(fs::exists(directory / "good.vyx"));
    fs::remove_all(directory);
}

}  // namespace
