// Writing the card file when the disk fails: every step made to fail in turn through the
// platform layer's fault hook, then a real file system with no room left. Each time the
// user is told, the previous card file stays byte for byte, and no temporary file is left.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstring>
#include <ostream>
#include <sstream>

#include "platform.h"
#include "reliability_support.h"

namespace vyxrel {
namespace {

using vyx::SideOrder;
using vyx::platform::Operation;

const char* nameOf(Operation operation) {
    switch (operation) {
        case Operation::OpenInput:
            return "OpenInput";
        case Operation::ReadInput:
            return "ReadInput";
        case Operation::CreateTemporary:
            return "CreateTemporary";
        case Operation::WriteTemporary:
            return "WriteTemporary";
        case Operation::SetMode:
            return "SetMode";
        case Operation::SyncTemporary:
            return "SyncTemporary";
        case Operation::Rename:
            return "Rename";
    }
    return "?";
}

bool isWriteStep(Operation operation) {
    return operation != Operation::OpenInput && operation != Operation::ReadInput;
}

// The hook fails the `failOnAsk`-th time it is asked about `failing` (1 = the first), and
// records every question.
struct Script {
    Operation failing = Operation::CreateTemporary;
    int error = 0;
    int failOnAsk = 1;
    int asked = 0;
    std::vector<Operation> questions;
    std::size_t failedAt = SIZE_MAX;  // index in `questions` of the failed one
};
Script script;

int scriptedFault(Operation operation) {
    script.questions.push_back(operation);
    if (operation == script.failing && ++script.asked == script.failOnAsk) {
        script.failedAt = script.questions.size() - 1;
        return script.error;
    }
    return 0;
}

class HookScope {
public:
    explicit HookScope(vyx::platform::FaultHook hook) { vyx::platform::setFaultHook(hook); }
    ~HookScope() { vyx::platform::setFaultHook(nullptr); }
};

const std::string kOldCardFile = "\xEF\xBB\xBF<?xml version=\"1.0\"?><cardlist name=\"old\">";

class WriteFaultBase : public ::testing::Test {
protected:
    // A word list and, when asked, a previous card file beside it (mode 0640).
    void prepare(const std::string& words, bool previousCardFile) {
        words_ = words;
        writeFile(source, words);
        if (previousCardFile) {
            writeFile(target, kOldCardFile);
            ::chmod(target.c_str(), 0640);
        }
        before_ = dir.entries();
    }

    vyx::ConversionResult convertFailing(Operation operation, int error, int failOnAsk = 1) {
        script = Script();
        script.failing = operation;
        script.error = error;
        script.failOnAsk = failOnAsk;
        HookScope hook(scriptedFault);
        return vyx::convertFile(source, SideOrder::Normal);
    }

    // What every failed write must leave behind, and that the next run is not hindered.
    void expectNothingChanged(const vyx::ConversionResult& result, int error,
                              bool previousCardFile) {
        EXPECT_FALSE(result.status.ok());
        EXPECT_EQ(result.status.message(),
                  "Cannot create file \"" + target + "\". " + std::strerror(error));
        if (previousCardFile) {
            EXPECT_EQ(readFile(target), kOldCardFile);
            EXPECT_EQ(modeOf(target), 0640u);
        } else {
            EXPECT_FALSE(exists(target));
        }
        EXPECT_EQ(dir.entries(), before_) << "a temporary file was left";

        ASSERT_TRUE(vyx::convertFile(source, SideOrder::Normal).status.ok());
        EXPECT_EQ(readFile(target), cardFileFor(words_));
    }

    ScratchDirectory dir;
    const std::string source = dir / "w.txt";
    const std::string target = dir / "w.vyx";

private:
    std::string words_;
    std::vector<std::string> before_;
};

// --- Each step, each error -----------------------------------------------------------------

struct FaultCase {
    Operation operation;
    int error;
    bool previousCardFile;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << nameOf(c.operation) << "_" << strerrorname_np(c.error)
         << (c.previousCardFile ? "_OverAnOldCardFile" : "_NoOldCardFile");
}

class WriteStepFails : public WriteFaultBase, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(WriteStepFails, ReportsAndKeepsThePreviousCardFile) {
    const FaultCase& c = GetParam();
    prepare(wordList(3), c.previousCardFile);

    const vyx::ConversionResult result = convertFailing(c.operation, c.error);

    ASSERT_NE(script.failedAt, SIZE_MAX) << nameOf(c.operation) << " was never asked";
    // Nothing is written, flushed or renamed after the failure.
    for (std::size_t i = script.failedAt + 1; i < script.questions.size(); ++i) {
        EXPECT_FALSE(isWriteStep(script.questions[i]))
            << nameOf(script.questions[i]) << " asked after the failure";
    }
    expectNothingChanged(result, c.error, c.previousCardFile);
}

std::vector<FaultCase> allWriteFaults() {
    std::vector<FaultCase> cases;
    for (const Operation operation :
         {Operation::CreateTemporary, Operation::WriteTemporary, Operation::SetMode,
          Operation::SyncTemporary, Operation::Rename}) {
        for (const int error : {ENOSPC, EIO, EACCES}) {
            for (const bool previous : {true, false}) {
                // The mode is set only to keep an old card file's mode.
                if (operation != Operation::SetMode || previous) {
                    cases.push_back({operation, error, previous});
                }
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryStep, WriteStepFails, ::testing::ValuesIn(allWriteFaults()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// --- Each write of a card file written in several pieces ------------------------------------

class EveryWrite : public WriteFaultBase {};

TEST_F(EveryWrite, FailingStopsTheRunThere) {
    // About 1.5 MB of card file: several writes of the library's buffer.
    prepare(wordList(12000), true);
    script = Script();
    script.failing = Operation::WriteTemporary;
    script.failOnAsk = 0;
    {
        HookScope count(scriptedFault);
        ASSERT_TRUE(vyx::convertFile(source, SideOrder::Normal).status.ok());
    }
    const int writes = script.asked;
    ASSERT_GE(writes, 3) << "the card file was written in fewer pieces than this test needs";
    writeFile(target, kOldCardFile);
    ::chmod(target.c_str(), 0640);

    for (const int error : {ENOSPC, EIO}) {
        for (int failing = 1; failing <= writes; ++failing) {
            SCOPED_TRACE("write " + std::to_string(failing) + " of " + std::to_string(writes) +
                         ", " + strerrorname_np(error));
            const vyx::ConversionResult result =
                convertFailing(Operation::WriteTemporary, error, failing);
            EXPECT_EQ(script.asked, failing) << "writing went on after a failed write";
            for (std::size_t i = script.failedAt + 1; i < script.questions.size(); ++i) {
                EXPECT_FALSE(isWriteStep(script.questions[i])) << nameOf(script.questions[i]);
            }
            expectNothingChanged(result, error, true);
            writeFile(target, kOldCardFile);
        }
    }
}

// --- A real file system without room ------------------------------------------------------

// Small cards: 15 KB of word list give a card file of about 200 KB.
std::string compactWordList(std::size_t cards) {
    std::string text = "N\r\n";
    for (std::size_t i = 0; i < cards; ++i) {
        text += "a\tb\r\n";
    }
    return text;
}

// A small tmpfs mounted for the test; skipped where mounting is not allowed.
class FullFileSystem : public ::testing::Test {
protected:
    void mountSmall(const char* options) {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "mounting a small file system needs root";
        }
        if (::mount("tmpfs", dir.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0) {
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        }
        mounted_ = true;
    }
    void TearDown() override {
        if (mounted_) {
            ::umount2(dir.path().c_str(), MNT_DETACH);
        }
    }

    ScratchDirectory dir;
    const std::string source = dir / "w.txt";
    const std::string target = dir / "w.vyx";

private:
    bool mounted_ = false;
};

TEST_F(FullFileSystem, NoRoomForTheCardFile) {
    mountSmall("size=64k");
    if (IsSkipped()) {
        return;
    }
    writeFile(source, compactWordList(3000));
    writeFile(target, kOldCardFile);

    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);

    EXPECT_EQ(result.status.message(),
              "Cannot create file \"" + target + "\". No space left on device");
    EXPECT_EQ(readFile(target), kOldCardFile);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));

    // The space the failed run took is free again: a word list that fits converts.
    const std::string fewer = compactWordList(20);
    writeFile(source, fewer);
    ASSERT_TRUE(vyx::convertFile(source, SideOrder::Normal).status.ok());
    EXPECT_EQ(readFile(target), cardFileFor(fewer));
}

TEST_F(FullFileSystem, NoRoomForTheTemporaryFileItself) {
    // Three inodes: the root directory, the word list and the old card file.
    mountSmall("size=1m,nr_inodes=3");
    if (IsSkipped()) {
        return;
    }
    writeFile(source, wordList(3));
    writeFile(target, kOldCardFile);
    ASSERT_EQ(readFile(target), kOldCardFile);

    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);

    EXPECT_EQ(result.status.message(),
              "Cannot create file \"" + target + "\". No space left on device");
    EXPECT_EQ(readFile(target), kOldCardFile);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
}

TEST_F(FullFileSystem, VyxconvReportsItAndFails) {
    mountSmall("size=64k");
    if (IsSkipped()) {
        return;
    }
    writeFile(source, compactWordList(3000));
    writeFile(target, kOldCardFile);
    ScratchDirectory logs;

    const pid_t pid = startProcess({VYXCONV, source}, "", logs / "out", logs / "err");
    ASSERT_GT(pid, 0);
    const int status = waitForProcess(pid);

    ASSERT_TRUE(WIFEXITED(status)) << "vyxconv did not exit by itself";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readFile(logs / "err"),
              "vyxconv: Cannot create file \"" + target + "\". No space left on device.\n");
    EXPECT_EQ(readFile(target), kOldCardFile);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
}

}  // namespace
}  // namespace vyxrel
