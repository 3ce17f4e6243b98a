// SPDX-License-Identifier: MIT
// Converting files on disk: where the card file goes, replacing it whole or not at all, its
// permissions, and the messages for paths and files that cannot be used.

#include <gtest/gtest.h>

#include "fault_hook.h"
#include "os/fault_injection.h"
#include "os/system.h"
#include "word_lists.h"

namespace vyxtest {
namespace {

using vyx::SideOrder;
using vyx::platform::systemErrorText;

// Runs vyx::convertFile on real files in a scratch directory and checks what it leaves there. A
// typical test puts a word list in the directory, converts it, then compares the status or
// message, the bytes of the card file and the full directory listing, which would also show a
// stray temporary file. Tests of failing runs often plant kOldCardFile at the target path first,
// so that unchanged bytes prove the old file survived. The parameterised suites derive from
// CardFile and share its directory and its put(). Injected faults last only for the block that
// holds the ScriptedFault, and the hook is cleared again after each test.
const std::string kWordList = kMark8 + "Слова\r\nслово\tперевод\r\n";
// What kWordList must become in the normal order, byte for byte: the first line turns into the
// list's name and the TAB line into one card. The document starts with the UTF-8 mark, breaks its
// lines with LF although the list uses CRLF, and has no line break after the closing tag.
const std::string kDocument =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><cardlist name=\"Слова\">\n"
    "\t<card sides=\"2\">\n"
    "\t\t<side type=\"txt\">слово</side>\n"
    "\t\t<side type=\"txt\">перевод</side>\n"
    "\t\t</card>\n"
    "\t</cardlist>";
// The same card with its sides exchanged. It is exactly as long as kDocument, so only comparing
// the bytes tells the two apart.
const std::string kReverseDocument =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><cardlist name=\"Слова\">\n"
    "\t<card sides=\"2\">\n"
    "\t\t<side type=\"txt\">перевод</side>\n"
    "\t\t<side type=\"txt\">слово</side>\n"
    "\t\t</card>\n"
    "\t</cardlist>";
// Not a card document, so it cannot be confused with anything a conversion writes.
const std::string kOldCardFile = "the previous card file";

class CardFile : public ::testing::Test {
protected:
    // The hook is set through a free function and not held by the fixture, so one left in place
    // would also fail the file operations of later tests.
    void TearDown() override { vyx::platform::setFaultHook(nullptr); }

    // Returns the full path, which the tests pass to convertFile and then look for in its
    // messages.
    std::string put(const std::string& name, const std::string& bytes) {
        const std::string path = dir / name;
        writeFile(path, bytes);
        return path;
    }

    ScratchDirectory dir;
};

// Works on the text of the path alone; none of these files exist. Only the end changes, so the
// directory "/d.txt" keeps its ending and "a.b.txt" becomes "a.b.vyx". The four characters need
// not be ".txt": ".csv" and ".TSV" are replaced as well.
TEST(CardFilePath, ReplacesTheLastFourCharactersWithVyx) {
    EXPECT_EQ(vyx::cardFilePath("/d/words.txt"), "/d/words.vyx");
    EXPECT_EQ(vyx::cardFilePath("Words.TXT"), "Words.vyx");
    EXPECT_EQ(vyx::cardFilePath("/d.txt/Слова.tXt"), "/d.txt/Слова.vyx");
    EXPECT_EQ(vyx::cardFilePath("a.b.txt"), "a.b.vyx");
    EXPECT_EQ(vyx::cardFilePath("/d/words.csv"), "/d/words.vyx");
    EXPECT_EQ(vyx::cardFilePath("Слова.TSV"), "Слова.vyx");
}

struct NameCase {
    const char* wordList;
    const char* cardFile;
};

// GoogleTest finds this overload through the namespace of the type and prints the name in place of
// the struct's raw bytes when a case fails.
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.wordList;
}

class CardFileName : public CardFile, public ::testing::WithParamInterface<NameCase> {};

TEST_P(CardFileName, LandsBesideTheWordList) {
    const std::string source = put(GetParam().wordList, kWordList);
    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_EQ(result.report.cardCount, 1u);

    // The listing is compared as an ordered vector, so the two expected names have to be sorted
    // first.
    std::vector<std::string> expected = {GetParam().wordList, GetParam().cardFile};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.entries(), expected);
    EXPECT_EQ(readFile(dir / GetParam().cardFile), kDocument);
    // The conversion must leave its source as it was.
    EXPECT_EQ(readFile(source), kWordList);
}

// ".txt" is the shortest case: nothing stands before the four characters, so the card file is just
// ".vyx".
INSTANTIATE_TEST_SUITE_P(Names, CardFileName,
                         ::testing::Values(NameCase{"words.txt", "words.vyx"},
                                           NameCase{"Words.TXT", "Words.vyx"},
                                           NameCase{"Слова.Txt", "Слова.vyx"},
                                           NameCase{".txt", ".vyx"},
                                           NameCase{"a b.c.txt", "a b.c.vyx"}));

#ifndef _WIN32
// A list without a name line takes its file's name; a name that is not UTF-8 (windows-1251
// bytes, from an old archive) is read in the ANSI code page, never copied raw into the card
// file, which would then be no XML at all.
TEST_F(CardFile, AFileNameThatIsNotUtf8NamesTheListAsText) {
    vyx::ConversionOptions options;
    // The name mixes encodings: D3 F0 EE EA is "Урок" in windows-1251, while D0 B0 is the UTF-8
    // form of "а". The expected name "Урок 1 а" therefore needs the valid UTF-8 pair kept as one
    // letter and only the other bytes read in the code page. The first line has a TAB and is a
    // card, which leaves the list without a name line.
    const std::string source = put("\xD3\xF0\xEE\xEA 1 \xD0\xB0.tsv", "cat\tкошка\r\ndog\tсобака\r\n");
    const vyx::ConversionResult result = vyx::convertFile(source, options);
    ASSERT_TRUE(result.status.ok()) << result.status.message();
    const std::string document = readFile(vyx::cardFilePath(source));
    // The mark (3 bytes) and the XML declaration (38) fill bytes 0 to 40, so the declaration's own
    // ">" is at 40. Searching from 45, inside "<cardlist", finds the ">" that closes the opening
    // tag, and the comparison covers everything up to and including it.
    EXPECT_EQ(document.substr(0, document.find('>', 45) + 1),
              kMark8 + "<?xml version=\"1.0\" encoding=\"utf-8\"?><cardlist name=\"Урок 1 а\">");
}
#endif

TEST_F(CardFile, ReplacesAnExistingCardFileCompletely) {
    const std::string source = put("w.txt", kWordList);
    // Far longer than the new document, so writing over the file without cutting it off would
    // leave a tail of Z.
    const std::string target = put("w.vyx", std::string(100000, 'Z'));

    ASSERT_TRUE(vyx::convertFile(source, SideOrder::Normal).status.ok());
    EXPECT_EQ(readFile(target), kDocument);
    // The second run replaces a card file that the first one wrote, not a foreign one.
    ASSERT_TRUE(vyx::convertFile(source, SideOrder::Reverse).status.ok());
    EXPECT_EQ(readFile(target), kReverseDocument);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
}

TEST_F(CardFile, RelativePathWritesInTheWorkingDirectory) {
    put("w.txt", kWordList);
    const std::string previous = currentDirectory();
    ASSERT_TRUE(changeDirectory(dir.path()));
    // The working directory belongs to the whole process. Both conversions run before anything is
    // asserted about them, so a failed assertion cannot return while the directory is still
    // changed.
    const vyx::ConversionResult result = vyx::convertFile("w.txt", SideOrder::Normal);
    const vyx::ConversionResult missing = vyx::convertFile("gone.txt", SideOrder::Normal);
    ASSERT_TRUE(changeDirectory(previous));

    ASSERT_TRUE(result.status.ok()) << result.status.message();
    EXPECT_EQ(readFile(dir / "w.vyx"), kDocument);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
    EXPECT_EQ(missing.status.message(), "The specified file was not found");
}

// The expected message comes in two halves because the path between them is known only once the
// scratch directory exists.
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

    // Without an earlier card file, a failed run must not create one.
    vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);
    EXPECT_FALSE(result.status.ok());
    EXPECT_EQ(result.status.message(), message);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"w.txt"});

    // The same failure again with a card file in place, which must keep its bytes.
    const std::string target = put("w.vyx", kOldCardFile);
    result = vyx::convertFile(source, SideOrder::Normal);
    EXPECT_EQ(result.status.message(), message);
    EXPECT_EQ(readFile(target), kOldCardFile);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
    EXPECT_EQ(readFile(source), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, FailingWordList,
    ::testing::Values(FailingListCase{"EmptyFile", "", "The word list \"", "\" is empty"},
                      FailingListCase{"MarkOnly", kMark8, "The word list \"", "\" is empty"},
                      FailingListCase{"InvalidUtf8", kMark8 + "N\r\nA\t\xC0\xAF", "\"",
                                      "\" is not valid UTF-8 (line 2, byte 3)"},
                      FailingListCase{"NoTab", "N\nA\tB\nxy\n", "Line 3 of \"",
                                      "\" has no TAB between the word and its translation"}));

#ifdef _WIN32

// On Windows the read-only attribute, not a mode, keeps a file from being written.
TEST_F(CardFile, ReadOnlyCardFileIsNotReplaced) {
    const std::string source = put("w.txt", kWordList);
    const std::string target = put("w.vyx", kOldCardFile);
    ASSERT_TRUE(setReadOnly(target, true));

    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);
    EXPECT_EQ(result.status.message(),
              "Cannot create file \"" + target + "\". " + systemErrorText(errors::kAccessDenied));
    // The attribute must still be set: the conversion may not clear it to get its way.
    EXPECT_TRUE(isReadOnly(target));
    EXPECT_EQ(readFile(target), kOldCardFile);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
}

#else

class ReadOnlyCardFile : public CardFile, public ::testing::WithParamInterface<mode_t> {};

// On POSIX, renaming over a file needs write permission for the directory, not for the file
// replaced, so a rename alone would not respect these modes. The test is not skipped for root
// either, so the refusal is expected even where the system would allow the write.
TEST_P(ReadOnlyCardFile, IsNotReplaced) {
    const std::string source = put("w.txt", kWordList);
    const std::string target = put("w.vyx", kOldCardFile);
    ASSERT_TRUE(setMode(target, GetParam()));

    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);
    EXPECT_FALSE(result.status.ok());
    EXPECT_EQ(result.status.message(), "Cannot create file \"" + target + "\". Permission denied");
    EXPECT_EQ(modeOf(target), GetParam());
    setMode(target, 0600);  // so that a user other than root can read it back
    EXPECT_EQ(readFile(target), kOldCardFile);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
}

// No mode here has a write bit; 0 takes away reading too.
INSTANTIATE_TEST_SUITE_P(Modes, ReadOnlyCardFile, ::testing::Values(0444, 0400, 0555, 0));

TEST_F(CardFile, DirectoryWithoutWritePermission) {
    if (isAdministrator()) {
        GTEST_SKIP() << "root may write in any directory";
    }
    const std::string source = put("w.txt", kWordList);
    // 0555 still lets the list be found and read, but no new file can be created beside it.
    ASSERT_TRUE(setMode(dir.path(), 0555));
    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);
    // Given back before the checks, since without write permission the files in the directory
    // could not be removed.
    setMode(dir.path(), 0700);
    // "/" binds tighter than "+", so the path is put together before the message is joined around
    // it.
    EXPECT_EQ(result.status.message(),
              "Cannot create file \"" + dir / "w.vyx" + "\". Permission denied");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"w.txt"});
}

TEST_F(CardFile, WordListWithoutReadPermission) {
    if (isAdministrator()) {
        GTEST_SKIP() << "root may read any file";
    }
    const std::string source = put("w.txt", kWordList);
    // 0200 leaves only writing, so opening the list for reading fails.
    ASSERT_TRUE(setMode(source, 0200));
    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);
    EXPECT_EQ(result.status.message(), "Cannot open file \"" + source + "\". Permission denied");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"w.txt"});
}

#endif

// What the system says about a directory where a file was expected.
#ifdef _WIN32
const std::string kDirectoryText = systemErrorText(errors::kAccessDenied);
#else
const std::string kDirectoryText = "Is a directory";
#endif

TEST_F(CardFile, CardFilePathHeldByADirectory) {
    const std::string source = put("w.txt", kWordList);
    const std::string target = dir / "w.vyx";
    ASSERT_TRUE(std::filesystem::create_directory(pathOf(target)));

    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);
    EXPECT_EQ(result.status.message(), "Cannot create file \"" + target + "\". " + kDirectoryText);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
}

// POSIX systems commonly let a directory be opened for reading and fail only when it is read, yet
// the message must still say that the file cannot be opened.
TEST_F(CardFile, WordListThatIsADirectory) {
    const std::string source = dir / "sub.txt";
    ASSERT_TRUE(std::filesystem::create_directory(pathOf(source)));
    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal);
    EXPECT_EQ(result.status.message(), "Cannot open file \"" + source + "\". " + kDirectoryText);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"sub.txt"});
}

struct PathCase {
    const char* label;
    // A function, because the scratch directory's path differs for each test; the lambdas below
    // capture nothing and so convert to this pointer type.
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
    // Also shows that a missing parent directory is not created.
    EXPECT_TRUE(dir.entries().empty());
}

// "MissingDirectory" and "MissingFile" differ only in whether the parent exists, and each has its
// own message. "NameTooLong" asks for a name of 304 characters, above the usual limit of 255 for
// one name.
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

struct ReadFaultCase {
    const char* label;
    Operation operation;
    int error;
};

void PrintTo(const ReadFaultCase& c, std::ostream* out) {
    *out << c.label;
}

// Failing to read the word list; failures while writing the card file are the reliability
// suite's.
class ReadFault : public CardFile, public ::testing::WithParamInterface<ReadFaultCase> {};

TEST_P(ReadFault, WritesNothing) {
    const std::string source = put("w.txt", kWordList);
    const std::string target = put("w.vyx", kOldCardFile);
    // Declared outside the block so that the result outlives the fault.
    vyx::ConversionResult result;
    {
        const ScriptedFault fault(GetParam().operation, GetParam().error, 1, 0);
        result = vyx::convertFile(source, SideOrder::Normal);
        // Proves that the scripted operation was reached, so the failure checked below is the
        // injected one. It has to stand inside the block, where the fault still exists.
        ASSERT_NE(fault.failedAt(), ScriptedFault::npos);
    }

    EXPECT_FALSE(result.status.ok());
    // Only the path and the system's text are looked for, which holds for opening and reading
    // alike; the next test checks the whole message for opening.
    EXPECT_NE(result.status.message().find(source), std::string::npos) << result.status.message();
    EXPECT_NE(result.status.message().find(systemErrorText(GetParam().error)), std::string::npos)
        << result.status.message();
    EXPECT_EQ(readFile(target), kOldCardFile);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
}

INSTANTIATE_TEST_SUITE_P(
    Operations, ReadFault,
    ::testing::Values(ReadFaultCase{"OpenInput", Operation::OpenInput, errors::kBusy},
                      ReadFaultCase{"ReadInput", Operation::ReadInput, errors::kInputOutput}));

TEST_F(CardFile, OpenFailureNamesTheFileAndTheSystemText) {
    const std::string source = put("w.txt", kWordList);
    vyx::ConversionResult result;
    {
        const ScriptedFault fault(Operation::OpenInput, errors::kAccessDenied);
        result = vyx::convertFile(source, SideOrder::Normal);
    }
    EXPECT_EQ(result.status.message(),
              "Cannot open file \"" + source + "\". " + systemErrorText(errors::kAccessDenied));
}

TEST_F(CardFile, CancelledRunKeepsThePreviousCardFile) {
    const std::string source = put("w.txt", "N\r\nA\tB\r\nC\tD\r\nE\tF\r\n");
    const std::string target = put("w.vyx", kOldCardFile);
    ProgressLog progress(2);

    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal, &progress);
    // A cancelled run is neither a success nor an ordinary failure: cancelled() is true and ok()
    // is false.
    EXPECT_TRUE(result.status.cancelled());
    EXPECT_FALSE(result.status.ok());
    EXPECT_EQ(readFile(target), kOldCardFile);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
    // The log keeps positions as text, and a cancelled run must not report a return to position 0.
    EXPECT_EQ(std::count(progress.events.begin(), progress.events.end(), "pos 0"), 0);
}

// --- What is found late --------------------------------------------------------------------

// What a run finds only near the end of a large list (text that is not UTF-8 after all,
// invalid UTF-8 under a mark, a line without a TAB) gives the same from a file as from memory:
// the same card file or message, the same report and progress, the previous card file
// otherwise.
struct AlongsideCase {
    const char* label;
    std::string words;
};

void PrintTo(const AlongsideCase& c, std::ostream* out) {
    *out << c.label;
}

class FoundLate : public CardFile, public ::testing::WithParamInterface<AlongsideCase> {};

// The expected values come from convertBytes on the same bytes, so this shows that the two ways
// agree, not that either result is right by itself.
TEST_P(FoundLate, GivesWhatReadingInTurnGives) {
    const std::string source = put("w.txt", GetParam().words);
    const std::string target = put("w.vyx", kOldCardFile);
    std::string expected;
    ProgressLog expectedProgress;
    vyx::ConversionResult inMemory =
        vyx::convertBytes(GetParam().words, SideOrder::Normal, expected, &expectedProgress);
    // A conversion from memory knows no path; giving it the source's path lets its message be
    // compared with the one from the file.
    inMemory.status.orPath(source);
    ProgressLog progress;

    const vyx::ConversionResult result = vyx::convertFile(source, SideOrder::Normal, &progress);

    EXPECT_EQ(result.status.message(), inMemory.status.message());
    EXPECT_EQ(readFile(target), inMemory.status.ok() ? expected : kOldCardFile);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
    // Compares the whole sequence, so an additional, absent or reordered progress event fails the
    // test.
    EXPECT_EQ(progress.events, expectedProgress.events);
    EXPECT_EQ(result.report.byteCount, inMemory.report.byteCount);
    EXPECT_EQ(result.report.cardCount, inMemory.report.cardCount);
    EXPECT_EQ(result.report.readAsAnsiCodePage, inMemory.report.readAsAnsiCodePage);
    EXPECT_EQ(result.report.invalidUtf8Line, inMemory.report.invalidUtf8Line);
    EXPECT_EQ(result.report.invalidUtf8Byte, inMemory.report.invalidUtf8Byte);
}

// Cuts off as many bytes as the mark has without looking at them, so the text must begin with the
// mark. substr throws when the text is shorter than that.
std::string withoutMark(const std::string& words) {
    return words.substr(kMark8.size());
}

// C0 never occurs in valid UTF-8, so the line added at the end spoils the list only there. Without
// the mark it changes how the list is read; under the mark it is an error. The labels become test
// names through the last argument, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Late, FoundLate,
    ::testing::Values(
        AlongsideCase{"Utf8WithMark", wordList(30000)},
        AlongsideCase{"Utf8WithoutMark", withoutMark(wordList(30000))},
        // About 1.5 MB of UTF-8, then a byte that is not: read in the code page instead.
        AlongsideCase{"InvalidAtTheEndWithoutMark",
                      withoutMark(wordList(30000)) + "\xC0\xE0\tx\r\n"},
        AlongsideCase{"InvalidAtTheEndUnderTheMark", wordList(30000) + "\xC0\xE0\tx\r\n"},
        AlongsideCase{"MissingTabAtTheEnd", wordList(30000) + "no tab\r\n"},
        AlongsideCase{"NameOnly", kMark8 + "Name\r\n"}, AlongsideCase{"MarkOnly", kMark8}),
    [](const ::testing::TestParamInfo<AlongsideCase>& info) { return info.param.label; });

}  // namespace
}  // namespace vyxtest
