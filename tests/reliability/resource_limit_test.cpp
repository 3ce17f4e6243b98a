// SPDX-License-Identifier: MIT
// vyxconv under the limits a shell's ulimit sets: too little memory for a word it must hold,
// no room for one more thread, and a largest file size below the card file's. Each ends with
// a message and exit status 1 (or, where the program can do without, a card file), never an
// abort or a kill, and leaves nothing behind.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>

#include "card_files.h"
#include "child_process.h"
#include "sanitizers.h"
#include "scratch_directory.h"

namespace vyxtest {
namespace {

const std::string kOldCardFile = "old card file";

// A word of 100 MB, which the conversion must hold until its TAB shows it to be a card.
std::string longWord() {
    return "N\r\n" + std::string(100 << 20, 'w') + "\ttranslation\r\n";
}

std::string temporaryDirectory() {
    const char* directory = std::getenv("TMPDIR");
    return directory != nullptr && *directory != '\0' ? directory : "/tmp";
}

// Whether a user other than the owner may run the program at `path`: every folder on the way
// to it searchable by others, as a checkout under /root is not.
bool othersMayRun(const std::filesystem::path& path) {
    for (std::filesystem::path p = std::filesystem::absolute(path);; p = p.parent_path()) {
        struct stat status;
        if (::stat(p.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) {
            return false;
        }
        if (p == p.parent_path()) {
            return true;
        }
    }
}

struct LimitCase {
    const char* label;
    // prlimit's options, and whether to run as the unprivileged user "nobody".
    std::vector<std::string> limits;
    bool asNobody;
    std::function<std::string()> words;
    bool standardInput;
    bool oldCardFile;
    // The message expected on standard error (with the word list's path), or "" for a
    // conversion that succeeds.
    std::function<std::string(const std::string& source, const std::string& target)> message;
};

void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.label;
}

class LimitedVyxconv : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LimitedVyxconv, EndsWithAMessageOrACardFile) {
    const LimitCase& c = GetParam();
    if (kSanitized && (c.asNobody || c.limits.front().rfind("--as=", 0) == 0)) {
        GTEST_SKIP() << "a sanitized build cannot run under this limit";
    }
    if (c.asNobody && ::geteuid() != 0) {
        GTEST_SKIP() << "running as another user needs root; as an ordinary user the limit "
                        "on processes counts every other process of that user";
    }
    if (c.asNobody && !othersMayRun(vyxconvPath())) {
        GTEST_SKIP() << "\"nobody\" cannot reach " << vyxconvPath()
                     << ": a folder above it is closed to other users";
    }
    ScratchDirectory dir;
    ScratchDirectory logs;
    const std::string source = dir / "w.txt";
    const std::string target = dir / "w.vyx";
    const std::string words = c.words();
    writeFile(source, words);
    if (c.oldCardFile) {
        writeFile(target, kOldCardFile);
    }
    if (c.asNobody) {
        ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    }
    const std::vector<std::string> before = dir.entries();

    std::vector<std::string> command;
    if (c.asNobody) {
        command = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
    }
    command.push_back("/usr/bin/prlimit");
    command.insert(command.end(), c.limits.begin(), c.limits.end());
    command.push_back("--");
    command.push_back(vyxconvPath());
    command.push_back(c.standardInput ? "-" : source);
    const ChildEnd end =
        runChild(command, {c.standardInput ? source : "", logs / "out", logs / "err", dir.path()});

    ASSERT_TRUE(end.exited) << "killed by signal " << end.signal;
    const std::string expected = c.message(source, target);
    if (expected.empty()) {
        EXPECT_EQ(readFile(logs / "err"), "");
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(readFile(c.standardInput ? logs / "out" : target), cardFileFor(words));
    } else {
        EXPECT_EQ(readFile(logs / "err"), expected);
        EXPECT_EQ(end.exitCode, 1);
        EXPECT_EQ(readFile(logs / "out"), "");
        EXPECT_EQ(dir.entries(), before) << "something was left behind";
        if (c.oldCardFile) {
            EXPECT_EQ(readFile(target), kOldCardFile);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LimitedVyxconv,
    ::testing::Values(
        // ulimit -v: address space for little more than the program itself.
        LimitCase{"TooLittleMemoryForALongWord",
                  {"--as=100663296"},
                  false,
                  longWord,
                  false,
                  true,
                  [](const std::string& source, const std::string&) {
                      return "vyxconv: Not enough memory to convert \"" + source + "\"\n";
                  }},
        // A translation as long goes to the card file as it is read: the same limit holds it.
        LimitCase{"TooLittleMemoryForALongWordButEnoughForALongTranslation",
                  {"--as=100663296"},
                  false,
                  [] { return "N\r\nword\t" + std::string(100 << 20, 't') + "\r\n"; },
                  false,
                  true,
                  [](const std::string&, const std::string&) { return std::string(); }},
        // ulimit -u 1: the flushing thread cannot start, for a card file small or large.
        LimitCase{"NoThreadForASmallList",
                  {"--nproc=1"},
                  true,
                  [] { return std::string("N\na\tb\n"); },
                  false,
                  false,
                  [](const std::string&, const std::string&) { return std::string(); }},
        LimitCase{"NoThreadForALargeList",
                  {"--nproc=1"},
                  true,
                  [] { return wordList(100000); },
                  false,
                  false,
                  [](const std::string&, const std::string&) { return std::string(); }},
        // ulimit -f: a card file of some 3 MB where files may have 64 KB.
        LimitCase{"FileSizeBelowTheCardFile",
                  {"--fsize=65536"},
                  false,
                  [] { return wordList(20000); },
                  false,
                  true,
                  [](const std::string&, const std::string& target) {
                      return "vyxconv: Cannot create file \"" + target + "\". File too large.\n";
                  }},
        LimitCase{"FileSizeBelowTheSpooledStandardInput",
                  {"--fsize=65536"},
                  false,
                  [] { return wordList(20000); },
                  true,
                  false,
                  [](const std::string&, const std::string&) {
                      return "vyxconv: Cannot write a temporary file in \"" + temporaryDirectory() +
                             "\". File too large.\n";
                  }}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace vyxtest
