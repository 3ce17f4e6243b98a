// SPDX-License-Identifier: MIT
// vyxconv started with a standard stream closed (`>&-`, `<&-`, `2>&-`): a conversion that
// needs the closed stream says so and fails; one that does not goes ahead; and no file the
// program opens takes the closed stream's place, so that nothing lands where it does not
// belong.

#include <gtest/gtest.h>

#include <ostream>

#include "card_files.h"
#include "child_process.h"
#include "scratch_directory.h"

namespace vyxtest {
namespace {

const std::string kWords = wordList(3);
const std::string kOldCardFile = "old card file";

struct ClosedCase {
    const char* label;
    // What the shell does to the streams before starting vyxconv, and vyxconv's arguments
    // after its path ("w.txt" is the word list, in the working directory).
    std::string redirections;
    std::string arguments;
    int exitCode;
    std::string errors;    // on standard error, when it is open
    std::string cardFile;  // what w.vyx holds afterwards
};

void PrintTo(const ClosedCase& c, std::ostream* out) {
    *out << c.label;
}

class ClosedStandardStream : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedStandardStream, IsNeverWrittenThroughAnotherFile) {
    const ClosedCase& c = GetParam();
    ScratchDirectory dir;
    ScratchDirectory logs;
    writeFile(dir / "w.txt", kWords);
    writeFile(dir / "w.vyx", kOldCardFile);

    const ChildEnd end = runChild(
        {"/bin/sh", "-c", "exec \"$0\" " + c.arguments + " " + c.redirections, vyxconvPath()},
        {dir / "w.txt", logs / "out", logs / "err", dir.path()});

    ASSERT_TRUE(end.exited) << "killed by signal " << end.signal;
    EXPECT_EQ(end.exitCode, c.exitCode);
    EXPECT_EQ(readFile(logs / "err"), c.errors);
    EXPECT_EQ(readFile(logs / "out"), "");
    EXPECT_EQ(readFile(dir / "w.vyx"), c.cardFile);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
}

INSTANTIATE_TEST_SUITE_P(
    Streams, ClosedStandardStream,
    ::testing::Values(
        ClosedCase{"OutputClosedForStandardInput", ">&-", "-", 1,
                   "vyxconv: Cannot write standard output. Bad file descriptor.\n", kOldCardFile},
        ClosedCase{"InputClosedForStandardInput", "<&-", "-", 1,
                   "vyxconv: Cannot read standard input. Bad file descriptor.\n", kOldCardFile},
        ClosedCase{"OutputClosedForAFile", ">&-", "w.txt", 0, "", cardFileFor(kWords)},
        ClosedCase{"InputClosedForAFile", "<&-", "w.txt", 0, "", cardFileFor(kWords)},
        ClosedCase{"AllClosedForAFile", "<&- >&- 2>&-", "w.txt", 0, "", cardFileFor(kWords)},
        // The failure's message has nowhere to go; the card file gets none of it.
        ClosedCase{"ErrorsClosedForAFailure", "2>&-", "w.txt missing.txt", 1, "",
                   cardFileFor(kWords)},
        ClosedCase{"OutputClosedForHelp", ">&-", "--help", 1,
                   "vyxconv: write error: Bad file descriptor\n", kOldCardFile}),
    [](const ::testing::TestParamInfo<ClosedCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace vyxtest
