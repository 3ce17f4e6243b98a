// SPDX-License-Identifier: MIT
// What stands at the card file's path before a conversion, and what stands there after: a
// symbolic link is replaced and its target never written, a hard link's other name keeps
// the old content, a new card file gets the mode of an ordinary new file, and an existing
// one keeps its mode (and, for the administrator, its owner).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <ostream>

#include "card_files.h"
#include "scratch_directory.h"

namespace vyxtest {
namespace {

const std::string kWords = wordList(3);
const std::string kVictim = "someone else's file\n";

// The scene around the card file path "w.vyx": files elsewhere live in "other/".
struct Scene {
    const ScratchDirectory& dir;
    std::string target() const { return dir / "w.vyx"; }
    std::string other(const std::string& name) const { return dir / ("other/" + name); }
};

struct IdentityCase {
    const char* label;
    mode_t umask;
    std::function<void(const Scene&)> prepare;
    mode_t expectedMode;
    // Checks what the conversion must not have touched.
    std::function<void(const Scene&)> untouched;
};

void PrintTo(const IdentityCase& c, std::ostream* out) {
    *out << c.label;
}

void writeWithMode(const std::string& path, std::string_view bytes, mode_t mode) {
    writeFile(path, bytes);
    setMode(path, mode);
}

auto nothing = [](const Scene&) {};

auto existingFile(mode_t mode) {
    return [mode](const Scene& s) { writeWithMode(s.target(), "old", mode); };
}

auto linkTo(const std::string& name) {
    return [name](const Scene& s) { ::symlink(s.other(name).c_str(), s.target().c_str()); };
}

auto victimFile(mode_t mode) {
    return [mode](const Scene& s) { writeWithMode(s.other("victim"), kVictim, mode); };
}

auto victimUnchanged(mode_t mode) {
    return [mode](const Scene& s) {
        EXPECT_EQ(readFile(s.other("victim")), kVictim);
        EXPECT_EQ(modeOf(s.other("victim")), mode);
    };
}

template <typename... Steps>
auto all(Steps... steps) {
    return [=](const Scene& s) { (steps(s), ...); };
}

class CardFileIdentity : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(CardFileIdentity, IsANewRegularFileWithTheRightMode) {
    const IdentityCase& c = GetParam();
    ScratchDirectory dir;
    const Scene scene{dir};
    ASSERT_EQ(::mkdir((dir / "other").c_str(), 0755), 0);
    writeFile(dir / "w.txt", kWords);
    c.prepare(scene);
    const std::vector<std::string> otherBefore = ScratchDirectory::entriesOf(dir / "other");

    vyx::ConversionResult result;
    {
        UmaskScope mask(c.umask);
        result = vyx::convertFile(dir / "w.txt", vyx::SideOrder::Normal);
    }

    ASSERT_TRUE(result.status.ok()) << result.status.message();
    struct stat info {};
    ASSERT_EQ(::lstat(scene.target().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the card file is not a regular file of its own";
    EXPECT_EQ(info.st_nlink, 1u);
    EXPECT_EQ(info.st_mode & 07777, c.expectedMode);
    EXPECT_EQ(readFile(scene.target()), cardFileFor(kWords));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"other", "w.txt", "w.vyx"}));
    EXPECT_EQ(ScratchDirectory::entriesOf(dir / "other"), otherBefore);
    c.untouched(scene);
}

INSTANTIATE_TEST_SUITE_P(NewCardFile, CardFileIdentity,
                         ::testing::Values(IdentityCase{"Umask022", 022, nothing, 0644, nothing},
                                           IdentityCase{"Umask077", 077, nothing, 0600, nothing},
                                           IdentityCase{"Umask027", 027, nothing, 0640, nothing},
                                           IdentityCase{"Umask0", 0, nothing, 0666, nothing}));

// The umask 077 would give 0600 to a new file: the old modes show through it.
INSTANTIATE_TEST_SUITE_P(
    ExistingCardFile, CardFileIdentity,
    ::testing::Values(IdentityCase{"Mode0600", 077, existingFile(0600), 0600, nothing},
                      IdentityCase{"Mode0604", 077, existingFile(0604), 0604, nothing},
                      IdentityCase{"Mode0606", 077, existingFile(0606), 0606, nothing},
                      IdentityCase{"Mode0620", 077, existingFile(0620), 0620, nothing},
                      IdentityCase{"Mode0640", 077, existingFile(0640), 0640, nothing},
                      IdentityCase{"Mode0664", 077, existingFile(0664), 0664, nothing},
                      IdentityCase{"Mode0666", 077, existingFile(0666), 0666, nothing},
                      IdentityCase{"Mode0754", 077, existingFile(0754), 0754, nothing}));

INSTANTIATE_TEST_SUITE_P(
    LinkAtTheCardFilePath, CardFileIdentity,
    ::testing::Values(
        IdentityCase{"SymlinkToAFile", 022, all(victimFile(0644), linkTo("victim")), 0644,
                     victimUnchanged(0644)},
        // The link's target's mode is not taken over either.
        IdentityCase{"SymlinkToAReadOnlyFile", 027, all(victimFile(0444), linkTo("victim")), 0640,
                     victimUnchanged(0444)},
        IdentityCase{"SymlinkToAWorldWritableFile", 022, all(victimFile(0666), linkTo("victim")),
                     0644, victimUnchanged(0666)},
        IdentityCase{"DanglingSymlink", 022, linkTo("nowhere"), 0644,
                     [](const Scene& s) { EXPECT_FALSE(exists(s.other("nowhere"))); }},
        IdentityCase{"SymlinkToADirectory", 022, linkTo(""), 0644, nothing},
        IdentityCase{"SymlinkToASymlink", 022,
                     all(
                         victimFile(0600),
                         [](const Scene& s) {
                             ::symlink(s.other("victim").c_str(), s.other("link").c_str());
                         },
                         linkTo("link")),
                     0644, victimUnchanged(0600)},
        // A hard link's other name keeps the old content: the card file is a new file, not
        // the old one written over.
        IdentityCase{
            "HardLink", 022,
            all(victimFile(0640),
                [](const Scene& s) { ::link(s.other("victim").c_str(), s.target().c_str()); }),
            0640, victimUnchanged(0640)}));

TEST(CardFileOwner, IsKeptForTheAdministrator) {
    if (!isAdministrator()) {
        GTEST_SKIP() << "only the administrator can give a file to someone else";
    }
    ScratchDirectory dir;
    writeFile(dir / "w.txt", kWords);
    writeWithMode(dir / "w.vyx", "old", 0640);
    ASSERT_EQ(::chown((dir / "w.vyx").c_str(), 4242, 4343), 0);

    ASSERT_TRUE(vyx::convertFile(dir / "w.txt", vyx::SideOrder::Normal).status.ok());

    struct stat info {};
    ASSERT_EQ(::lstat((dir / "w.vyx").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4242u);
    EXPECT_EQ(info.st_gid, 4343u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(dir / "w.vyx"), cardFileFor(kWords));
}

}  // namespace
}  // namespace vyxtest
