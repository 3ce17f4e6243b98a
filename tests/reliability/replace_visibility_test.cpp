// SPDX-License-Identifier: MIT
// Replacing the card file never leaves its name empty: a reader that keeps opening it while
// it is converted again and again finds it every time, whole, either of the two results, and
// every conversion succeeds (on Windows waiting for a moment when the reader holds it). On
// Windows, two converters of one word list at once both succeed, and the attributes of the
// previous card file go over to the new one.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <thread>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "card_files.h"
#include "process_runner.h"
#include "scratch_directory.h"

namespace vyxtest {
namespace {

constexpr int kRounds = 150;

// One look at the card file as a reader opens it: found and read whole, found but not opened
// (on Windows, held by the writer for a moment), or missing.
enum class Look { Read, Held, Missing };

struct ReaderCase {
    const char* label;
    bool shareDelete;  // Windows: whether the reader lets the file be renamed over meanwhile
};

void PrintTo(const ReaderCase& c, std::ostream* out) {
    *out << c.label;
}

Look lookAt(const std::string& path, const ReaderCase& reader, std::string& content) {
    content.clear();
#ifdef _WIN32
    const DWORD share =
        FILE_SHARE_READ | FILE_SHARE_WRITE | (reader.shareDelete ? FILE_SHARE_DELETE : 0);
    const HANDLE file = CreateFileW(pathOf(path).wstring().c_str(), GENERIC_READ, share, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Look::Missing
                                                                              : Look::Held;
    }
    char buffer[65536];
    DWORD count = 0;
    while (ReadFile(file, buffer, sizeof buffer, &count, nullptr) && count != 0) {
        content.append(buffer, count);
    }
    CloseHandle(file);
#else
    (void)reader;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? Look::Missing : Look::Held;
    }
    char buffer[65536];
    ssize_t count;
    while ((count = ::read(fd, buffer, sizeof buffer)) > 0) {
        content.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
#endif
    return Look::Read;
}

// Whether the card file's name is there, looked up without opening it.
bool named(const std::string& path) {
#ifdef _WIN32
    return GetFileAttributesW(pathOf(path).wstring().c_str()) != INVALID_FILE_ATTRIBUTES ||
           (GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND);
#else
    return ::access(path.c_str(), F_OK) == 0 || errno != ENOENT;
#endif
}

// How often the reader opens and reads the file. On Windows a file open in another program
// cannot be renamed over: the conversion waits about a second for it, and a reader that held
// it all the time would make it give up (under Wine, one that reads it every few milliseconds
// does). In between, the name is looked up as fast as it can be.
#ifdef _WIN32
constexpr auto kReadEvery = std::chrono::milliseconds(20);
#else
constexpr auto kReadEvery = std::chrono::milliseconds(0);
#endif

class PollingReader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(PollingReader, AlwaysFindsOneWholeCardFile) {
    ScratchDirectory dir;
    const std::string source = dir / "w.txt";
    const std::string target = dir / "w.vyx";
    // About 120 KB of card file.
    const std::string words = wordList(1000);
    writeFile(source, words);
    const std::string normal = cardFileFor(words, vyx::SideOrder::Normal);
    const std::string reverse = cardFileFor(words, vyx::SideOrder::Reverse);
    writeFile(target, normal);

    std::atomic<bool> stop{false};
    long looks = 0, reads = 0, held = 0, missing = 0, partial = 0;
    std::thread reader([&] {
        std::string content;
        auto lastRead = std::chrono::steady_clock::now() - kReadEvery;
        while (!stop.load()) {
            ++looks;
            if (std::chrono::steady_clock::now() - lastRead < kReadEvery) {
                missing += !named(target);
                continue;
            }
            lastRead = std::chrono::steady_clock::now();
            ++reads;
            switch (lookAt(target, GetParam(), content)) {
                case Look::Read:
                    partial += content != normal && content != reverse;
                    break;
                case Look::Held:
                    ++held;
                    break;
                case Look::Missing:
                    ++missing;
                    break;
            }
        }
    });
    int failed = 0;
    std::string failure;
    for (int round = 0; round < kRounds; ++round) {
        const vyx::ConversionResult result = vyx::convertFile(
            source, round % 2 == 0 ? vyx::SideOrder::Reverse : vyx::SideOrder::Normal);
        if (!result.status.ok()) {
            ++failed;
            failure = result.status.message();
        }
    }
    stop = true;
    reader.join();

    std::cout << kRounds << " conversions, " << looks << " looks, " << reads
              << " of them reads: " << missing << " missing, " << held << " held, " << partial
              << " not whole\n";
    EXPECT_EQ(failed, 0) << failure;
    EXPECT_EQ(missing, 0) << "of " << looks << " looks";
    EXPECT_EQ(partial, 0) << "of " << looks << " looks";
    EXPECT_GT(looks, kRounds) << "the reader hardly ran";
    EXPECT_GT(reads, kRounds / 4) << "the reader hardly read";
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
}

INSTANTIATE_TEST_SUITE_P(Readers, PollingReader,
#ifdef _WIN32
                         ::testing::Values(ReaderCase{"SharingDelete", true},
                                           ReaderCase{"NotSharingDelete", false}),
#else
                         ::testing::Values(ReaderCase{"Plain", false}),
#endif
                         [](const ::testing::TestParamInfo<ReaderCase>& info) {
                             return std::string(info.param.label);
                         });

#ifdef _WIN32

// Two vyxconv of one word list at once, round after round: both succeed without a word, and
// the card file left is one of the two results.
TEST(TwoConverters, BothSucceedWithoutAMessage) {
    ScratchDirectory dir;
    ScratchDirectory logs;
    const std::string source = dir / "w.txt";
    const std::string target = dir / "w.vyx";
    const std::string words = wordList(1000);
    writeFile(source, words);
    const std::string normal = cardFileFor(words, vyx::SideOrder::Normal);
    const std::string reverse = cardFileFor(words, vyx::SideOrder::Reverse);
    writeFile(target, normal);

    for (int round = 0; round < 40 && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Process first;
        Process second;
        ASSERT_TRUE(first.start({vyxconvPath(), source}, {"", "", logs / "first", ""}));
        ASSERT_TRUE(
            second.start({vyxconvPath(), "--reverse", source}, {"", "", logs / "second", ""}));
        const ProcessEnd firstEnd = first.wait();
        const ProcessEnd secondEnd = second.wait();
        EXPECT_TRUE(firstEnd.exited && firstEnd.exitCode == 0) << readFile(logs / "first");
        EXPECT_TRUE(secondEnd.exited && secondEnd.exitCode == 0) << readFile(logs / "second");
        const std::string left = readFile(target);
        EXPECT_TRUE(left == normal || left == reverse) << left.size() << " bytes";
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
    }
}

// The attributes that the previous card file had go over to the new one (read-only excepted:
// a read-only card file is never replaced).
struct AttributeCase {
    const char* label;
    DWORD attributes;
};

void PrintTo(const AttributeCase& c, std::ostream* out) {
    *out << c.label;
}

class PreviousCardFileAttributes : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(PreviousCardFileAttributes, GoToTheNewCardFile) {
    ScratchDirectory dir;
    const std::string source = dir / "w.txt";
    const std::string target = dir / "w.vyx";
    writeFile(source, wordList(3));
    writeFile(target, "old");
    const std::wstring wide = pathOf(target).wstring();
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), GetParam().attributes));
    const DWORD before = GetFileAttributesW(wide.c_str()) & kKept;
    // Wine shows every file as archived, whatever it is told.
    constexpr DWORD kSet = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if ((before & kSet) != (GetParam().attributes & kSet)) {
        GTEST_SKIP() << "the file system keeps attributes " << std::hex << before << " of "
                     << GetParam().attributes;
    }

    const vyx::ConversionResult result = vyx::convertFile(source, vyx::SideOrder::Normal);

    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_EQ(readFile(target), cardFileFor(wordList(3)));
    EXPECT_EQ(GetFileAttributesW(wide.c_str()) & kKept, before)
        << std::hex << GetFileAttributesW(wide.c_str());
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
}

INSTANTIATE_TEST_SUITE_P(Attributes, PreviousCardFileAttributes,
                         ::testing::Values(AttributeCase{"Hidden", FILE_ATTRIBUTE_HIDDEN},
                                           AttributeCase{"System", FILE_ATTRIBUTE_SYSTEM},
                                           AttributeCase{"HiddenSystemArchive",
                                                         FILE_ATTRIBUTE_HIDDEN |
                                                             FILE_ATTRIBUTE_SYSTEM |
                                                             FILE_ATTRIBUTE_ARCHIVE},
                                           AttributeCase{"Normal", FILE_ATTRIBUTE_NORMAL}),
                         [](const ::testing::TestParamInfo<AttributeCase>& info) {
                             return std::string(info.param.label);
                         });

#endif

}  // namespace
}  // namespace vyxtest
