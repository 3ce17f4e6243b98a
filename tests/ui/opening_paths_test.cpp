// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "OpeningPaths.h"
#include "StartArguments.h"

namespace {

using vyxui::GivenPath;
using vyxui::PathKind;

// The parts are the kind, the folder and the name inside it; a folder itself has no name part.
const GivenPath kFolder{PathKind::Folder, "/words", ""};
const GivenPath kList{PathKind::WordList, "/words", "a.txt"};
const GivenPath kOtherList{PathKind::WordList, "/words", "b.TXT"};
// Differs from the lists above in its folder, which is what makes a drop of both impossible to
// open as one.
const GivenPath kListElsewhere{PathKind::WordList, "/other", "c.txt"};
const GivenPath kNotes{PathKind::OtherFile, "/words", "notes.md"};
const GivenPath kMissing{PathKind::Missing, "/words", "gone.txt"};

struct DropCase {
    const char* name;
    std::vector<GivenPath> dropped;
    bool accepted;
    // Compared only when the drop is accepted, so the refused cases leave it empty.
    std::vector<std::string> chosen;
};

class DropTest : public testing::TestWithParam<DropCase> {};

TEST_P(DropTest, OpensAFolderOrWordListsFromOne) {
    const vyxui::Opening opening = vyxui::openingForDrop(GetParam().dropped);
    EXPECT_EQ(opening.accepted, GetParam().accepted);
    if (opening.accepted) {
        // The accepted cases are all built from paths in "/words", so the folder needs no column
        // of its own in the table.
        EXPECT_EQ(opening.folder, "/words");
        EXPECT_EQ(opening.chosen, GetParam().chosen);
    }
}

// A drop is taken whole or not at all: one unsuitable path refuses the rest, as notes.md does
// beside a.txt. Two folders are refused even when they are the same one, and so is a folder
// together with a list from inside it.
INSTANTIATE_TEST_SUITE_P(
    Drops, DropTest,
    testing::Values(DropCase{"Folder", {kFolder}, true, {}},
                    DropCase{"WordList", {kList}, true, {"a.txt"}},
                    DropCase{"SeveralWordLists", {kList, kOtherList}, true, {"a.txt", "b.TXT"}},
                    DropCase{"Nothing", {}, false, {}}, DropCase{"OtherFile", {kNotes}, false, {}},
                    DropCase{"WordListAndOtherFile", {kList, kNotes}, false, {}},
                    DropCase{"TwoFolders", {kFolder, kFolder}, false, {}},
                    DropCase{"FolderAndWordList", {kFolder, kList}, false, {}},
                    DropCase{"WordListsFromTwoFolders", {kList, kListElsewhere}, false, {}},
                    DropCase{"Missing", {kMissing}, false, {}}),
    [](const testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST(Argument, OpensWhatItNames) {
    EXPECT_EQ(vyxui::openingForArgument(kList).chosen, std::vector<std::string>{"a.txt"});
    EXPECT_TRUE(vyxui::openingForArgument(kFolder).chosen.empty());
    // A file that is no word list still opens its folder, with nothing chosen. The same file
    // dropped on the window is refused.
    const vyxui::Opening notes = vyxui::openingForArgument(kNotes);
    EXPECT_TRUE(notes.accepted);
    EXPECT_EQ(notes.folder, "/words");
    EXPECT_TRUE(notes.chosen.empty());
    EXPECT_FALSE(vyxui::openingForArgument(kMissing).accepted);
}

struct ArgumentsCase {
    const char* name;
    std::vector<GivenPath> given;
    bool accepted;
    // Empty in the refused case, where it is not compared.
    const char* folder;
    std::vector<std::string> chosen;
};

class ArgumentsTest : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ArgumentsTest, ChooseEveryWordListOfTheFolderTheFirstOpens) {
    const vyxui::Opening opening = vyxui::openingForArguments(GetParam().given);
    EXPECT_EQ(opening.accepted, GetParam().accepted);
    if (opening.accepted) {
        EXPECT_EQ(opening.folder, GetParam().folder);
        EXPECT_EQ(opening.chosen, GetParam().chosen);
    }
}

// Unlike a drop, a command line loses only the paths that do not fit. The first path that exists
// settles the folder, and word lists from that folder are chosen in the order given: a.txt, then
// c.txt from "/other", then b.TXT gives a.txt and b.TXT. A file of another kind can settle the
// folder too, though it is never chosen itself. Only when every path is missing is nothing opened.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ArgumentsTest,
    testing::Values(
        ArgumentsCase{"One", {kList}, true, "/words", {"a.txt"}},
        ArgumentsCase{
            "SelectionOfAFileManager", {kList, kOtherList}, true, "/words", {"a.txt", "b.TXT"}},
        ArgumentsCase{"MissingOnesLeftOut",
                      {kMissing, kList, kMissing, kOtherList},
                      true,
                      "/words",
                      {"a.txt", "b.TXT"}},
        ArgumentsCase{"OnlyMissing", {kMissing, kMissing}, false, "", {}},
        ArgumentsCase{"OtherFoldersLeftOut",
                      {kList, kListElsewhere, kOtherList},
                      true,
                      "/words",
                      {"a.txt", "b.TXT"}},
        ArgumentsCase{"FolderFirst", {kFolder, kList}, true, "/words", {"a.txt"}},
        ArgumentsCase{"OtherFilesLeftOut", {kNotes, kList}, true, "/words", {"a.txt"}}),
    [](const testing::TestParamInfo<ArgumentsCase>& info) { return std::string(info.param.name); });

struct StartCase {
    const char* name;
    std::vector<std::string> arguments;
    vyxui::StartArguments::Action action;
    // Positions in the arguments, counted from 0, not the paths themselves.
    std::vector<std::size_t> paths;
};

class StartArgumentsTest : public testing::TestWithParam<StartCase> {};

TEST_P(StartArgumentsTest, TellOptionsFromPaths) {
    const vyxui::StartArguments start = vyxui::startArguments(GetParam().arguments);
    EXPECT_EQ(start.action, GetParam().action);
    EXPECT_EQ(start.paths, GetParam().paths);
}

using Action = vyxui::StartArguments::Action;

// Help wins over version whichever comes first, and a path given beside it is not reported. After
// "--" everything is a path, even "--help": the three arguments of the last case give positions 1
// and 2, with "--" itself left out.
INSTANTIATE_TEST_SUITE_P(
    Start, StartArgumentsTest,
    testing::Values(StartCase{"Nothing", {}, Action::Open, {}},
                    StartCase{"Paths", {"a.txt", "b.txt"}, Action::Open, {0, 1}},
                    StartCase{"Help", {"--help"}, Action::Help, {}},
                    StartCase{"ShortHelp", {"a.txt", "-h"}, Action::Help, {}},
                    StartCase{"Version", {"--version"}, Action::Version, {}},
                    StartCase{"HelpBeforeVersion", {"--version", "--help"}, Action::Help, {}},
                    StartCase{
                        "AfterTheEndOfOptions", {"--", "--help", "a.txt"}, Action::Open, {1, 2}}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST(Argument, WordListNamesEndInTxtCsvOrTsvInAnyCase) {
    // The name is judged by its ending alone, so no file has to exist, and letters outside ASCII
    // before the dot do no harm.
    for (const char* name :
         {"a.txt", "A.TXT", "урок.Txt", "x.tXt", "a.csv", "B.CSV", "c.tsv", "D.Tsv"}) {
        EXPECT_TRUE(vyxui::isWordListName(name)) << name;
    }
    // The dot has to be there with something before it: ".txt" has no name, "acsv" no dot, and
    // "a.scsv" has a longer ending that merely finishes in "csv".
    for (const char* name :
         {".txt", ".csv", "a.txt.bak", "atxt", "a.vyx", "a.xlsx", "a.scsv", "acsv", ""}) {
        EXPECT_FALSE(vyxui::isWordListName(name)) << name;
    }
}

}  // namespace

namespace {

TEST(Drop, FoldersAreComparedAsTheSystemDoes) {
    const GivenPath upper{PathKind::WordList, "C:\\Words", "a.txt"};
    const GivenPath lower{PathKind::WordList, "c:\\words", "b.txt"};
    // Without a comparison passed in, folders match only when spelled the same, so the two cases
    // of one path count as two folders.
    EXPECT_FALSE(vyxui::openingForDrop({upper, lower}).accepted);
    const vyxui::Opening opening =
        vyxui::openingForDrop({upper, lower}, [](const std::string& a, const std::string& b) {
            // The sizes are compared first because std::equal, given only the start of the second
            // range, would read past the end of a shorter one.
            return a.size() == b.size() &&
                   std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                       // std::tolower is undefined for negative values, which a plain char may
                       // hold for bytes above 127.
                       return std::tolower(static_cast<unsigned char>(x)) ==
                              std::tolower(static_cast<unsigned char>(y));
                   });
        });
    EXPECT_TRUE(opening.accepted);
    // The folder keeps the spelling of the first path dropped, not a lowered one.
    EXPECT_EQ(opening.folder, "C:\\Words");
    EXPECT_EQ(opening.chosen, (std::vector<std::string>{"a.txt", "b.txt"}));
}

}  // namespace
