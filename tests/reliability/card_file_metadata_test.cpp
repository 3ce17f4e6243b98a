// SPDX-License-Identifier: MIT
// What the card file carries besides its bytes. While it is written, no one but its owner can
// read it, whatever the umask and the previous card file allow; once in place it has the
// previous card file's mode, access-control list and extended attributes, or, when there was
// none, just what any new file in that directory gets.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <ostream>

#include "card_files.h"
#include "fault_hook.h"
#include "scratch_directory.h"

namespace vyxtest {
namespace {

const std::string kWords = wordList(3);

// --- The mode while it is written --------------------------------------------------------

// The hook's state: on the first write, the mode of the file being written (found among the
// process's descriptors, named or not).
struct Watch {
    std::string directory;
    std::string wordList;
    bool named = false;  // answers CreateUnnamed as a file system without such files does
    mode_t modeWhileWritten = 0;
    bool seen = false;
};
Watch watch;

int recordModeOnWrite(Operation operation) {
    if (operation == Operation::CreateUnnamed && watch.named) {
        return EOPNOTSUPP;
    }
    if (operation != Operation::WriteTemporary || watch.seen) {
        return 0;
    }
    for (const std::string& name : ScratchDirectory::entriesOf("/proc/self/fd")) {
        char target[4096];
        const std::string link = "/proc/self/fd/" + name;
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        const std::string file(target, length > 0 ? static_cast<std::size_t>(length) : 0);
        struct stat status {};
        if (file.rfind(watch.directory + "/", 0) == 0 && file != watch.wordList &&
            ::fstat(std::stoi(name), &status) == 0 && S_ISREG(status.st_mode)) {
            watch.modeWhileWritten = status.st_mode & 07777;
            watch.seen = true;
        }
    }
    return 0;
}

struct ModeCase {
    const char* label;
    mode_t umask;
    mode_t oldMode;  // 0: no previous card file
    mode_t whileWritten;
    mode_t inPlace;
    bool named = false;  // under a temporary name from the start (see WithoutUnnamedFiles)
};

void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.label;
}

class CardFileMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(CardFileMode, IsTheOwnersAloneUntilItIsInPlace) {
    const ModeCase& c = GetParam();
    ScratchDirectory dir;
    const std::string source = dir / "w.txt";
    const std::string target = dir / "w.vyx";
    writeFile(source, kWords);
    if (c.oldMode != 0) {
        writeFile(target, "old");
        ASSERT_TRUE(setMode(target, c.oldMode));
    }
    watch = Watch{dir.path(), source, c.named};

    vyx::ConversionResult result;
    {
        const UmaskScope mask(c.umask);
        const HookScope hook(recordModeOnWrite);
        result = vyx::convertFile(source, vyx::SideOrder::Normal);
    }

    ASSERT_TRUE(result.status.ok()) << result.status.message();
    ASSERT_TRUE(watch.seen) << "the file being written was not found";
    EXPECT_EQ(watch.modeWhileWritten, c.whileWritten) << std::oct << watch.modeWhileWritten;
    EXPECT_EQ(modeOf(target), c.inPlace) << std::oct << modeOf(target);
    EXPECT_EQ(readFile(target), cardFileFor(kWords));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CardFileMode,
    ::testing::Values(ModeCase{"NewUnderUmask022", 022, 0, 0600, 0644},
                      ModeCase{"NewUnderUmask002", 002, 0, 0600, 0664},
                      ModeCase{"NewUnderUmask077", 077, 0, 0600, 0600},
                      ModeCase{"OldReadableByAll", 022, 0644, 0600, 0644},
                      ModeCase{"OldReadableByOthersOnly", 022, 0604, 0600, 0604},
                      ModeCase{"OldOwnerOnly", 022, 0600, 0600, 0600},
                      ModeCase{"NewNamed", 022, 0, 0600, 0644, true},
                      ModeCase{"OldReadableByAllNamed", 002, 0664, 0600, 0664, true}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.label); });

// --- Access-control lists and extended attributes ------------------------------------------

// A POSIX access-control list as the system stores it in the attribute
// "system.posix_acl_access" (or "system.posix_acl_default"): version 2, then entries of tag,
// permissions and id, sorted by tag.
std::string accessControlList(std::initializer_list<std::array<std::uint32_t, 3>> entries) {
    std::string bytes;
    const auto append = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    append(2, 4);
    for (const auto& [tag, permissions, id] : entries) {
        append(tag, 2);
        append(permissions, 2);
        append(id, 4);
    }
    return bytes;
}

constexpr std::uint32_t kUserObject = 0x01, kUser = 0x02, kGroupObject = 0x04, kMask = 0x10,
                        kOther = 0x20;
constexpr std::uint32_t kNoId = 0xFFFFFFFF, kNobody = 65534;

// The owner may read and write, the user "nobody" too; the owning group only reads; the mask
// lets named users and groups write, so the group bits of the mode say rw.
const std::string kAcl = accessControlList({{kUserObject, 6, kNoId},
                                            {kUser, 6, kNobody},
                                            {kGroupObject, 4, kNoId},
                                            {kMask, 6, kNoId},
                                            {kOther, 0, kNoId}});

// Every extended attribute of the file at `path`, by name; false when the file system keeps
// none.
std::map<std::string, std::string> attributesOf(const std::string& path) {
    std::map<std::string, std::string> attributes;
    std::string names(65536, '\0');
    const ssize_t length = ::llistxattr(path.c_str(), names.data(), names.size());
    if (length <= 0) {
        return attributes;
    }
    names.resize(static_cast<std::size_t>(length));
    for (std::size_t start = 0; start < names.size();) {
        const std::string name(names.c_str() + start);
        start += name.size() + 1;
        std::string value(65536, '\0');
        const ssize_t size = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        value.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
        attributes[name] = value;
    }
    return attributes;
}

bool setAttribute(const std::string& path, const std::string& name, const std::string& value,
                  std::string& refusal) {
    if (::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) != 0) {
        refusal = "the file system keeps no " + name + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

struct AttributeCase {
    const char* label;
    std::vector<std::pair<std::string, std::string>> attributes;
};

void PrintTo(const AttributeCase& c, std::ostream* out) {
    *out << c.label;
}

class PreviousCardFileAttributes : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(PreviousCardFileAttributes, GoToTheNewCardFile) {
    ScratchDirectory dir;
    const std::string source = dir / "w.txt";
    const std::string target = dir / "w.vyx";
    writeFile(source, kWords);
    writeFile(target, "old");
    std::string refusal;
    for (const auto& [name, value] : GetParam().attributes) {
        if (!setAttribute(target, name, value, refusal)) {
            GTEST_SKIP() << refusal;
        }
    }
    const std::map<std::string, std::string> before = attributesOf(target);
    const mode_t mode = modeOf(target);

    const vyx::ConversionResult result = vyx::convertFile(source, vyx::SideOrder::Normal);

    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_EQ(readFile(target), cardFileFor(kWords));
    EXPECT_EQ(attributesOf(target), before);
    // With the list, the mode's group bits are the mask; the owning group itself still only
    // reads.
    EXPECT_EQ(modeOf(target), mode) << std::oct << modeOf(target);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PreviousCardFileAttributes,
    ::testing::Values(
        AttributeCase{"UserAttributes", {{"user.origin", "lesson 4"}, {"user.empty", ""}}},
        AttributeCase{"AccessControlList", {{"system.posix_acl_access", kAcl}}},
        AttributeCase{"Both", {{"system.posix_acl_access", kAcl}, {"user.origin", "x"}}}),
    [](const ::testing::TestParamInfo<AttributeCase>& info) {
        return std::string(info.param.label);
    });

// In a directory with a default access-control list, a new card file gets the list any new
// file there gets: it is written owner-only first, yet must not end up with less.
TEST(NewCardFile, GetsTheDirectorysDefaultAccessControlList) {
    ScratchDirectory dir;
    const std::string source = dir / "w.txt";
    writeFile(source, kWords);
    std::string refusal;
    if (!setAttribute(dir.path(), "system.posix_acl_default", kAcl, refusal)) {
        GTEST_SKIP() << refusal;
    }
    const UmaskScope mask(022);
    const int reference = ::open((dir / "any.vyx").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(reference, 0);
    ::close(reference);

    const vyx::ConversionResult result = vyx::convertFile(source, vyx::SideOrder::Normal);

    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_EQ(attributesOf(dir / "w.vyx"), attributesOf(dir / "any.vyx"));
    EXPECT_EQ(modeOf(dir / "w.vyx"), modeOf(dir / "any.vyx"))
        << std::oct << modeOf(dir / "w.vyx") << " " << modeOf(dir / "any.vyx");
}

}  // namespace
}  // namespace vyxtest
