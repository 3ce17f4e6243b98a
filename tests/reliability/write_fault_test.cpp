// SPDX-License-Identifier: MIT
// Writing the card file when the disk fails: every step made to fail in turn through the
// platform layer's fault hook, then a real file system with no room left. Each time the
// user is told, the previous card file stays byte for byte, and no temporary file is left.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>

#ifndef _WIN32
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#include "card_files.h"
#include "fault_hook.h"
#include "os/system.h"
#include "process_runner.h"
#include "scratch_directory.h"

namespace vyxtest {
namespace {

using vyx::SideOrder;
using vyx::platform::systemErrorText;

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

const std::string kOldCardFile = "\xEF\xBB\xBF<?xml version=\"1.0\"?><cardlist name=\"old\">";

class WriteFaultBase : public ::testing::Test {
protected:
    // The previous card file, on POSIX with a mode that a new file would not get.
    void writeOldCardFile() {
        writeFile(target, kOldCardFile);
#ifndef _WIN32
        setMode(target, 0640);
#endif
    }

    // A word list and, when asked, a previous card file beside it (mode 0640).
    void prepare(const std::string& words, bool previousCardFile) {
        words_ = words;
        writeFile(source, words);
        if (previousCardFile) {
            writeOldCardFile();
        }
        before_ = dir.entries();
    }

    // Converts with `operation` failing from its `failOnAsk`-th question on, a fault that
    // lasts (a retry meets it again); the questions asked stay in `questions`, the first
    // failed one's index in `failedAt`.
    vyx::ConversionResult convertFailing(Operation operation, int error, int failOnAsk = 1) {
        const ScriptedFault fault(operation, error, failOnAsk, 0);
        vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);
        questions = fault.questions();
        failedAt = fault.failedAt();
        asked = fault.asked();
        return result;
    }

    // What every failed write must leave behind, and that the next run is not hindered.
    void expectNothingChanged(const vyx::ConversionResult& result, int error,
                              bool previousCardFile) {
        EXPECT_FALSE(result.status.ok());
        EXPECT_EQ(result.status.message(),
                  "Cannot create file \"" + target + "\". " + systemErrorText(error));
        if (previousCardFile) {
            EXPECT_EQ(readFile(target), kOldCardFile);
#ifndef _WIN32
            EXPECT_EQ(modeOf(target), 0640u);
#endif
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
    std::vector<Operation> questions;
    std::size_t failedAt = ScriptedFault::npos;
    int asked = 0;

private:
    std::string words_;
    std::vector<std::string> before_;
};

// --- Each step, each error -----------------------------------------------------------------

struct FaultCase {
    Operation operation;
    int error;
    bool previousCardFile;
    // Linux: written under a temporary name from the start, as where the file system makes no
    // files without a name (elsewhere it always is).
    bool named = kWindows;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << nameOf(c.operation) << "_" << errors::nameOf(c.error)
         << (c.previousCardFile ? "_OverAnOldCardFile" : "_NoOldCardFile")
         << (c.named && !kWindows ? "_Named" : "");
}

class WriteStepFails : public WriteFaultBase, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(WriteStepFails, ReportsAndKeepsThePreviousCardFile) {
    const FaultCase& c = GetParam();
    prepare(wordList(3), c.previousCardFile);

    vyx::ConversionResult result;
    if (c.named && !kWindows) {
        const WithoutUnnamedFiles named;
        result = convertFailing(c.operation, c.error);
    } else {
        result = convertFailing(c.operation, c.error);
    }

    ASSERT_NE(failedAt, ScriptedFault::npos) << nameOf(c.operation) << " was never asked";
    // Nothing more is written, flushed or renamed after the failure; the failed step itself
    // may be tried again (Windows waits briefly for a file another program holds).
    for (std::size_t i = failedAt + 1; i < questions.size(); ++i) {
        EXPECT_FALSE(isWriteStep(questions[i]) && questions[i] != c.operation)
            << nameOf(questions[i]) << " asked after the failure";
    }
    // The message names the card file whatever the error, "not found" from a rename too.
    expectNothingChanged(result, c.error, c.previousCardFile);
}

std::vector<FaultCase> allWriteFaults() {
    std::vector<FaultCase> cases;
    // The steps of writing the card file on each path: on Linux without a name, given a
    // temporary one just before the rename where a card file is to be replaced (a new one is
    // linked in under its own name, the "rename" then); elsewhere, and on Linux where the
    // file system makes no files without a name, under a temporary name from the start.
    struct Path {
        bool named;
        std::vector<Operation> steps;
    };
    std::vector<Path> paths = {{true,
                                {Operation::CreateTemporary, Operation::WriteTemporary,
                                 Operation::SetMode, Operation::SyncTemporary, Operation::Rename}}};
#ifdef __linux__
    paths.push_back({false,
                     {Operation::CreateUnnamed, Operation::WriteTemporary, Operation::SetMode,
                      Operation::SyncTemporary, Operation::LinkTemporary, Operation::Rename}});
#endif
    for (const Path& path : paths) {
        for (const Operation operation : path.steps) {
            for (const int error : {errors::kNoSpace, errors::kInputOutput, errors::kAccessDenied,
                                    errors::kNotFound}) {
                for (const bool previous : {true, false}) {
                    // The temporary name is linked only to replace an old card file; "not
                    // found" is a rename's (another program's rename got there first).
                    if ((operation != Operation::LinkTemporary || previous) &&
                        (error != errors::kNotFound || operation == Operation::Rename)) {
                        cases.push_back({operation, error, previous, path.named});
                    }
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

// --- Temporary names already in use ---------------------------------------------------------

// The card file gets a random temporary name beside it (on Linux only for the moment before
// the rename, else from the start); a name found in use (another run's temporary file, say) is
// passed over for a fresh one, and only a hundred in a row give up, with the system's message
// and nothing changed.
struct NamingCase {
    Operation naming;  // the step that tries the names
    bool named;
};

void PrintTo(const NamingCase& c, std::ostream* out) {
    *out << nameOf(c.naming);
}

class TemporaryName : public WriteFaultBase, public ::testing::WithParamInterface<NamingCase> {};

TEST_P(TemporaryName, InUseIsPassedOver) {
    const NamingCase& c = GetParam();
    prepare(wordList(3), true);
    const std::vector<std::string> before = dir.entries();
    {
        std::optional<WithoutUnnamedFiles> named;
        if (c.named && !kWindows) {
            named.emplace();
        }
        const ScriptedFault fault(c.naming, errors::kExists, 1, 3);
        const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);
        ASSERT_TRUE(result.status.ok()) << result.status.message();
        EXPECT_EQ(fault.asked(), 4);
    }
    EXPECT_EQ(readFile(target), cardFileFor(wordList(3)));
    EXPECT_EQ(dir.entries(), before) << "a temporary file was left";

    writeOldCardFile();
    vyx::ConversionResult result;
    {
        std::optional<WithoutUnnamedFiles> named;
        if (c.named && !kWindows) {
            named.emplace();
        }
        result = convertFailing(c.naming, errors::kExists);
    }
    EXPECT_EQ(asked, 100);
    expectNothingChanged(result, errors::kExists, true);
}

INSTANTIATE_TEST_SUITE_P(Steps, TemporaryName,
#ifdef __linux__
                         ::testing::Values(NamingCase{Operation::LinkTemporary, false},
                                           NamingCase{Operation::CreateTemporary, true}),
#else
                         ::testing::Values(NamingCase{Operation::CreateTemporary, true}),
#endif
                         [](const ::testing::TestParamInfo<NamingCase>& info) {
                             return std::string(nameOf(info.param.naming));
                         });

// --- Each write of a card file written in several pieces ------------------------------------

class EveryWrite : public WriteFaultBase {};

TEST_F(EveryWrite, FailingStopsTheRunThere) {
    // About 1.5 MB of card file: several writes of the library's buffer.
    prepare(wordList(12000), true);
    int writes = 0;
    {
        const ScriptedFault count(Operation::WriteTemporary, 0, 0);
        ASSERT_TRUE(vyx::convertFile(source, SideOrder::Normal).status.ok());
        writes = count.asked();
    }
    ASSERT_GE(writes, 3) << "the card file was written in fewer pieces than this test needs";
    writeOldCardFile();

    for (const int error : {errors::kNoSpace, errors::kInputOutput}) {
        for (int failing = 1; failing <= writes; ++failing) {
            SCOPED_TRACE("write " + std::to_string(failing) + " of " + std::to_string(writes) +
                         ", " + errors::nameOf(error));
            const vyx::ConversionResult result =
                convertFailing(Operation::WriteTemporary, error, failing);
            EXPECT_EQ(asked, failing) << "writing went on after a failed write";
            for (std::size_t i = failedAt + 1; i < questions.size(); ++i) {
                EXPECT_FALSE(isWriteStep(questions[i])) << nameOf(questions[i]);
            }
            expectNothingChanged(result, error, true);
            writeOldCardFile();
        }
    }
}

#ifdef _WIN32

// --- What Windows does differently -----------------------------------------------------------

struct BriefLockCase {
    int error;
    int failures;  // how many attempts in a row meet it
    bool converted;
};

void PrintTo(const BriefLockCase& c, std::ostream* out) {
    *out << errors::nameOf(c.error) << "_" << c.failures << "Times";
}

// A program that holds a file just closed (a virus scanner) for a moment is waited for
// briefly; one that holds it longer gets the usual message.
class HeldCardFile : public WriteFaultBase, public ::testing::WithParamInterface<BriefLockCase> {};

TEST_P(HeldCardFile, IsWaitedForBriefly) {
    const BriefLockCase& c = GetParam();
    prepare(wordList(3), true);
    vyx::ConversionResult result;
    int attempts = 0;
    {
        const ScriptedFault fault(Operation::Rename, c.error, 1, c.failures);
        result = vyx::convertFile(source, SideOrder::Normal);
        attempts = fault.asked();
    }
    if (c.converted) {
        ASSERT_TRUE(result.status.ok()) << result.status.message();
        EXPECT_EQ(attempts, c.failures + 1);
        EXPECT_EQ(readFile(target), cardFileFor(wordList(3)));
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
    } else {
        EXPECT_LE(attempts, 10) << "the retries are not bounded";
        expectNothingChanged(result, c.error, true);
    }
}

INSTANTIATE_TEST_SUITE_P(Errors, HeldCardFile,
                         ::testing::Values(BriefLockCase{errors::kBusy, 1, true},
                                           BriefLockCase{errors::kBusy, 3, true},
                                           BriefLockCase{errors::kAccessDenied, 2, true},
                                           BriefLockCase{errors::kBusy, 0, false}),
                         [](const ::testing::TestParamInfo<BriefLockCase>& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

TEST_F(WriteFaultBase, HeldWordListIsWaitedForBriefly) {
    prepare(wordList(3), false);
    vyx::ConversionResult result;
    {
        const ScriptedFault fault(Operation::OpenInput, errors::kBusy, 1, 2);
        result = vyx::convertFile(source, SideOrder::Normal);
    }
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_EQ(readFile(target), cardFileFor(wordList(3)));
}

// The temporary file's path is longer than the card file's: it must fit within the
// system's limit too, or the conversion stops with the message for a long path.
TEST_F(WriteFaultBase, TemporaryPathBeyondTheLengthLimit) {
    const std::size_t length = dir.path().size();
    ASSERT_LT(length, 200u);
    // A directory whose card file path fits and whose temporary file path does not.
    const std::string deep = dir / std::string(235 - length - 1, 'd');
    ASSERT_TRUE(std::filesystem::create_directory(pathOf(deep)));
    const std::string words = deep + "\\w.txt";
    writeFile(words, wordList(1));

    const vyx::ConversionResult result = vyx::convertFile(words, SideOrder::Normal);

    EXPECT_EQ(result.status.message(), "The specified path is too long");
    EXPECT_EQ(ScratchDirectory::entriesOf(deep), std::vector<std::string>{"w.txt"});
}

#endif

#ifndef _WIN32

// --- A flush while writing that fails -------------------------------------------------------

// A card file of some 13 MB is flushed while it is written. When only the first flush fails
// and every later one would succeed, the run still fails: the system reports a failed
// write-back to one flush only.
TEST_F(EveryWrite, OnlyTheFirstFlushFailing) {
    prepare(wordList(100000), true);
    for (const int error : {errors::kInputOutput, errors::kNoSpace}) {
        SCOPED_TRACE(errors::nameOf(error));
        const ScriptedFault fault(Operation::SyncTemporary, error, 1, 1);
        const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);
        ASSERT_NE(fault.failedAt(), ScriptedFault::npos) << "no flush while writing";
        EXPECT_EQ(fault.asked(), 1) << "flushed again after a failed flush";
        const std::vector<Operation>& questions = fault.questions();
        for (std::size_t i = fault.failedAt() + 1; i < questions.size(); ++i) {
            EXPECT_FALSE(isWriteStep(questions[i])) << nameOf(questions[i]);
        }
        // It came while writing, not at the end.
        EXPECT_GT(std::count(questions.begin(), questions.begin() + fault.failedAt(),
                             Operation::WriteTemporary),
                  1);
        expectNothingChanged(result, error, true);
        writeOldCardFile();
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
        if (!isAdministrator()) {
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
    std::vector<Operation> questions;
    std::size_t failedAt = ScriptedFault::npos;
    int asked = 0;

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

    const ProcessEnd end =
        runProcess({vyxconvPath(), source}, {"", logs / "out", logs / "err", ""});

    ASSERT_TRUE(end.exited) << "vyxconv did not exit by itself";
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_EQ(readFile(logs / "err"),
              "vyxconv: Cannot create file \"" + target + "\". No space left on device.\n");
    EXPECT_EQ(readFile(target), kOldCardFile);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
}

// --- A directory that lets no name go --------------------------------------------------------

// chattr +a (ext4, and root): new names may be added there, none renamed over or removed. A
// card file that would replace another fails with the system's word and leaves no temporary
// file, which could not be removed; a new one is linked in under its own name where the card
// file is written without a name, and fails too where it would have to be renamed.
struct AppendOnlyCase {
    const char* label;
    bool previousCardFile;
    bool named;
    bool converted;
};

void PrintTo(const AppendOnlyCase& c, std::ostream* out) {
    *out << c.label;
}

class AppendOnlyDirectory : public WriteFaultBase,
                            public ::testing::WithParamInterface<AppendOnlyCase> {
protected:
    // Sets or clears the directory's append-only flag; false where that is not possible.
    bool setAppendOnly(bool on) {
        const int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        refusal_ = std::strerror(errno);
        if (fd >= 0) {
            ::close(fd);
        }
        return done;
    }
    void TearDown() override { setAppendOnly(false); }

    std::string refusal_;
};

TEST_P(AppendOnlyDirectory, RefusesAReplacementCleanly) {
    const AppendOnlyCase& c = GetParam();
    prepare(wordList(3), c.previousCardFile);
    if (!setAppendOnly(true)) {
        GTEST_SKIP() << "cannot make the directory append-only here (it takes root and a file "
                        "system such as ext4): "
                     << refusal_;
    }

    vyx::ConversionResult result;
    {
        std::optional<WithoutUnnamedFiles> named;
        if (c.named) {
            named.emplace();
        }
        const ScriptedFault none(Operation::OpenInput, 0, 0);
        result = vyx::convertFile(source, SideOrder::Normal);
    }

    if (c.converted) {
        ASSERT_TRUE(result.status.ok()) << result.status.message();
        EXPECT_EQ(readFile(target), cardFileFor(wordList(3)));
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
    } else {
        EXPECT_EQ(result.status.message(), "Cannot create file \"" + target + "\". " +
                                               systemErrorText(errors::kNotPermitted));
        if (c.previousCardFile) {
            EXPECT_EQ(readFile(target), kOldCardFile);
        }
        EXPECT_EQ(dir.entries(), c.previousCardFile ? (std::vector<std::string>{"w.txt", "w.vyx"})
                                                    : std::vector<std::string>{"w.txt"})
            << "a temporary file was left";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AppendOnlyDirectory,
                         ::testing::Values(AppendOnlyCase{"OldCardFile", true, false, false},
                                           AppendOnlyCase{"NewCardFile", false, false, true},
                                           AppendOnlyCase{"OldCardFileNamed", true, true, false},
                                           AppendOnlyCase{"NewCardFileNamed", false, true, false}),
                         [](const ::testing::TestParamInfo<AppendOnlyCase>& info) {
                             return std::string(info.param.label);
                         });

#endif

}  // namespace
}  // namespace vyxtest
