// Converting files on disk: where the card file goes, replacing it whole or not at all, its
// permissions, and the messages for paths and files that cannot be used.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform.h"
#include "test_support.h"

namespace vyxtest {
namespace {

using vyx::SideOrder;
using vyx::platform::Operation;

const std::string kWordList = kMark8 + "Слова\r\nслово\tперевод\r\n";
const std::string kDocument =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><cardlist name=\"Слова\">\n"
    "\t<card sides=\"2\">\n"
    "\t\t<side type=\"txt\">слово</side>\n"
    "\t\t<side type=\"txt\">перевод</side>\n"
    "\t\t</card>\n"
    "\t</cardlist>";
const std::string kReverseDocument =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><cardlist name=\"Слова\">\n"
    "\t<card sides=\"2\">\n"
    "\t\t<side type=\"txt\">перевод</side>\n"
    "\t\t<side type=\"txt\">слово</side>\n"
    "\t\t</card>\n"
    "\t</cardlist>";
const std::string kOldCardFile = "the previous card file";

class CardFile : public ::testing::Test {
protected:
    void TearDown() override { vyx::platform::setFaultHook(nullptr); }

    std::string put(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
        const std::string path = dir / name;
        writeFile(path, bytes);
        ::chmod(path.c_str(), mode);
        return path;
    }

    ScratchDirectory dir;
};

TEST(CardFilePath, ReplacesTheLastFourCharactersWithVyx) {
    EXPECT_EQ(vyx::cardFilePath("/d/words.txt"), "/d/words.vyx");
    EXPECT_EQ(vyx::cardFilePath("Words.TXT"), "Words.vyx");
    EXPECT_EQ(vyx::cardFilePath("/d.txt/Слова.tXt"), "/d.txt/Слова.vyx");
    EXPECT_EQ(vyx::cardFilePath("a.b.txt"), "a.b.vyx");
}

struct NameCase {
    const char* wordList;
    const char* cardFile;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.wordList;
}

class CardFileName : public CardFile, public ::testing::WithParamInterface<NameCase> {};

TEST_P(CardFileName, LandsBesideTheWordList) {
    const std::string source = put(GetParam().wordList, kWordList);
    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_EQ(result.report.cardCount, 1u);

    std::vector<std::string> expected = {GetParam().wordList, GetParam().cardFile};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.entries(), expected);
    EXPECT_EQ(readFile(dir / GetParam().cardFile), kDocument);
    EXPECT_EQ(readFile(source), kWordList);
}

INSTANTIATE_TEST_SUITE_P(Names, CardFileName,
                         ::testing::Values(NameCase{"words.txt", "words.vyx"},
                                           NameCase{"Words.TXT", "Words.vyx"},
                                           NameCase{"Слова.Txt", "Слова.vyx"},
                                           NameCase{".txt", ".vyx"},
                                           NameCase{"a b.c.txt", "a b.c.vyx"}));

TEST_F(CardFile, ReplacesAnExistingCardFileCompletely) {
    const std::string source = put("w.txt", kWordList);
    const std::string target = put("w.vyx", std::string(100000, 'Z'));

    ASSERT_TRUE(vyx::convertFile(source, SideOrder::Normal).status.ok());
    EXPECT_EQ(readFile(target), kDocument);
    ASSERT_TRUE(vyx::convertFile(source, SideOrder::Reverse).status.ok());
    EXPECT_EQ(readFile(target), kReverseDocument);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
}

TEST_F(CardFile, RelativePathWritesInTheWorkingDirectory) {
    put("w.txt", kWordList);
    std::vector<char> previous(4096);
    ASSERT_NE(::getcwd(previous.data(), previous.size()), nullptr);
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    const vyx::ConversionResult result = vyx::convertFile("w.txt", SideOrder::Normal);
    const vyx::ConversionResult missing = vyx::convertFile("gone.txt", SideOrder::Normal);
    ASSERT_EQ(::chdir(previous.data()), 0);

    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_EQ(readFile(dir / "w.vyx"), kDocument);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
    EXPECT_EQ(missing.status.message(), "The specified file was not found");
}

struct FailingListCase {
    const char* label;
    std::string bytes;
    std::string messageBeforePath;
    std::string messageAfterPath;
};

void PrintTo(const FailingListCase& c, std::ostream* out) {
    *out << c.label;
}

class FailingWordList : public CardFile, public ::testing::WithParamInterface<FailingListCase> {};

TEST_P(FailingWordList, WritesNothing) {
    const FailingListCase& c = GetParam();
    const std::string source = put("w.txt", c.bytes);
    const std::string message = c.messageBeforePath + source + c.messageAfterPath;

    vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);
    EXPECT_FALSE(result.status.ok());
    EXPECT_EQ(result.status.message(), message);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"w.txt"});

    const std::string target = put("w.vyx", kOldCardFile, 0640);
    result = vyx::convertFile(source, SideOrder::Normal);
    EXPECT_EQ(result.status.message(), message);
    EXPECT_EQ(readFile(target), kOldCardFile);
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
    EXPECT_EQ(readFile(source), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, FailingWordList,
    ::testing::Values(FailingListCase{"EmptyFile", "", "The word list \"", "\" is empty"},
                      FailingListCase{"MarkOnly", kMark8, "The word list \"", "\" is empty"},
                      FailingListCase{"InvalidUtf8", kMark8 + "N\r\nA\t\xC0\xAF", "\"",
                                      "\" is not valid UTF-8 (byte 8)"},
                      FailingListCase{"NoTab", "N\nA\tB\nxy\n", "Line 3 of \"",
                                      "\" has no TAB between the word and its translation"}));

class ReadOnlyCardFile : public CardFile, public ::testing::WithParamInterface<mode_t> {};

TEST_P(ReadOnlyCardFile, IsNotReplaced) {
    const std::string source = put("w.txt", kWordList);
    const std::string target = put("w.vyx", kOldCardFile, GetParam());

    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);
    EXPECT_FALSE(result.status.ok());
    EXPECT_EQ(result.status.message(), "Cannot create file \"" + target + "\". Permission denied");
    EXPECT_EQ(modeOf(target), GetParam());
    ::chmod(target.c_str(), 0600);  // so that a user other than root can read it back
    EXPECT_EQ(readFile(target), kOldCardFile);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, ReadOnlyCardFile, ::testing::Values(0444, 0400, 0555, 0));

TEST_F(CardFile, CardFilePathHeldByADirectory) {
    const std::string source = put("w.txt", kWordList);
    const std::string target = dir / "w.vyx";
    ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);

    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);
    EXPECT_EQ(result.status.message(), "Cannot create file \"" + target + "\". Is a directory");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
}

TEST_F(CardFile, DirectoryWithoutWritePermission) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write in any directory";
    }
    const std::string source = put("w.txt", kWordList);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(result.status.message(),
              "Cannot create file \"" + dir / "w.vyx" + "\". Permission denied");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"w.txt"});
}

TEST_F(CardFile, WordListWithoutReadPermission) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may read any file";
    }
    const std::string source = put("w.txt", kWordList, 0200);
    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);
    EXPECT_EQ(result.status.message(), "Cannot open file \"" + source + "\". Permission denied");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"w.txt"});
}

TEST_F(CardFile, WordListThatIsADirectory) {
    const std::string source = dir / "sub.txt";
    ASSERT_EQ(::mkdir(source.c_str(), 0755), 0);
    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);
    EXPECT_EQ(result.status.message(), "Cannot open file \"" + source + "\". Is a directory");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"sub.txt"});
}

struct PathCase {
    const char* label;
    std::string (*path)(const std::string& directory);
    const char* message;
};

void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.label;
}

class UnusablePath : public CardFile, public ::testing::WithParamInterface<PathCase> {};

TEST_P(UnusablePath, GivesTheMessageForIt) {
    const vyx::ConversionResult result =
        vyx::convertFile(GetParam().path(dir.path()), SideOrder::Normal);
    EXPECT_FALSE(result.status.ok());
    EXPECT_EQ(result.status.message(), GetParam().message);
    EXPECT_TRUE(dir.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UnusablePath,
    ::testing::Values(
        PathCase{"Empty", [](const std::string&) { return std::string(); },
                 "Invalid characters in path"},
        PathCase{"MissingDirectory", [](const std::string& d) { return d + "/missing/w.txt"; },
                 "The specified path was not found"},
        PathCase{"MissingFile", [](const std::string& d) { return d + "/missing.txt"; },
                 "The specified file was not found"},
        PathCase{"NameTooLong",
                 [](const std::string& d) { return d + "/" + std::string(300, 'a') + ".txt"; },
                 "The specified path is too long"}));

class ExistingCardFileMode : public CardFile, public ::testing::WithParamInterface<mode_t> {};

TEST_P(ExistingCardFileMode, IsKept) {
    const UmaskScope mask(077);
    const std::string source = put("w.txt", kWordList);
    const std::string target = put("w.vyx", kOldCardFile, GetParam());
    ASSERT_TRUE(vyx::convertFile(source, SideOrder::Normal).status.ok());
    EXPECT_EQ(readFile(target), kDocument);
    EXPECT_EQ(modeOf(target), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, ExistingCardFileMode,
                         ::testing::Values(0600, 0640, 0606, 0666, 0620));

class NewCardFileMode : public CardFile, public ::testing::WithParamInterface<mode_t> {};

TEST_P(NewCardFileMode, FollowsTheUmask) {
    const UmaskScope mask(GetParam());
    const std::string source = put("w.txt", kWordList);
    ASSERT_TRUE(vyx::convertFile(source, SideOrder::Normal).status.ok());
    EXPECT_EQ(modeOf(dir / "w.vyx"), 0666 & ~GetParam());
}

INSTANTIATE_TEST_SUITE_P(Masks, NewCardFileMode, ::testing::Values(022, 027, 077, 0));

// The operation the fault hook fails, and which operations it was asked about.
Operation gFailing;
int gError;
std::vector<Operation> gAsked;

int failOne(Operation operation) {
    gAsked.push_back(operation);
    return operation == gFailing ? gError : 0;
}

struct FaultCase {
    const char* label;
    Operation operation;
    int error;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.label;
}

// Converts w.txt beside an old w.vyx (mode 0640) with one operation failing.
class FaultyConversion : public CardFile, public ::testing::WithParamInterface<FaultCase> {
protected:
    vyx::ConversionResult convertWithFault() {
        source = put("w.txt", kWordList);
        target = put("w.vyx", kOldCardFile, 0640);
        gFailing = GetParam().operation;
        gError = GetParam().error;
        gAsked.clear();
        vyx::platform::setFaultHook(failOne);
        const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);
        vyx::platform::setFaultHook(nullptr);
        return result;
    }

    std::string source;
    std::string target;
};

class WriteFault : public FaultyConversion {};

TEST_P(WriteFault, LeavesThePreviousCardFileAndNoTemporary) {
    const vyx::ConversionResult result = convertWithFault();

    ASSERT_NE(std::find(gAsked.begin(), gAsked.end(), gFailing), gAsked.end());
    EXPECT_FALSE(result.status.ok());
    EXPECT_EQ(result.status.message(),
              "Cannot create file \"" + target + "\". " + std::strerror(GetParam().error));
    EXPECT_EQ(readFile(target), kOldCardFile);
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
}

INSTANTIATE_TEST_SUITE_P(
    Operations, WriteFault,
    ::testing::Values(FaultCase{"CreateTemporary", Operation::CreateTemporary, EACCES},
                      FaultCase{"WriteTemporary", Operation::WriteTemporary, ENOSPC},
                      FaultCase{"SetMode", Operation::SetMode, EPERM},
                      FaultCase{"SyncTemporary", Operation::SyncTemporary, EIO},
                      FaultCase{"Rename", Operation::Rename, EXDEV}));

class ReadFault : public FaultyConversion {};

TEST_P(ReadFault, WritesNothing) {
    const vyx::ConversionResult result = convertWithFault();

    EXPECT_FALSE(result.status.ok());
    EXPECT_NE(result.status.message().find(source), std::string::npos) << result.status.message();
    EXPECT_NE(result.status.message().find(std::strerror(GetParam().error)), std::string::npos)
        << result.status.message();
    EXPECT_EQ(readFile(target), kOldCardFile);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
}

INSTANTIATE_TEST_SUITE_P(Operations, ReadFault,
                         ::testing::Values(FaultCase{"OpenInput", Operation::OpenInput, EBUSY},
                                           FaultCase{"ReadInput", Operation::ReadInput, EIO}));

TEST_F(CardFile, OpenFailureNamesTheFileAndTheSystemText) {
    const std::string source = put("w.txt", kWordList);
    gFailing = Operation::OpenInput;
    gError = EACCES;
    vyx::platform::setFaultHook(failOne);
    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);
    vyx::platform::setFaultHook(nullptr);
    EXPECT_EQ(result.status.message(), "Cannot open file \"" + source + "\". Permission denied");
}

TEST_F(CardFile, CancelledRunKeepsThePreviousCardFile) {
    const std::string source = put("w.txt", "N\r\nA\tB\r\nC\tD\r\nE\tF\r\n");
    const std::string target = put("w.vyx", kOldCardFile, 0640);
    ProgressLog progress(2);

    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal, &progress);
    EXPECT_TRUE(result.status.cancelled());
    EXPECT_FALSE(result.status.ok());
    EXPECT_EQ(readFile(target), kOldCardFile);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
    EXPECT_EQ(std::count(progress.events.begin(), progress.events.end(), "pos 0"), 0);
}

}  // namespace
}  // namespace vyxtest
