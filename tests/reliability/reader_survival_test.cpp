// SPDX-License-Identifier: MIT
// Word lists the reader has to survive: paths that are not regular files, files that change
// while a conversion reads them (in its pass, or in a pass read again from the start), a line too
// long to hold, and endless standard input to vyxconv. Each ends with a message, and nothing
// is written.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <ostream>

#include "card_files.h"
#include "fault_hook.h"
#include "os/fault_injection.h"
#include "process_runner.h"
#include "scratch_directory.h"

namespace vyxtest {
namespace {

using vyx::SideOrder;
using vyx::platform::Operation;

const std::string kOldCardFile = "old card file";

std::string cannotOpen(const std::string& path, const std::string& text) {
    return "Cannot open file \"" + path + "\". " + text;
}

std::string changed(const std::string& path) {
    return "The word list \"" + path + "\" changed while it was being read";
}

// --- Paths that are not word lists ---------------------------------------------------------

struct PathCase {
    const char* label;
    // Puts something at the path; returns false when the system cannot.
    std::function<bool(const ScratchDirectory&, const std::string& path)> prepare;
    std::string systemText;
};

void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.label;
}

class UnusableWordList : public ::testing::TestWithParam<PathCase> {};

TEST_P(UnusableWordList, IsRefusedAtOnce) {
    ScratchDirectory dir;
    const std::string source = dir / "w.txt";
    writeFile(dir / "w.vyx", kOldCardFile);
    if (!GetParam().prepare(dir, source)) {
        GTEST_SKIP() << "cannot make one here: " << std::strerror(errno);
    }
    const std::vector<std::string> before = dir.entries();

    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);

    EXPECT_FALSE(result.status.ok());
    EXPECT_EQ(result.status.message(), cannotOpen(source, GetParam().systemText));
    EXPECT_EQ(readFile(dir / "w.vyx"), kOldCardFile);
    EXPECT_EQ(dir.entries(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnusableWordList,
    ::testing::Values(PathCase{"Directory",
                               [](const ScratchDirectory&, const std::string& path) {
                                   return ::mkdir(path.c_str(), 0755) == 0;
                               },
                               "Is a directory"},
                      // Opening must not wait for a writer that never comes.
                      PathCase{"Fifo",
                               [](const ScratchDirectory&, const std::string& path) {
                                   return ::mkfifo(path.c_str(), 0644) == 0;
                               },
                               "It is not a regular file"},
                      PathCase{"SymlinkLoop",
                               [](const ScratchDirectory& dir, const std::string& path) {
                                   return ::symlink((dir / "loop.txt").c_str(), path.c_str()) ==
                                              0 &&
                                          ::symlink(path.c_str(), (dir / "loop.txt").c_str()) == 0;
                               },
                               "Too many levels of symbolic links"},
                      PathCase{"SymlinkToItself",
                               [](const ScratchDirectory&, const std::string& path) {
                                   return ::symlink(path.c_str(), path.c_str()) == 0;
                               },
                               "Too many levels of symbolic links"},
                      // An endless device behind an ordinary-looking name.
                      PathCase{"SymlinkToDevZero",
                               [](const ScratchDirectory&, const std::string& path) {
                                   return ::symlink("/dev/zero", path.c_str()) == 0;
                               },
                               "It is not a regular file"},
                      PathCase{"Socket",
                               [](const ScratchDirectory&, const std::string& path) {
                                   sockaddr_un address{};
                                   address.sun_family = AF_UNIX;
                                   if (path.size() >= sizeof address.sun_path) {
                                       return false;
                                   }
                                   std::strcpy(address.sun_path, path.c_str());
                                   const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                                   const bool bound =
                                       ::bind(fd, reinterpret_cast<sockaddr*>(&address),
                                              sizeof address) == 0;
                                   ::close(fd);
                                   return bound;
                               },
                               "No such device or address"}));

// --- Files that change while they are read -------------------------------------------------

// Where the conversion's own descriptor for `path` stands, or -1 when it has none open.
off_t readingOffset(const std::string& path) {
    const std::string wanted = [&] {
        char resolved[PATH_MAX];
        return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
    }();
    for (const std::string& name : ScratchDirectory::entriesOf("/proc/self/fd")) {
        char target[PATH_MAX];
        const std::string link = "/proc/self/fd/" + name;
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        if (length > 0 && std::string(target, static_cast<std::size_t>(length)) == wanted) {
            return ::lseek(std::stoi(name), 0, SEEK_CUR);
        }
    }
    return -1;
}

off_t sizeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

enum class When {
    AfterTheFirstRead,  // after the first read, before the end was seen
    PastHalf,           // once half the file has been read
    ReadAgain,          // at a read from the start after an earlier read
};

struct ChangeCase {
    const char* label;
    std::string words;
    When when;
    std::function<void(const std::string& path)> change;
    bool detected;  // false: the change is read whole, as the file is at the end
    vyx::TextEncoding encoding = vyx::TextEncoding::Automatic;
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.label;
}

// The hook's state: it changes the file once, at the moment the row asks for.
struct Changer {
    const ChangeCase* row = nullptr;
    std::string path;
    off_t size = 0;
    bool endSeen = false;
    bool readBefore = false;
    bool done = false;
};
Changer changer;

int changeOnRead(Operation operation) {
    if (operation != Operation::ReadInput || changer.done) {
        return 0;
    }
    const off_t offset = readingOffset(changer.path);
    bool now = false;
    switch (changer.row->when) {
        case When::AfterTheFirstRead:
            now = !changer.endSeen && offset > 0;
            break;
        case When::PastHalf:
            now = offset >= changer.size / 2;
            break;
        case When::ReadAgain:
            now = changer.readBefore && offset == 0;
            break;
    }
    if (now) {
        changer.row->change(changer.path);
        changer.done = true;
    }
    changer.endSeen = changer.endSeen || offset >= changer.size;
    changer.readBefore = true;
    return 0;
}

void append(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void truncateTo(const std::string& path, off_t size) {
    ASSERT_EQ(::truncate(path.c_str(), size), 0);
}

// Overwrites bytes in place, the length kept.
void overwrite(const std::string& path, off_t offset, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// Gives a file the times of one saved long ago. The system's clock for file times moves in
// steps of some milliseconds, and a change made within the step in which the test wrote the
// file would leave its times as they were; a word list is seldom changed so soon after it
// was saved.
void age(const std::string& path) {
    const struct timespec times[2] = {{1577836800, 0}, {1577836800, 0}};  // 2020-01-01
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

const std::string kSmall = wordList(5);
const std::string kLarge = wordList(20000);  // about 1 MB: several reads per pass

// kLarge in UTF-16 LE with its mark, and in windows-1251 (ASCII and Cyrillic only).
std::string largeInUtf16() {
    std::string out = "\xFF\xFE";
    const std::string_view text = std::string_view(kLarge).substr(3);
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        unsigned unit = byte;
        if (byte >= 0xC0) {
            unit = ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            i += 2;
        } else {
            ++i;
        }
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

std::string largeInWindows1251() {
    std::string out;
    const std::string_view text = std::string_view(kLarge).substr(3);
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0xC0) {
            const unsigned codePoint =
                ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            out += static_cast<char>(0xC0 + (codePoint - 0x410));  // А..я
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

const std::string kLargeUtf16 = largeInUtf16();
const std::string kLarge1251 = largeInWindows1251();

class ChangingWordList : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangingWordList, IsNoticedOrReadWhole) {
    const ChangeCase& c = GetParam();
    ScratchDirectory dir;
    const std::string source = dir / "w.txt";
    const std::string target = dir / "w.vyx";
    writeFile(source, c.words);
    age(source);
    writeFile(target, kOldCardFile);
    changer = Changer{&c, source, sizeOf(source), false, false, false};
    vyx::ConversionOptions options;
    options.encoding = c.encoding;

    vyx::ConversionResult result;
    {
        const HookScope hook(changeOnRead);
        result = vyx::convertFile(source, options);
    }

    ASSERT_TRUE(changer.done) << "the moment for the change never came";
    if (c.detected) {
        EXPECT_EQ(result.status.message(), changed(source));
        EXPECT_EQ(readFile(target), kOldCardFile);
    } else {
        ASSERT_TRUE(result.status.ok()) << result.status.message();
        std::string expected;
        vyx::convertBytes(readFile(source), options, expected);
        EXPECT_EQ(readFile(target), expected);
    }
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangingWordList,
    ::testing::Values(
        ChangeCase{"GrowsAfterTheFirstRead", kSmall, When::AfterTheFirstRead,
                   [](const std::string& p) { append(p, "more\tcards\r\n"); }, true},
        ChangeCase{"ShrinksAfterTheFirstRead", kSmall, When::AfterTheFirstRead,
                   [](const std::string& p) { truncateTo(p, sizeOf(p) / 2); }, true},
        ChangeCase{"EmptiedAfterTheFirstRead", kSmall, When::AfterTheFirstRead,
                   [](const std::string& p) { truncateTo(p, 0); }, true},
        ChangeCase{"GrowsPastHalf", kLarge, When::PastHalf,
                   [](const std::string& p) { append(p, "more\tcards\r\n"); }, true},
        ChangeCase{"ShrinksPastHalf", kLarge, When::PastHalf,
                   [](const std::string& p) { truncateTo(p, sizeOf(p) * 3 / 4); }, true},
        ChangeCase{"LosesOneBytePastHalf", kLarge, When::PastHalf,
                   [](const std::string& p) { truncateTo(p, sizeOf(p) - 1); }, true},
        ChangeCase{"RewrittenBehind", kLarge, When::PastHalf,
                   [](const std::string& p) { overwrite(p, 40, "y"); }, true},
        // Bytes that are no longer UTF-8 ahead, the length kept: a change, not an encoding,
        // under the mark and without one (where the list would otherwise be read again in the
        // code page).
        ChangeCase{"TurnsInvalidAheadUnderTheMark", kLarge, When::PastHalf,
                   [](const std::string& p) { overwrite(p, sizeOf(p) - 8, "\xFF\xFE"); }, true},
        ChangeCase{"TurnsInvalidAheadWithoutMark", kLarge.substr(3), When::PastHalf,
                   [](const std::string& p) { overwrite(p, sizeOf(p) - 8, "\xFF\xFE"); }, true},
        // Cut inside a character: the list ends in the middle of a UTF-8 sequence.
        ChangeCase{"CutInsideACharacter", kLarge + "я", When::PastHalf,
                   [](const std::string& p) { truncateTo(p, sizeOf(p) - 1); }, true},
        // UTF-16 by its mark, a code page chosen for a list without a mark, and windows-1251
        // found by its first bytes that are not UTF-8 (read again from the start).
        ChangeCase{"Utf16Grows", kLargeUtf16, When::PastHalf,
                   [](const std::string& p) { append(p, std::string("x\0", 2)); }, true},
        ChangeCase{"Utf16Shrinks", kLargeUtf16, When::PastHalf,
                   [](const std::string& p) { truncateTo(p, sizeOf(p) * 3 / 4); }, true},
        ChangeCase{"Utf16RewrittenAhead", kLargeUtf16, When::PastHalf,
                   [](const std::string& p) { overwrite(p, sizeOf(p) - 8, std::string("y\0", 2)); },
                   true},
        ChangeCase{"Utf16RewrittenBehind", kLargeUtf16, When::PastHalf,
                   [](const std::string& p) { overwrite(p, 10, std::string("y\0", 2)); }, true},
        ChangeCase{"ChosenCodePageGrows", kLarge1251, When::PastHalf,
                   [](const std::string& p) { append(p, "\xC0\tx\r\n"); }, true,
                   vyx::TextEncoding::Windows1251},
        ChangeCase{"ChosenCodePageShrinks", kLarge1251, When::PastHalf,
                   [](const std::string& p) { truncateTo(p, sizeOf(p) - 1); }, true,
                   vyx::TextEncoding::Windows1251},
        ChangeCase{"ChosenCodePageRewrittenAhead", kLarge1251, When::PastHalf,
                   [](const std::string& p) { overwrite(p, sizeOf(p) - 8, "\xC0"); }, true,
                   vyx::TextEncoding::Windows1251},
        ChangeCase{"Windows1251Grows", kLarge1251, When::PastHalf,
                   [](const std::string& p) { append(p, "\xC0\tx\r\n"); }, true},
        ChangeCase{"Windows1251Shrinks", kLarge1251, When::PastHalf,
                   [](const std::string& p) { truncateTo(p, sizeOf(p) / 2 + 3); }, true},
        ChangeCase{"Windows1251RewrittenAhead", kLarge1251, When::PastHalf,
                   [](const std::string& p) { overwrite(p, sizeOf(p) - 8, "\xC0"); }, true},
        ChangeCase{"Windows1251RewrittenWhereFirstRead", kLarge1251, When::ReadAgain,
                   [](const std::string& p) { overwrite(p, 40, "\xC0"); }, true}));

// --- A line longer than the reader will hold ----------------------------------------------

TEST(LongLine, StopsWithAMessage) {
    ScratchDirectory dir;
    const std::string source = dir / "w.txt";
    writeFile(source, "N\r\nA\tB\r\n");
    // Then a word of 513 MiB of zero bytes, sparse so they take no room, and its TAB: a word
    // is held until its TAB, and this one is too long to hold. (Without the TAB they would
    // be padding, passed over.)
    truncateTo(source, (off_t{513} << 20) + 7);
    append(source, "\tx\r\n");

    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);

    EXPECT_EQ(result.status.message(),
              "Line 3 of \"" + source + "\" is too long (more than 512 MiB)");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"w.txt"});
}

}  // namespace
}  // namespace vyxtest
