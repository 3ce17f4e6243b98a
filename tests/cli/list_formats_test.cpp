// SPDX-License-Identifier: MIT
// vyxconv and the lists of other programs: --format, --name and --verbose, the notes and
// warnings that tell how a list was read, and the plain format's reading kept as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "card_file_reader.h"
#include "os/system.h"
#include "vyx/conversion.h"
#include "vyxconv_run.h"
#include "walk/read_word_list.h"
#include "word_lists.h"

namespace vyxtest {
namespace {

std::string corpusList(const std::string& file) {
    return readFile(std::string(VYX_CORPUS) + "/" + file);
}

bool russianCodePage() {
    return vyx::platform::ansiCodePageName() == "windows-1251";
}

// What each kind of list makes vyxconv say; a list in the plain format, nothing.
TEST_F(VyxconvTest, NotesAndWarningsSayHowAListWasRead) {
    const struct {
        std::vector<std::string> arguments;
        const char* corpusFile;  // copied in under its own name, and given on standard input
        int exitCode;
        std::string err;
        bool windows1251 = false;  // the expectation holds under a windows-1251 ANSI code page only
    } rows[] = {
        {{"koi8-r.txt"}, "koi8-r.txt", 0, "vyxconv: note: \"koi8-r.txt\" read as koi8-r\n"},
        {{"mac-cyrillic.txt"},
         "mac-cyrillic.txt",
         0,
         "vyxconv: note: \"mac-cyrillic.txt\" read as mac-cyrillic\n"},
        {{"utf-16be-no-mark.txt"},
         "utf-16be-no-mark.txt",
         0,
         "vyxconv: note: \"utf-16be-no-mark.txt\" read as utf-16be\n"},
        {{"windows-1251.txt"}, "windows-1251.txt", 0, "", true},
        {{"mixed-one-line.txt"},
         "mixed-one-line.txt",
         0,
         "vyxconv: warning: \"mixed-one-line.txt\": line 6 is not UTF-8 and was read as "
         "windows-1251\n",
         true},
        {{"spreadsheet-unicode-text.txt"},
         "spreadsheet-unicode-text.txt",
         0,
         "vyxconv: note: \"spreadsheet-unicode-text.txt\" read as a spreadsheet's text\n"},
        {{"anki-notes.txt"},
         "anki-notes.txt",
         0,
         "vyxconv: note: \"anki-notes.txt\" read as Anki's notes\n"
         "vyxconv: note: \"anki-notes.txt\" has no name line; its cards are named "
         "\"anki-notes\"\n"},
        {{"comma-export.csv"},
         "comma-export.csv",
         0,
         "vyxconv: note: \"comma-export.csv\" read as a comma-separated list\n"
         "vyxconv: note: line 1 of \"comma-export.csv\" has text on both sides of a \",\" and was "
         "read as a "
         "card, not the name (--first-line=name reads it as the name)\n"
         "vyxconv: note: \"comma-export.csv\" has no name line; its cards are named "
         "\"comma-export\"\n"},
        {{"semicolon-spaced.txt"},
         "semicolon-spaced.txt",
         0,
         "vyxconv: note: \"semicolon-spaced.txt\" read as a semicolon-separated list\n"},
        {{"flashcards-export.tsv"},
         "flashcards-export.tsv",
         0,
         "vyxconv: note: line 1 of \"flashcards-export.tsv\" has text on both sides of a TAB and "
         "was read as a "
         "card, not the name (--first-line=name reads it as the name)\n"
         "vyxconv: note: \"flashcards-export.tsv\" has no name line; its cards are named "
         "\"flashcards-export\"\n"},
        {{"-"},
         "flashcards-export.tsv",
         0,
         "vyxconv: note: line 1 of \"(standard input)\" has text on both sides of a TAB and was "
         "read as a "
         "card, not the name (--first-line=name reads it as the name)\n"
         "vyxconv: note: \"(standard input)\" has no name line; its cards have no name (use "
         "--name to give one)\n"},
        {{"--name=Animals", "flashcards-export.tsv"},
         "flashcards-export.tsv",
         0,
         "vyxconv: note: line 1 of \"flashcards-export.tsv\" has text on both sides of a TAB and "
         "was read as a "
         "card, not the name (--first-line=name reads it as the name)\n"},
        {{"--name=Animals", "-"},
         "flashcards-export.tsv",
         0,
         "vyxconv: note: line 1 of \"(standard input)\" has text on both sides of a TAB and was "
         "read as a "
         "card, not the name (--first-line=name reads it as the name)\n"},
        {{"blank-lines.txt"}, "blank-lines.txt", 0, ""},
        {{"quote-inside.txt"}, "quote-inside.txt", 0, ""},
        // The plain format reads as it always has: windows-1251, the first line the name.
        {{"--format=plain", "koi8-r.txt"}, "koi8-r.txt", 0, "", true},
        {{"--format=plain", "flashcards-export.tsv"}, "flashcards-export.tsv", 0, ""},
        {{"--format=plain", "comma-export.csv"},
         "comma-export.csv",
         1,
         "vyxconv: Line 2 of \"comma-export.csv\" has no TAB between the word and its "
         "translation.\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments.front() + " " + row.arguments.back());
        if (row.windows1251 && !russianCodePage()) {
            continue;
        }
        const std::string list = corpusList(row.corpusFile);
        write(row.corpusFile, list);
        const bool standardInput = row.arguments.back() == "-";
        Outcome outcome = run(row.arguments, standardInput ? list : std::string());
        EXPECT_EQ(outcome.exitCode, row.exitCode);
        EXPECT_EQ(outcome.err, row.err);
        if (standardInput) {
            const ReadCardFile read = readCardFile(outcome.out);
            EXPECT_TRUE(read.ok) << read.error;
            EXPECT_EQ(read.name, row.arguments.size() > 1 ? "Animals" : "");
            EXPECT_EQ(read.cards.size(), 4u);
        }
    }
}

#ifndef _WIN32
// A notice names its file with control characters escaped, as every message does.
TEST_F(VyxconvTest, NoticesEscapeTheFileName) {
    write("k\033[2J.txt", corpusList("koi8-r.txt"));
    Outcome outcome = run(std::vector<std::string>{"k\033[2J.txt"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err, "vyxconv: note: \"k\\033[2J.txt\" read as koi8-r\n");
}
#endif

TEST_F(VyxconvTest, VerboseTellsWhereEachListWentAndHowItWasRead) {
    write("words.txt", "Имя\r\nслово\tword\r\n");
    write("koi8-r.txt", corpusList("koi8-r.txt"));
    write("export.TSV", corpusList("flashcards-export.tsv"));
    write("semicolon.csv", corpusList("semicolon-spaced.txt"));

    Outcome outcome = run("-v words.txt koi8-r.txt export.TSV --verbose semicolon.csv");
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err,
              "vyxconv: \"words.txt\" -> \"words.vyx\": 1 card, read as utf-8, a plain list\n"
              "vyxconv: \"koi8-r.txt\" -> \"koi8-r.vyx\": 8 cards, read as koi8-r, a plain list\n"
              "vyxconv: note: \"koi8-r.txt\" read as koi8-r\n"
              "vyxconv: \"export.TSV\" -> \"export.vyx\": 4 cards, read as utf-8, a plain list\n"
              "vyxconv: note: line 1 of \"export.TSV\" has text on both sides of a TAB and was "
              "read as a card, not the name (--first-line=name reads it as the name)\n"
              "vyxconv: note: \"export.TSV\" has no name line; its cards are named \"export\"\n"
              "vyxconv: \"semicolon.csv\" -> \"semicolon.vyx\": 3 cards, read as utf-8, a "
              "semicolon-separated list\n"
              "vyxconv: note: \"semicolon.csv\" read as a semicolon-separated list\n");
    EXPECT_EQ(readCardFile(read("export.vyx")).name, "export");

    Outcome input = run("-rv -", corpusList("spreadsheet-unicode-text.txt"));
    EXPECT_EQ(input.exitCode, 0);
    EXPECT_EQ(input.err,
              "vyxconv: \"(standard input)\" -> standard output: 4 cards, read as utf-16le, a "
              "spreadsheet's text\n"
              "vyxconv: note: \"(standard input)\" read as a spreadsheet's text\n");
    EXPECT_EQ(readCardFile(input.out).cards.front(), (Cards::value_type{"собака \"пёс\"", "dog"}));

    // Without it, a plain list converts without a word.
    EXPECT_EQ(run("words.txt").err, "");
}

// --name and --format as GNU tools take options; a given name is the card list's whatever the
// list says, in either format.
TEST_F(VyxconvTest, NameAndFormatAreTakenAsGnuToolsTakeThem) {
    const struct {
        std::vector<std::string> arguments;
        const char* name;
        std::size_t cards;
    } rows[] = {
        {{"w.txt"}, "N, vol 1", 2},
        {{"--name=Given", "w.txt"}, "Given", 2},
        {{"--name", "Given", "w.txt"}, "Given", 2},
        {{"w.txt", "--na=Given"}, "Given", 2},
        {{"--name=two words & <more>", "w.txt"}, "two words & <more>", 2},
        {{"--name=", "w.txt"}, "", 2},
        {{"--name=Имя", "--format=plain", "w.txt"}, "Имя", 2},
        // The plain format takes the first line for the name, whatever it holds.
        {{"--format=plain", "w.txt"}, "N, vol 1", 2},
        {{"--format", "plain", "w.txt"}, "N, vol 1", 2},
        {{"--form=p", "w.txt"}, "N, vol 1", 2},
        {{"--format=auto", "w.txt"}, "N, vol 1", 2},
        {{"--format=a", "w.txt"}, "N, vol 1", 2},
    };
    for (const auto& row : rows) {
        std::string trace;
        for (const std::string& argument : row.arguments) {
            trace += argument + " ";
        }
        SCOPED_TRACE(trace);
        write("w.txt", "N, vol 1\r\nA\tB\r\nC\tD\r\n");
        Outcome outcome = run(row.arguments);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, "");
        const ReadCardFile read = readCardFile(this->read("w.vyx"));
        EXPECT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.name, row.name);
        EXPECT_EQ(read.cards.size(), row.cards);
    }
#ifndef _WIN32
    Outcome invalid = run(std::vector<std::string>{"--name=\xFF", "w.txt"});
    EXPECT_EQ(invalid.exitCode, 2);
    EXPECT_EQ(invalid.err,
              "vyxconv: the name given with --name is not valid UTF-8\n"
              "Try 'vyxconv --help' for more information.\n");
#endif
}

// The word lists of examples/ and of the fuzzing corpus, each under its own name, and the
// card file each gives in memory in the plain format (empty where it fails).
struct KnownList {
    std::string file;
    std::string bytes;
    std::string plain;
    bool example;
};

std::vector<KnownList> knownLists() {
    std::vector<KnownList> lists;
    const auto add = [&](const std::string& directory, bool example) {
        for (const std::string& name : ScratchDirectory::entriesOf(directory)) {
            if (example && (name.size() < 4 || name.substr(name.size() - 4) != ".txt")) {
                continue;
            }
            KnownList list;
            list.file = example ? name : name + ".txt";
            list.bytes = readFile(directory + "/" + name);
            list.example = example;
            if (!vyx::convertBytes(list.bytes, vyx::plainReading(), list.plain).status.ok()) {
                list.plain.clear();
            }
            lists.push_back(std::move(list));
        }
    };
    add(VYX_EXAMPLES, true);
    add(VYX_FUZZ_CORPUS, false);
    return lists;
}

// --format=plain reads every list as the plain format always has, byte for byte; so does the
// default for the examples, all in the plain format, and silently. Of the fuzzing corpus's
// lists, only those that are not in the plain format are read otherwise by default.
TEST_F(VyxconvTest, ThePlainFormatIsReadAsItAlwaysWas) {
    const std::vector<KnownList> lists = knownLists();
    ASSERT_GT(lists.size(), 40u);
    std::vector<std::string> files;
    for (const KnownList& list : lists) {
        write(list.file, list.bytes);
        files.push_back(list.file);
    }
    // Read otherwise by default, each for a reason: blank lines between cards passed over
    // (cr-cr-and-lf-cr, mixed-line-ends), a first line that is a card (tab-in-name), UTF-8
    // lines kept UTF-8 beside one that is not (nomark-one-bad-byte-decides-all,
    // nomark-utf8-breaks-after-cards), UTF-32 read as UTF-32 (utf32le-mark-crlf,
    // utf32be-nomark-crlf), a picture refused (png-image), a spreadsheet's empty row passed
    // over (further-tabs); lists that other programs wrote (csv-quoted-line-break,
    // gnumeric-blank-quotes, anki-older-html-tags, quizlet-one-line, semicolon-empty-cells,
    // anki-header-empty-back, stray-quote).
    const std::vector<std::string> readOtherwise = {"cr-cr-and-lf-cr.txt",
                                                    "csv-quoted-line-break.txt",
                                                    "gnumeric-blank-quotes.txt",
                                                    "anki-older-html-tags.txt",
                                                    "quizlet-one-line.txt",
                                                    "semicolon-empty-cells.txt",
                                                    "anki-header-empty-back.txt",
                                                    "stray-quote.txt",
                                                    "mixed-line-ends.txt",
                                                    "nomark-one-bad-byte-decides-all.txt",
                                                    "nomark-utf8-breaks-after-cards.txt",
                                                    "tab-in-name.txt",
                                                    "utf32le-mark-crlf.txt",
                                                    "utf32be-nomark-crlf.txt",
                                                    "further-tabs.txt",
                                                    "png-image.txt"};

    std::vector<std::string> plainArguments = {"--format=plain"};
    plainArguments.insert(plainArguments.end(), files.begin(), files.end());
    for (const auto& [format, arguments] :
         {std::pair<std::string, std::vector<std::string>>{"plain", plainArguments},
          {"auto", files}}) {
        SCOPED_TRACE(format);
        for (const KnownList& list : lists) {
            std::filesystem::remove(pathOf(dir_ / vyx::cardFilePath(list.file)));
        }
        Outcome outcome = run(arguments);
        for (const KnownList& list : lists) {
            SCOPED_TRACE(list.file);
            const std::string cardFile = vyx::cardFilePath(list.file);
            const std::string written = exists(cardFile) ? read(cardFile) : std::string();
            const bool otherwise =
                std::count(readOtherwise.begin(), readOtherwise.end(), list.file) != 0;
            if (format == "auto" && (otherwise || readInAnotherCodePage(list.bytes))) {
                continue;
            }
            EXPECT_TRUE(written == list.plain) << "differs from the plain reading";
            if (list.example) {
                EXPECT_EQ(outcome.err.find(list.file), std::string::npos) << outcome.err;
            }
        }
    }
}

}  // namespace
}  // namespace vyxtest
