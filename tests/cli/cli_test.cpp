// SPDX-License-Identifier: MIT
// vyxconv as a user runs it: arguments, exit status, what lands on disk, stdout and stderr.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <iconv.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "card_files.h"
#include "fault_hook.h"
#include "os/system.h"
#include "process_runner.h"
#include "scratch_directory.h"
#include "vyxconv_run.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace vyxtest {
namespace {

TEST_F(VyxconvTest, ConvertsEachFileBesideItInEitherOrder) {
    write("words.txt", "Имя\r\nслово\tword\r\n");
    write("Upper.TXT", "U\nA\tB\n");

    Outcome normal = run("words.txt Upper.TXT");
    EXPECT_EQ(normal.exitCode, 0);
    EXPECT_EQ(normal.err, "");
    EXPECT_EQ(read("words.vyx"), document("Имя", card("слово", "word")));
    EXPECT_EQ(read("Upper.vyx"), document("U", card("A", "B")));

    Outcome reverse = run("--reverse words.txt");
    EXPECT_EQ(reverse.exitCode, 0);
    EXPECT_EQ(read("words.vyx"), document("Имя", card("word", "слово")));
}

// However the word list's path is written, the card file beside it is replaced.
TEST_F(VyxconvTest, ReplacesAnExistingCardFileHoweverThePathIsWritten) {
    fs::create_directory(pathOf(dir_ / "sub"));
    std::string forward = dir_ / "words.txt";
    std::replace(forward.begin(), forward.end(), '\\', '/');
    std::vector<std::string> paths = {"words.txt", "./words.txt", "sub/../words.txt", forward,
                                      dir_ / "words.txt"};
#ifdef _WIN32
    // Drive-relative: the current directory of that drive.
    paths.push_back(dir_.path().substr(0, 2) + "words.txt");
    paths.push_back("sub\\..\\words.txt");
#endif
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        write("words.txt", "Имя\r\nслово\tword\r\n");
        write("words.vyx", "the previous card file");
        Outcome outcome = run(path);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(read("words.vyx"), document("Имя", card("слово", "word")));
        EXPECT_EQ(dir_.entries(), (std::vector<std::string>{"sub", "words.txt", "words.vyx"}));
    }
}

TEST_F(VyxconvTest, GoesOnPastAFailingFileAndReportsEachFailure) {
    write("good.txt", "N\r\nA\tB\r\n");
    write("notab.txt", "N\r\nA\tB\r\njust words\r\n");
    write("notes.doc", "N\r\nA\tB\r\n");

    Outcome outcome = run("missing.txt notab.txt notes.doc good.txt");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
              "vyxconv: missing.txt: The specified file was not found.\n"
              "vyxconv: Line 3 of \"notab.txt\" has no TAB between the word and its translation.\n"
              "vyxconv: \"notes.doc\" is not a word list: its name must end in \".txt\", \".csv\" "
              "or \".tsv\"\n");
    EXPECT_EQ(read("good.vyx"), document("N", card("A", "B")));
    EXPECT_FALSE(exists("notab.vyx"));
    EXPECT_FALSE(exists("notes.vyx"));
}

#ifdef _WIN32
// Neither cmd nor PowerShell expands wildcards, so vyxconv does: a pattern's files in name
// order (the warnings show it), and a pattern that matches nothing fails without stopping
// the rest.
TEST_F(VyxconvTest, ExpandsWildcardsItself) {
    for (const char* name : {"урок 10.txt", "b.txt", "Урок 2.txt"}) {
        write(name, "N\r\nno tab\r\nA\tB\r\n");
    }
    Outcome outcome = run("*.TXT *.md");
    EXPECT_EQ(outcome.exitCode, 1);
    const std::string runsOn = " has no TAB; it runs on into the next card's word\n";
    EXPECT_EQ(outcome.err,
              "vyxconv: *.md: no file matches\n"
              "vyxconv: warning: line 2 of \"b.txt\"" +
                  runsOn + "vyxconv: warning: line 2 of \"Урок 2.txt\"" + runsOn +
                  "vyxconv: warning: line 2 of \"урок 10.txt\"" + runsOn);
    for (const char* name : {"урок 10.vyx", "b.vyx", "Урок 2.vyx"}) {
        EXPECT_EQ(read(name), document("N", card("no tab\r\nA", "B"))) << name;
    }
}
#else
// The shell expands wildcards; one that reaches vyxconv is part of a file's name.
TEST_F(VyxconvTest, LeavesWildcardsToTheShell) {
    write("a.txt", "N\r\nA\tB\r\n");
    Outcome outcome = run("*.txt");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "vyxconv: *.txt: The specified file was not found.\n");
    EXPECT_FALSE(exists("a.vyx"));
}
#endif

// A message that does not name its file gets the file's name in front; one that names it
// stays as it is. Names are shown with their control characters escaped.
TEST_F(VyxconvTest, EveryFailureNamesItsFile) {
    write("notab.txt", "N\r\nA\tB\r\njust words\r\n");
    fs::create_directory(dir_ / "folder.txt");
    const std::string longName(300, 'a');
    const struct {
        std::string file;
        std::string line;
    } rows[] = {
        {"missing.txt", "missing.txt: The specified file was not found."},
        {"nodir/x.txt", "nodir/x.txt: The specified path was not found."},
        {longName + ".txt", longName + ".txt: The specified path is too long."},
        {"notab.txt", "Line 3 of \"notab.txt\" has no TAB between the word and its translation."},
#ifdef _WIN32
        // Windows refuses control characters in file names; a name that is not UTF-8 cannot
        // be passed at all.
        {"folder.txt", "Cannot open file \"folder.txt\". " +
                           vyx::platform::systemErrorText(errors::kAccessDenied) + "."},
        {"bell\a.txt", "bell\\a.txt: Invalid characters in path."},
        {"title\033[31mred.txt", "title\\033[31mred.txt: Invalid characters in path."},
        {"c1\xC2\x9B"
         "31m.txt",
         "c1\\302\\23331m.txt: The specified file was not found."},
#else
        {"folder.txt", "Cannot open file \"folder.txt\". Is a directory."},
        {"bell\a.txt", "bell\\a.txt: The specified file was not found."},
        {"title\033[31mred.txt", "title\\033[31mred.txt: The specified file was not found."},
        {"c1\xC2\x9B"
         "31m.txt",
         "c1\\302\\23331m.txt: The specified file was not found."},
        {"raw\xFF.txt", "raw\\377.txt: The specified file was not found."},
#endif
        {"d\033.doc",
         "\"d\\033.doc\" is not a word list: its name must end in \".txt\", \".csv\" or \".tsv\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        Outcome outcome = run(row.file);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, "vyxconv: " + row.line + "\n");
    }
}

// An image, an archive or a program named by mistake is refused, naming the file and what it
// holds, and the card file beside it stays as it was; --format=plain still reads any bytes.
TEST_F(VyxconvTest, AFileThatIsNoWordListIsRefusedAndTheCardFileKept) {
    const std::string png = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0"s;
    write("photo.txt", png);
    write("photo.vyx", "old card file");
    std::string random(100000, '\0');
    for (std::size_t i = 0; i < random.size(); ++i) {
        random[i] = static_cast<char>((i * 2654435761u) >> 13);
    }
    write("noise.csv", random);

    Outcome outcome = run("-r photo.txt noise.csv");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err,
              "vyxconv: \"photo.txt\" is not a word list: it holds PNG data.\n"
              "vyxconv: \"noise.csv\" is not a word list: it holds binary data, not text.\n");
    EXPECT_EQ(read("photo.vyx"), "old card file");
    EXPECT_FALSE(exists("noise.vyx"));

    outcome = run("--format=plain photo.txt");
    EXPECT_EQ(outcome.err.find("is not a word list"), std::string::npos) << outcome.err;
}

// --preview: each list's decisions a line and its first cards in two columns, on standard
// output, nothing written; the options show what they change; a list that cannot be read
// fails as its conversion would.
TEST_F(VyxconvTest, PreviewShowsHowEachListIsReadAndWritesNothing) {
    write("words.txt", "Животные\r\ncat\tкошка\r\nhorse\tлошадь\r\ndog\tсобака\r\n");
    write("export.csv", "dog,собака\r\ncat,кошка\r\n");

    Outcome outcome = run("--preview=2 words.txt export.csv");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out,
              "words.txt:\n"
              "  encoding: utf-8 (automatic: the text is UTF-8)\n"
              "  format: a plain list (automatic)\n"
              "  separator: TAB\n"
              "  first line: the card list's name\n"
              "  name: \"Животные\" (its first line)\n"
              "  cards: the first 2 (there are more)\n"
              "    cat    кошка\n"
              "    horse  лошадь\n"
              "\n"
              "export.csv:\n"
              "  encoding: utf-8 (automatic: the text is UTF-8)\n"
              "  format: a comma-separated list (automatic)\n"
              "  separator: comma, cells in quotes where they hold one\n"
              "  first line: a card\n"
              "  name: \"export\" (the file's name)\n"
              "  cards: all 2\n"
              "    dog  собака\n"
              "    cat  кошка\n");
    EXPECT_FALSE(exists("words.vyx"));
    EXPECT_FALSE(exists("export.vyx"));

    outcome = run("--preview -r --name=Pets --enc=windows-1251 --format=plain words.txt");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("  encoding: windows-1251 (--encoding)\n"
                               "  format: a plain list (--format=plain)\n"),
              std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("  name: \"Pets\" (--name)\n"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("  cards: all 3\n"), std::string::npos) << outcome.out;

    outcome = run("--preview missing.txt words.txt");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "vyxconv: missing.txt: The specified file was not found.\n");
    EXPECT_EQ(outcome.out.rfind("words.txt:\n", 0), 0u) << outcome.out;

    outcome = run(std::vector<std::string>{"--preview=1", "-"}, "N\r\na\tb\r\nc\td\r\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out.rfind("(standard input):\n", 0), 0u) << outcome.out;
    EXPECT_NE(outcome.out.find("\n    a  b\n"), std::string::npos) << outcome.out;
}

// Two word lists whose card file is the same file: the second is refused, naming both, and
// the card file stays the first one's.
TEST_F(VyxconvTest, ASecondWordListForTheSameCardFileIsRefused) {
#ifdef _WIN32
    GTEST_SKIP() << "names that differ only in letter case are one file on Windows";
#endif
    write("dup.txt", "First\r\nA\tB\r\n");
    write("dup.TXT", "Second\r\nC\tD\r\n");
    write("bad.txt", "Bad\r\nno tab\r\n");
    write("bad.TXT", "Good\r\nE\tF\r\n");
    write("dup.csv", "From CSV\r\nG,H\r\n");
    fs::create_directory(dir_ / "sub");
    const struct {
        const char* arguments;
        const char* err;
        const char* cardFile;
        const char* expectedName;
    } rows[] = {
        {"dup.txt dup.TXT",
         "vyxconv: \"dup.TXT\" and \"dup.txt\" have the same card file \"dup.vyx\"; \"dup.TXT\" "
         "was not converted.\n",
         "dup.vyx", "First"},
        {"dup.TXT ./dup.txt sub/../dup.txt",
         "vyxconv: \"./dup.txt\" and \"dup.TXT\" have the same card file \"./dup.vyx\"; "
         "\"./dup.txt\" was not converted.\n"
         "vyxconv: \"sub/../dup.txt\" and \"dup.TXT\" have the same card file "
         "\"sub/../dup.vyx\"; \"sub/../dup.txt\" was not converted.\n",
         "dup.vyx", "Second"},
        // A comma-separated list and a word list of the same name.
        {"dup.csv dup.txt",
         "vyxconv: note: \"dup.csv\" read as a comma-separated list\n"
         "vyxconv: \"dup.txt\" and \"dup.csv\" have the same card file \"dup.vyx\"; \"dup.txt\" "
         "was not converted.\n",
         "dup.vyx", "From CSV"},
        // Nothing was written for the first, so the second is converted.
        {"bad.txt bad.TXT",
         "vyxconv: Line 2 of \"bad.txt\" has no TAB between the word and its translation.\n",
         "bad.vyx", "Good"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments);
        fs::remove(dir_ / row.cardFile);
        Outcome outcome = run(row.arguments);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, row.err);
        EXPECT_EQ(read(row.cardFile).find(std::string("name=\"") + row.expectedName + "\""),
                  kHead.size() - 6);
    }
}

TEST_F(VyxconvTest, StandardInputGoesToStandardOutputAsTheFileWould) {
    const std::string wordList =
        "\xFF\xFE"
        "N\0\r\0\n\0A\0\t\0B\0"s;
    write("same.txt", wordList);
    ASSERT_EQ(run("-r same.txt").exitCode, 0);

    Outcome outcome = run("-r -", wordList);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out, read("same.vyx"));
    EXPECT_EQ(outcome.out, document("N", card("B", "A")));
}

TEST_F(VyxconvTest, FailingStandardInputWritesNothingToStandardOutput) {
    Outcome outcome = run("-", "\xEF\xBB\xBFName\r\n\xC0\xAF\tx\r\n");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "vyxconv: \"(standard input)\" is not valid UTF-8 (line 2, byte 1)\n");
}

#ifndef _WIN32
// Standard input, redirected from a file or through a pipe, gives the file's card file on
// standard output (a file, a pipe or a file appended to), also for a list that shows only
// late that it is not UTF-8 (where a file named on the command line is converted as UTF-8 at
// first, then again in the code page).
TEST_F(VyxconvTest, StandardInputFromAFileOrAPipeGivesTheCardFile) {
    std::string late = "Name\r\n";
    for (int i = 0; i < 40000; ++i) {
        late += "слово " + std::to_string(i) + "\tword\r\n";
    }
    late += "\xC0\xE0\tx\r\n";
    for (const auto& [name, words] : {std::pair<std::string, std::string>{"late", late},
                                      {"utf8", late.substr(0, late.size() - 6)}}) {
        SCOPED_TRACE(name);
        write(name + ".txt", words);
        ASSERT_EQ(run(name + ".txt").exitCode, 0);
        const std::string program = "'" + vyxconvPath() + "'";
        // Read from a file, from a pipe; written to a file, to a pipe, appended to a file.
        write("appended.out", "before");
        const std::string shell = "cd '" + dir_.path() + "' && " + program + " - <" + name +
                                  ".txt >file.out 2>/dev/null && cat " + name + ".txt | " +
                                  program + " - 2>/dev/null | cat >pipe.out && " + program +
                                  " - <" + name + ".txt >>appended.out 2>/dev/null";
        ASSERT_EQ(std::system(shell.c_str()), 0);
        EXPECT_TRUE(read("file.out") == read(name + ".vyx"));
        EXPECT_TRUE(read("pipe.out") == read(name + ".vyx"));
        EXPECT_TRUE(read("appended.out") == "before" + read(name + ".vyx"));
    }
}
#endif

#ifndef _WIN32
// The card file of standard input is built in a temporary file before it goes out; when that
// file cannot grow (here past a file-size limit, as on a full disk), the run fails with the
// system's reason and standard output stays empty, whether the write fails early or in the
// very last piece of the card file.
TEST_F(VyxconvTest, StandardInputWhoseTemporaryFileCannotGrowWritesNothing) {
    std::string words = "Name\r\n";
    for (int i = 0; i < 200000; ++i) {
        words += "word\tперевод\r\n";  // 3.2 MB in, about 18 MB of card file out
    }
    write("words.txt", words);
    ASSERT_EQ(run("words.txt").exitCode, 0);
    const std::uintmax_t cardFileKiB = fs::file_size(dir_ / "words.vyx") / 1024;
    for (const std::uintmax_t limitKiB : {std::uintmax_t{5000}, cardFileKiB - 8}) {
        SCOPED_TRACE(limitKiB);
        // bash counts the limit in KiB. The signal it sends is ignored, so that the write
        // fails with EFBIG instead.
        const std::string limited =
            "trap '' XFSZ && ulimit -f " + std::to_string(limitKiB) + " && ('" + vyxconvPath() +
            "' - <words.txt >words.out 2>words.err; echo \\$? >words.status)";
        const std::string shell = "cd '" + dir_.path() + "' && bash -c \"" + limited + "\"";
        ASSERT_EQ(std::system(shell.c_str()), 0);
        EXPECT_EQ(read("words.status"), "1\n");
        EXPECT_EQ(fs::file_size(dir_ / "words.out"), 0u);
        EXPECT_NE(read("words.err").find("Cannot write a temporary file in "), std::string::npos)
            << read("words.err");
        EXPECT_NE(read("words.err").find(std::strerror(EFBIG)), std::string::npos)
            << read("words.err");
    }
}
#endif

#ifndef _WIN32
// A word list far larger than the memory vyxconv may use: read through a temporary file, it
// converts as the file would, and a failure at its very end still leaves standard output
// empty. The limit is set by a shell's ulimit.
TEST_F(VyxconvTest, LargeStandardInputTakesLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory alone is larger than the limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer's shadow memory alone is larger than the limit";
#endif
#endif
    const std::string program = "'" + vyxconvPath() + "'";
    const std::string make =
        "cd '" + dir_.path() +
        "' && { printf 'N\\r\\n'; yes \"$(printf 'word\\tперевод\\r')\" | head -n 2000000; }"
        " > big.txt && " +
        program + " big.txt";
    ASSERT_EQ(std::system(make.c_str()), 0);
    ASSERT_GT(fs::file_size(dir_ / "big.txt"), 40u << 20);

    // 32 MiB of address space, less than the word list itself.
    const std::string limited = "ulimit -v 32768 && " + program;
    const std::string convert = "cd '" + dir_.path() + "' && (" + limited +
                                " - <big.txt >big.out 2>big.err); echo $? >big.status";
    ASSERT_EQ(std::system(convert.c_str()), 0);
    EXPECT_EQ(read("big.status"), "0\n") << read("big.err");
    EXPECT_TRUE(read("big.out") == read("big.vyx")) << "differs from the card file";

    const std::string failing = "cd '" + dir_.path() + "' && printf 'xy' >>big.txt && (" + limited +
                                " - <big.txt >big.out 2>big.err); echo $? >big.status";
    ASSERT_EQ(std::system(failing.c_str()), 0);
    EXPECT_EQ(read("big.status"), "1\n");
    EXPECT_EQ(read("big.err"),
              "vyxconv: Line 2000002 of \"(standard input)\" has no TAB "
              "between the word and its translation.\n");
    EXPECT_EQ(fs::file_size(dir_ / "big.out"), 0u);
}
#endif

TEST_F(VyxconvTest, UsageErrorsExitWithTwoAndConvertNothing) {
    write("words.txt", "N\r\nA\tB\r\n");
    const struct {
        const char* arguments;
        const char* firstLine;
    } rows[] = {
        {"", "vyxconv: missing file operand\n"},
        {"--frobnicate words.txt", "vyxconv: unrecognized option '--frobnicate'\n"},
        {"-x words.txt", "vyxconv: invalid option -- 'x'\n"},
        {"-rxh words.txt", "vyxconv: invalid option -- 'x'\n"},
        {"words.txt --help=yes", "vyxconv: option '--help' doesn't allow an argument\n"},
        {"--rev=1 words.txt", "vyxconv: option '--reverse' doesn't allow an argument\n"},
        {"words.txt -e", "vyxconv: option requires an argument -- 'e'\n"},
        {"words.txt -re", "vyxconv: option requires an argument -- 'e'\n"},
        {"words.txt --encoding", "vyxconv: option '--encoding' requires an argument\n"},
        {"--preview=ten words.txt",
         "vyxconv: invalid argument 'ten' for '--preview'; a number of cards from 0 to 100000 "
         "is expected\n"},
        {"--enc=latin-1 words.txt",
         "vyxconv: unknown encoding 'latin-1'; known encodings: utf-8, utf-16le, utf-16be, "
         "utf-32le, utf-32be, windows-1251, windows-1252, koi8-r, koi8-u, cp866, iso-8859-5, "
         "mac-cyrillic\n"},
        {"-e utf-16 words.txt",
         "vyxconv: unknown encoding 'utf-16'; known encodings: utf-8, utf-16le, utf-16be, "
         "utf-32le, utf-32be, windows-1251, windows-1252, koi8-r, koi8-u, cp866, iso-8859-5, "
         "mac-cyrillic\n"},
        {"- words.txt", "vyxconv: standard input (-) cannot be combined with other files\n"},
        {"--v words.txt",
         "vyxconv: option '--v' is ambiguous; possibilities: '--verbose' '--version'\n"},
        {"--ver=1 words.txt",
         "vyxconv: option '--ver' is ambiguous; possibilities: '--verbose' '--version'\n"},
        {"--format=xml words.txt",
         "vyxconv: invalid argument 'xml' for '--format'; valid arguments are 'auto' and "
         "'plain'\n"},
        {"--format= words.txt",
         "vyxconv: invalid argument '' for '--format'; valid arguments are 'auto' and "
         "'plain'\n"},
        {"words.txt --format", "vyxconv: option '--format' requires an argument\n"},
        {"words.txt --name", "vyxconv: option '--name' requires an argument\n"},
        {"-v=1 words.txt", "vyxconv: invalid option -- '='\n"},
        {"-r --", "vyxconv: missing file operand\n"},
        {"--format=plain --html words.txt",
         "vyxconv: '--html' cannot be used with '--format=plain': the plain format reads every "
         "list one way\n"},
        {"--columns=1 words.txt",
         "vyxconv: invalid argument '1' for '--columns'; the word's column and the "
         "translation's, two different numbers from 1, are expected (--columns=2,3)\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments);
        Outcome outcome = run(row.arguments);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err,
                  std::string(row.firstLine) + "Try 'vyxconv --help' for more information.\n");
    }
    EXPECT_FALSE(exists("words.vyx"));
}

// Options as GNU tools take them: bundled, shortened, anywhere among the files.
TEST_F(VyxconvTest, OptionsAreTakenAsGnuToolsTakeThem) {
    const struct {
        const char* arguments;
        bool reverse;
    } rows[] = {
        {"words.txt", false},
        {"-r words.txt", true},
        {"words.txt -r", true},
        {"--rev words.txt", true},
        {"--re words.txt", true},  // "--r" stands for --row-separator too
        {"--reverse words.txt", true},
        {"-re utf-8 words.txt", true},
        {"-reutf8 words.txt", true},
        {"--encoding=UTF-8 -r words.txt", true},
        {"--enc cp1251 words.txt", false},
        {"words.txt --", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments);
        write("words.txt", "N\r\nA\tB\r\n");
        Outcome outcome = run(row.arguments);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(read("words.vyx"), document("N", row.reverse ? card("B", "A") : card("A", "B")));
    }
}

TEST_F(VyxconvTest, HelpAndVersionGoToStandardOutput) {
    for (const char* arguments : {"--help", "-h", "-rh", "--he", "words.txt --help"}) {
        SCOPED_TRACE(arguments);
        Outcome help = run(arguments);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.out.rfind("Usage: vyxconv [OPTION]... FILE...\n", 0), 0u);
        for (const char* option :
             {"  -e, --encoding=NAME ", "      --format=FORMAT ", "      --name=TEXT ",
              "      --separator=SEP ", "      --row-separator=SEP\n", "      --first-line=WHAT\n",
              "      --columns=W,T ", "      --html ", "      --no-html ", "  -v, --verbose "}) {
            EXPECT_NE(help.out.find(option), std::string::npos) << option;
        }
        EXPECT_EQ(help.err, "");
    }
    EXPECT_FALSE(exists("words.vyx"));

    for (const char* arguments : {"--version", "--vers"}) {
        SCOPED_TRACE(arguments);
        Outcome version = run(arguments);
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.out,
                  "vyxconv (vyxgen) " VYX_VERSION
                  "\n"
                  "Copyright (C) 2026 vyxgen developers\n"
                  "License MIT: <https://opensource.org/licenses/MIT>.\n"
                  "This is free software: you are free to change and redistribute it.\n"
                  "There is NO WARRANTY, to the extent permitted by law.\n");
        EXPECT_EQ(version.err, "");
    }
}

// The help is laid out as written, on every system: no line wider than a console, and each
// line of the options' table starts an option or continues one in its column (a text
// spliced in with a line break of its own would start at the margin).
TEST_F(VyxconvTest, TheHelpKeepsItsColumns) {
    Outcome help = run("--help");
    ASSERT_EQ(help.exitCode, 0);
    std::istringstream lines(help.out);
    std::string line;
    bool inOptions = false;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 80u) << line;
        if (line.rfind("  -e, --encoding=", 0) == 0) {
            inOptions = true;
        } else if (line.empty()) {
            inOptions = false;
        }
        if (inOptions) {
            EXPECT_TRUE(line.rfind("  -", 0) == 0 || line.rfind("      --", 0) == 0 ||
                        line.rfind(std::string(25, ' '), 0) == 0)
                << line;
        }
    }
    EXPECT_TRUE(help.out.find("\nANSI") == std::string::npos);
}

// --help and --version fail, as GNU tools do, when what they print cannot be written.
TEST_F(VyxconvTest, HelpAndVersionFailWhenStandardOutputCannotBeWritten) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        const ProcessEnd end =
            runProcess({vyxconvPath(), option}, {"", "/dev/full", dir_ / "err", ""});
        ASSERT_TRUE(end.exited);
        EXPECT_EQ(end.exitCode, 1);
        EXPECT_EQ(read("err"), "vyxconv: write error: No space left on device\n");
    }
}

TEST_F(VyxconvTest, ADoubleDashLetsAFileNameStartWithADash) {
    write("-odd.txt", "N\r\nA\tB\r\n");
    EXPECT_EQ(run("-- -odd.txt").exitCode, 0);
    EXPECT_EQ(read("-odd.vyx"), document("N", card("A", "B")));
}

// The word lists in examples/ that the window starts with: each converts, with its cards.
TEST_F(VyxconvTest, EveryExampleConverts) {
    const struct {
        const char* file;
        const char* name;
        const char* firstCard;
        std::size_t cards;
        bool windows1251;
    } rows[] = {
        {"animals-utf8-mark-crlf.txt", "Животные", "dog|собака", 38, false},
        {"verbs-utf8-lf.txt", "Глаголы", "to be|быть", 40, false},
        {"food-utf16le-crlf.txt", "Еда", "bread|хлеб", 35, false},
        {"colours-windows1251-crlf.txt", "Цвета и погода", "red|красный", 34, true},
        {"house-windows1251-lf.txt", "Дом", "house|дом", 34, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        if (row.windows1251 && vyx::platform::ansiCodePageName() != "windows-1251") {
            // Read in the system's code page, which these expectations are not for.
            continue;
        }
        const std::string wordList = readFile(std::string(VYX_EXAMPLES) + "/" + row.file);
        ASSERT_FALSE(wordList.empty());
        write(row.file, wordList);
        Outcome outcome = run(row.file);
        EXPECT_EQ(outcome.exitCode, 0);
        // Lists in windows-1251 from their start are read in it without a word.
        EXPECT_EQ(outcome.err, "");
        std::string cardFile(row.file);
        cardFile.replace(cardFile.size() - 4, 4, ".vyx");
        const std::string written = read(cardFile);
        const std::string firstCard(row.firstCard);
        const std::size_t bar = firstCard.find('|');
        EXPECT_EQ(written.rfind(kHead + row.name + "\">\n\t" +
                                    card(firstCard.substr(0, bar), firstCard.substr(bar + 1)),
                                0),
                  0u);
        std::size_t cards = 0;
        for (std::size_t at = 0; (at = written.find("<card ", at)) != std::string::npos; ++at) {
            ++cards;
        }
        EXPECT_EQ(cards, row.cards);
    }
}

// What converts but was probably not meant is pointed out on standard error, once per file;
// the plain format (--format=plain) says it as it always has.
TEST_F(VyxconvTest, WarningsSayWhatWasProbablyNotMeant) {
    // The code page a list that is not UTF-8 is read in: windows-1251, or on Windows the
    // system's.
    const std::string ansi = vyx::platform::ansiCodePageName();
    // By default the lines' letters choose: windows-1251 on every system, and a note says so
    // where that is not the system's code page.
    const std::string guessed =
        ansi == "windows-1251" ? "" : "vyxconv: note: \"cp.txt\" read as windows-1251\n";
    const std::string pasted = "Имя\r\nслово\tword\r\nok \xE4\xE0\tyes\r\n";
    const struct {
        const char* arguments;
        std::string wordList;
        std::string err;
    } rows[] = {
        {"m.txt", pasted,
         "vyxconv: warning: \"m.txt\": line 3 is not UTF-8 and was read as windows-1251\n"},
        {"m.txt",
         "Имя\r\nслово\tword\r\nok \xE4\xE0\tyes\r\nмама\tmum\r\n\xEF\xE0\xEF\xE0\tdad\r\n",
         "vyxconv: warning: \"m.txt\": 2 lines are not UTF-8 and were read as windows-1251, "
         "the first line 3\n"},
        {"--format=plain m.txt", pasted,
         "vyxconv: warning: \"m.txt\" is not valid UTF-8 at line 3 (byte 4); read as " + ansi +
             " (use --encoding to choose)\n"},
        {"--encoding=windows-1251 m.txt", pasted, ""},
        {"b.txt", "N\r\nA\tB\r\nline without a TAB\r\nC\tD\r\n",
         "vyxconv: warning: line 3 of \"b.txt\" has no TAB; it runs on into the next card's "
         "word\n"},
        // A blank line between cards is passed over; in the plain format it runs on too.
        {"b.txt", "N\nA\tB\nC\tD\nspaces  instead\nE\tF\n\nG\tH\n",
         "vyxconv: warning: line 4 of \"b.txt\" has no TAB; it runs on into the next card's "
         "word\n"},
        {"--format=plain b.txt", "N\nA\tB\nC\tD\nspaces  instead\nE\tF\n\nG\tH\n",
         "vyxconv: warning: line 4 of \"b.txt\" has no TAB; it runs on into the next card's "
         "word (2 such lines)\n"},
        {"--format=plain mb.txt", "N\r\n\xD0\x9F\xCF\xF1\tdog\r\nno tab\r\nC\tD\r\n",
         "vyxconv: warning: \"mb.txt\" is not valid UTF-8 at line 2 (byte 3); read as " + ansi +
             " (use --encoding to choose)\n"
             "vyxconv: warning: line 3 of \"mb.txt\" has no TAB; it runs on into the next card's "
             "word\n"},
        // Not UTF-8 from its first line: the code page is what it was written in.
        {"cp.txt", "N\r\n\xCF\xF1\tdog\r\n", guessed},
        {"--format=plain cp.txt", "N\r\n\xCF\xF1\tdog\r\n", ""},
        {"clean.txt", "N\r\nA\tB\r\n", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments);
        const std::string file =
            std::string(row.arguments).substr(std::string(row.arguments).rfind(' ') + 1);
        write(file, row.wordList);
        Outcome outcome = run(row.arguments);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, row.err);
        EXPECT_TRUE(exists(file.substr(0, file.size() - 4) + ".vyx"));
    }
}

#ifndef _WIN32
// Every byte of each single-byte encoding, read with --encoding, as the system's iconv reads
// it; bytes iconv leaves unassigned are left out.
TEST_F(VyxconvTest, EncodingsReadAsIconvReadsThem) {
    for (const char* name : {"windows-1251", "windows-1252", "koi8-r", "koi8-u", "cp866",
                             "iso-8859-5", "mac-cyrillic"}) {
        SCOPED_TRACE(name);
        iconv_t converter = iconv_open("UTF-8", name);
        ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
        std::string bytes;
        std::string expected;
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            char in[1] = {static_cast<char>(byte)};
            char out[8];
            char* inPointer = in;
            char* outPointer = out;
            std::size_t inLeft = 1;
            std::size_t outLeft = sizeof out;
            if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) !=
                static_cast<std::size_t>(-1)) {
                bytes += in[0];
                expected.append(out, sizeof out - outLeft);
            }
        }
        iconv_close(converter);
        // "&", "<" and ">" are not among them, so the text goes into the card unescaped.
        write("enc.txt", "N\r\n" + bytes + "\tx\r\n");
        Outcome outcome = run(std::string("--encoding ") + name + " enc.txt");
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(read("enc.vyx"), document("N", card(expected, "x")));
    }
}
#endif

// --encoding decides for a word list without a mark; a mark still decides over it.
TEST_F(VyxconvTest, AChosenEncodingYieldsToAMark) {
    const struct {
        const char* arguments;
        std::string wordList;
        std::string cards;
    } rows[] = {
        {"-e utf-16le w.txt", "N\0\r\0\n\0A\0\t\0\x16\x04\r\0\n\0"s, card("A", "Ж")},
        {"-e UTF-16BE w.txt", "\0N\0\r\0\n\0A\0\t\x04\x16\0\r\0\n"s, card("A", "Ж")},
        {"-e koi8-r w.txt", "N\r\nA\t\xF6\r\n", card("A", "Ж")},
        {"-e cp866 w.txt", "N\r\nA\t\x86\r\n", card("A", "Ж")},
        {"-e koi8-r w.txt", "\xEF\xBB\xBFN\r\nA\t\xD0\x96\r\n", card("A", "Ж")},
        {"-e windows-1251 w.txt", "\xFF\xFEN\0\r\0\n\0A\0\t\0\x16\x04"s, card("A", "Ж")},
        {"-e utf-8 w.txt", "N\r\nA\t\xD0\x96\r\n", card("A", "Ж")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments);
        write("w.txt", row.wordList);
        Outcome outcome = run(row.arguments);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(read("w.vyx"), document("N", row.cards));
    }
}

}  // namespace
}  // namespace vyxtest
