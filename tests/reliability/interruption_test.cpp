// SPDX-License-Identifier: MIT
// vyxconv interrupted while it writes a card file: by Ctrl-C (SIGINT) and Ctrl-\ (SIGQUIT), a
// closed terminal (SIGHUP) or pipe (SIGPIPE), a polite kill (SIGTERM), a CPU limit (SIGXCPU),
// timers and the user's own signals, and kill -9. The previous card file stays as it was and no
// temporary file is left behind, and a caught signal still ends the program as that signal.

#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <thread>

#include "card_files.h"
#include "child_process.h"
#include "fault_hook.h"
#include "scratch_directory.h"
#include "vyx/interruptions.h"

namespace vyxtest {
namespace {

const std::string kOldCardFile = "old card file";

// Some 20 MB of word list: long enough to be caught in the middle of it.
const std::string& largeWordList() {
    static const std::string words = wordList(500000);
    return words;
}

// Whether `pid` holds a file open in `directory` other than the word list: the card file it
// is writing, named or not.
bool writingIn(pid_t pid, const std::string& directory, const std::string& wordList) {
    for (const std::string& file : openFilesOf(pid)) {
        if (file.rfind(directory + "/", 0) == 0 && file != wordList) {
            return true;
        }
    }
    return false;
}

// Waits until `pid` writes in `directory`; false when it ended first or took too long.
bool waitUntilWriting(const ChildProcess& child, const std::string& directory,
                      const std::string& wordList) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (writingIn(child.pid(), directory, wordList)) {
            return true;
        }
        if (::kill(child.pid(), 0) != 0) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// Sends signal `number` to a conversion seen writing, and expects it to end by that signal
// with the old card file in place and nothing else left in `dir` beside the word list.
void expectInterruptedCleanly(ChildProcess& child, int number, const ScratchDirectory& dir) {
    ASSERT_TRUE(child.signal(number));
    const ChildEnd end = child.wait();

    EXPECT_EQ(end.signal, number) << "it did not end as the signal ends it (exit code "
                                  << end.exitCode << ")";
    EXPECT_EQ(readFile(dir / "w.vyx"), kOldCardFile);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}))
        << "a temporary file was left";
}

struct SignalCase {
    int number;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << ::sigabbrev_np(c.number);
}

std::string signalName(const ::testing::TestParamInfo<SignalCase>& info) {
    return std::string(::sigabbrev_np(info.param.number));
}

// Every signal that ends a program from outside by default, kill -9 apart.
const auto kCaughtSignals = ::testing::Values(
    SignalCase{SIGINT}, SignalCase{SIGTERM}, SignalCase{SIGHUP}, SignalCase{SIGQUIT},
    SignalCase{SIGPIPE}, SignalCase{SIGALRM}, SignalCase{SIGUSR1}, SignalCase{SIGUSR2},
    SignalCase{SIGXCPU}, SignalCase{SIGVTALRM}, SignalCase{SIGPROF}, SignalCase{SIGPOLL},
    SignalCase{SIGPWR});

// SIGQUIT and SIGXCPU end a program with a core dump, which the children need not write.
class WithoutCoreDumps : public ::testing::TestWithParam<SignalCase> {
public:
    static void SetUpTestSuite() {
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
    }
};

class InterruptedVyxconv : public WithoutCoreDumps {};

TEST_P(InterruptedVyxconv, LeavesThePreviousCardFileAndNoTemporaryFile) {
    const int number = GetParam().number;
    ScratchDirectory dir;
    ScratchDirectory logs;
    const std::string source = dir / "w.txt";
    writeFile(source, largeWordList());
    writeFile(dir / "w.vyx", kOldCardFile);

    ChildProcess child;
    ASSERT_TRUE(child.start({vyxconvPath(), source}, {"", "", logs / "err", ""}));
    ASSERT_TRUE(waitUntilWriting(child, dir.path(), source))
        << "vyxconv ended before it was seen writing";
    expectInterruptedCleanly(child, number, dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedVyxconv, kCaughtSignals, signalName);
INSTANTIATE_TEST_SUITE_P(Kill, InterruptedVyxconv, ::testing::Values(SignalCase{SIGKILL}),
                         signalName);

// Where the file system makes no files without a name (and on other systems), the card file
// has a temporary name from the start: the handlers vyxconv sets up remove it. Run here in a
// copy of the test process told so through the fault hook, as vyxconv would run; kill -9 leaves
// the file there, as nothing can catch it.
class InterruptedWithTemporaryName : public WithoutCoreDumps {};

TEST_P(InterruptedWithTemporaryName, LeavesNoTemporaryFile) {
    const int number = GetParam().number;
    ScratchDirectory dir;
    const std::string source = dir / "w.txt";
    writeFile(source, largeWordList());
    writeFile(dir / "w.vyx", kOldCardFile);

    ChildProcess child;
    ASSERT_TRUE(child.fork([&] {
        vyx::removeTemporaryFilesOnInterrupt();
        const WithoutUnnamedFiles named;
        const ScriptedFault none(Operation::OpenInput, 0, 0);
        return vyx::convertFile(source, vyx::SideOrder::Normal).status.ok() ? 0 : 1;
    }));
    ASSERT_TRUE(waitUntilWriting(child, dir.path(), source))
        << "the conversion ended before it was seen writing";
    expectInterruptedCleanly(child, number, dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedWithTemporaryName, kCaughtSignals, signalName);

// A file system of FUSE, as a USB stick's or a network share's is reached on many desktops: it
// makes no files without a name either. Mounted with bindfs where the machine lets the test.
class FuseMount {
public:
    explicit FuseMount(const ScratchDirectory& dir) : back_(dir / "back"), mount_(dir / "mnt") {
        std::filesystem::create_directory(back_);
        std::filesystem::create_directory(mount_);
        if (::access("/usr/bin/bindfs", X_OK) != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0) {
            return;
        }
        const ChildEnd end = runChild({"/usr/bin/bindfs", back_, mount_});
        mounted_ = end.exited && end.exitCode == 0;
    }
    ~FuseMount() {
        if (mounted_) {
            const ChildEnd end = runChild({"/usr/bin/fusermount", "-u", mount_});
            if (!end.exited || end.exitCode != 0) {
                runChild({"/usr/bin/umount", mount_});
            }
        }
    }
    FuseMount(const FuseMount&) = delete;
    FuseMount& operator=(const FuseMount&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& path() const { return mount_; }

private:
    std::string back_;
    std::string mount_;
    bool mounted_ = false;
};

class InterruptedOnFuse : public WithoutCoreDumps {};

TEST_P(InterruptedOnFuse, LeavesNoTemporaryFile) {
    const int number = GetParam().number;
    ScratchDirectory dir;
    const FuseMount mount(dir);
    if (!mount.mounted()) {
        GTEST_SKIP() << "no FUSE file system can be mounted here (bindfs, /dev/fuse)";
    }
    const std::string source = mount.path() + "/w.txt";
    writeFile(source, largeWordList());
    writeFile(mount.path() + "/w.vyx", kOldCardFile);

    ChildProcess child;
    ASSERT_TRUE(child.start({vyxconvPath(), source}));
    ASSERT_TRUE(waitUntilWriting(child, mount.path(), source))
        << "vyxconv ended before it was seen writing";
    ASSERT_TRUE(child.signal(number));
    const ChildEnd end = child.wait();
    EXPECT_EQ(end.signal, number);
    EXPECT_EQ(readFile(mount.path() + "/w.vyx"), kOldCardFile);
    EXPECT_EQ(ScratchDirectory::entriesOf(mount.path()),
              (std::vector<std::string>{"w.txt", "w.vyx"}))
        << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedOnFuse, kCaughtSignals, signalName);

}  // namespace
}  // namespace vyxtest
