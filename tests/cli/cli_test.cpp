// vyxconv as a user runs it: arguments, exit status, what lands on disk, stdout and stderr.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

const std::string kHead = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><cardlist name=\"";

std::string card(const std::string& first, const std::string& second) {
    return "<card sides=\"2\">\n\t\t<side type=\"txt\">" + first +
           "</side>\n\t\t<side type=\"txt\">" + second + "</side>\n\t\t</card>\n\t";
}

std::string document(const std::string& name, const std::string& cards) {
    return kHead + name + "\">\n\t" + cards + "</cardlist>";
}

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class VyxconvTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vyxconv-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }
    bool exists(const std::string& name) { return fs::exists(dir_ / name); }

    // Runs vyxconv in the test directory with `arguments` (already shell-quoted).
    Outcome run(const std::string& arguments, const std::string& input = "") {
        write(".stdin", input);
        const std::string command = "cd '" + dir_.string() + "' && '" VYXCONV "' " + arguments +
                                    " <.stdin >.stdout 2>.stderr";
        const int status = std::system(command.c_str());
        Outcome outcome;
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = read(".stdout");
        outcome.err = read(".stderr");
        for (const char* name : {".stdin", ".stdout", ".stderr"}) {
            fs::remove(dir_ / name);
        }
        return outcome;
    }

    fs::path dir_;
};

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

TEST_F(VyxconvTest, GoesOnPastAFailingFileAndReportsEachFailure) {
    write("good.txt", "N\r\nA\tB\r\n");
    write("notab.txt", "N\r\nA\tB\r\njust words\r\n");
    write("notes.doc", "N\r\nA\tB\r\n");

    Outcome outcome = run("missing.txt notab.txt notes.doc good.txt");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
              "vyxconv: The specified file was not found.\n"
              "vyxconv: Line 3 of \"notab.txt\" has no TAB between the word and its translation.\n"
              "vyxconv: \"notes.doc\" is not a word list: its name must end in \".txt\"\n");
    EXPECT_EQ(read("good.vyx"), document("N", card("A", "B")));
    EXPECT_FALSE(exists("notab.vyx"));
    EXPECT_FALSE(exists("notes.vyx"));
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
    EXPECT_EQ(outcome.err, "vyxconv: \"(standard input)\" is not valid UTF-8 (byte 9)\n");
}

TEST_F(VyxconvTest, UsageErrorsExitWithTwoAndConvertNothing) {
    write("words.txt", "N\r\nA\tB\r\n");
    const struct {
        const char* arguments;
        const char* firstLine;
    } rows[] = {
        {"", "vyxconv: missing file operand\n"},
        {"--frobnicate words.txt", "vyxconv: unrecognized option '--frobnicate'\n"},
        {"-x words.txt", "vyxconv: invalid option -- 'x'\n"},
        {"- words.txt", "vyxconv: standard input (-) cannot be combined with other files\n"},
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

TEST_F(VyxconvTest, HelpAndVersionGoToStandardOutput) {
    Outcome help = run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: vyxconv [--reverse] FILE.txt...\n", 0), 0u);
    EXPECT_EQ(help.err, "");

    Outcome version = run("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("vyxconv (vyxgen) ", 0), 0u);
}

TEST_F(VyxconvTest, ADoubleDashLetsAFileNameStartWithADash) {
    write("-odd.txt", "N\r\nA\tB\r\n");
    EXPECT_EQ(run("-- -odd.txt").exitCode, 0);
    EXPECT_EQ(read("-odd.vyx"), document("N", card("A", "B")));
}

}  // namespace
