// SPDX-License-Identifier: MIT
// Wildcards in vyxconv's file arguments: expanded by the program on Windows, left to the
// shell elsewhere.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scratch_directory.h"
#include "wildcards.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vyxtest {
namespace {

using Names = std::vector<std::string>;

#ifdef _WIN32

// A folder of word lists with names in two scripts and both cases, with blanks, brackets and
// numbers, beside files and folders a pattern must pass over; the tests run in it.
class WildcardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name :
             {"урок 10.txt", "Урок 2.txt", "УРОК 3.TXT", "урок 1.txt", "Zeta.txt", "alpha.txt",
              "My List [old].txt", "my list (new).txt", "notes.txt~", "readme.md", "sub\\Слово.txt",
              "sub\\слово 2.txt", "lists\\b.txt", "lists\\ab.txt", "lists\\a.txt"}) {
            const std::string path = dir_ / name;
            std::filesystem::create_directories(pathOf(path).parent_path());
            writeFile(path, "N\r\nA\tB\r\n");
        }
        std::filesystem::create_directory(pathOf(dir_ / "folder.txt"));
        previous_ = currentDirectory();
        ASSERT_TRUE(changeDirectory(dir_.path()));
    }
    void TearDown() override { changeDirectory(previous_); }

    ScratchDirectory dir_;
    std::string previous_;
};

TEST_F(WildcardsTest, EachPatternGivesItsMatchesInNameOrder) {
    const std::string drive = dir_.path().substr(0, 2);  // "C:"
    const std::string here = dir_.path().substr(dir_.path().rfind('\\') + 1);
    const std::string verbatim = "\\\\?\\" + dir_.path();
    const struct {
        std::string pattern;
        Names matches;  // none: the pattern is reported as matching nothing
    } rows[] = {
        {"*.txt",
         {"alpha.txt", "my list (new).txt", "My List [old].txt", "Zeta.txt", "урок 1.txt",
          "Урок 2.txt", "УРОК 3.TXT", "урок 10.txt"}},
        // Case is ignored in Cyrillic too; "?" is one character, so "10" is not taken.
        {"УРОК ?.txt", {"урок 1.txt", "Урок 2.txt", "УРОК 3.TXT"}},
        {"урок*", {"урок 1.txt", "Урок 2.txt", "УРОК 3.TXT", "урок 10.txt"}},
        {"z*.TXT", {"Zeta.txt"}},
        {"*[old]*", {"My List [old].txt"}},
        {"*(*).txt", {"my list (new).txt"}},
        // The directory part stays as it was written, separators and all.
        {"sub\\*.txt", {"sub\\слово 2.txt", "sub\\Слово.txt"}},
        {"sub/*.TXT", {"sub/слово 2.txt", "sub/Слово.txt"}},
        {"sub\\..\\lists\\?.txt", {"sub\\..\\lists\\a.txt", "sub\\..\\lists\\b.txt"}},
        {"..\\" + here + "\\lists\\a?.txt", {"..\\" + here + "\\lists\\ab.txt"}},
        {drive + "a*.txt", {drive + "alpha.txt"}},
        {dir_.path() + "\\lists\\*",
         {dir_.path() + "\\lists\\a.txt", dir_.path() + "\\lists\\ab.txt",
          dir_.path() + "\\lists\\b.txt"}},
        // The "?" of a "\\?\" path is no wildcard; the name's is.
        {verbatim + "\\lists\\?.txt", {verbatim + "\\lists\\a.txt", verbatim + "\\lists\\b.txt"}},
        {verbatim + "\\alpha.txt", {verbatim + "\\alpha.txt"}},
        // Only whole long names: not "notes.txt~", whose short name ends in ".TXT".
        {"notes*.txt", {}},
        // Files only.
        {"folder*", {}},
        {"*.doc", {}},
        {"missing\\*.txt", {}},
        {"su?\\*.txt", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern);
        const vyxconv::ExpandedFiles expanded = vyxconv::expandWildcards({row.pattern});
        EXPECT_EQ(expanded.files, row.matches);
        EXPECT_EQ(expanded.unmatched, row.matches.empty() ? Names{row.pattern} : Names{});
    }
}

// Arguments keep their order; names without wildcards are left to the conversion, whether
// their files exist or not.
TEST_F(WildcardsTest, ArgumentsKeepTheirOrder) {
    const vyxconv::ExpandedFiles expanded =
        vyxconv::expandWildcards({"Zeta.txt", "lists\\*.txt", "*.doc", "missing.txt", "a*"});
    EXPECT_EQ(expanded.files, (Names{"Zeta.txt", "lists\\a.txt", "lists\\ab.txt", "lists\\b.txt",
                                     "missing.txt", "alpha.txt"}));
    EXPECT_EQ(expanded.unmatched, Names{"*.doc"});
}

// Hidden files are passed over, as cmd's "for" and PowerShell pass over them.
TEST_F(WildcardsTest, HiddenFilesAreNotMatched) {
    writeFile(dir_ / "hidden.txt", "N\r\nA\tB\r\n");
    SetFileAttributesW(L"hidden.txt", FILE_ATTRIBUTE_HIDDEN);
    if ((GetFileAttributesW(L"hidden.txt") & FILE_ATTRIBUTE_HIDDEN) == 0) {
        GTEST_SKIP() << "this file system keeps no hidden attribute";
    }
    EXPECT_EQ(vyxconv::expandWildcards({"h*.txt"}).unmatched, Names{"h*.txt"});
    EXPECT_EQ(vyxconv::expandWildcards({"hidden.txt"}).files, Names{"hidden.txt"});
}

#else

// The shell has expanded what it was going to; what is left is a file's name.
TEST(Wildcards, AreLeftToTheShell) {
    ScratchDirectory dir;
    writeFile(dir / "a.txt", "N\nA\tB\n");
    const Names arguments = {dir / "*.txt", dir / "?.txt", "b.txt"};
    const vyxconv::ExpandedFiles expanded = vyxconv::expandWildcards(arguments);
    EXPECT_EQ(expanded.files, arguments);
    EXPECT_TRUE(expanded.unmatched.empty());
}

#endif

}  // namespace
}  // namespace vyxtest
