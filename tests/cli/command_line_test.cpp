// SPDX-License-Identifier: MIT
// The options that make the reading's choices, as parseArguments() takes them: what each
// accepted argument sets in the conversion's choices, and the words of each refusal.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"

namespace {

// Splits at '|', so that a value may hold blanks (" - ").
std::vector<std::string> argumentsOf(const std::string& line) {
    // Parts are kept exactly as they stand between the bars, with no trimming or unquoting.
    // "--separator| - |w.txt" becomes three arguments, the second being a dash with a blank on
    // each side. A value can't hold '|' itself.
    std::vector<std::string> arguments;
    std::istringstream parts(line);
    // Giving getline() its own delimiter means a line break no longer ends a part, so
    // "--separator=a\nb" arrives as one argument. An empty part between two bars is kept as an
    // empty argument, but a bar at the very end adds none, and an empty line gives no arguments at
    // all.
    for (std::string part; std::getline(parts, part, '|');) {
        arguments.push_back(part);
    }
    return arguments;
}

// The choices as one line, each field named, for a table that reads at a glance.
std::string shown(const vyx::ReadingChoices& choices) {
    // Indexed below by the enumerator's number, so the words must stand in the order the
    // enumerators are declared. A new enumerator needs its word here too, or the lookup reads past
    // the end of the array.
    const char* firstLines[] = {"auto", "name", "header", "card"};
    // The same rule of order holds here: --html has to land on "html" and --no-html on "text".
    const char* html[] = {"auto", "html", "text"};
    std::string separator;
    // The column separator comes first, then the row separator. Brackets around each make an unset
    // one visible as [] and keep blanks at the edges apart from the blanks between fields: [ -
    // ][].
    for (const std::string* text : {&choices.separator, &choices.rowSeparator}) {
        std::string escaped;
        for (const char c : *text) {
            // Goes byte by byte. Only TAB and LF are rewritten, as a backslash and a letter; the
            // bytes of a longer UTF-8 character such as → are appended unchanged one after
            // another, so it comes out whole.
            escaped += c == '\t' ? std::string("\\t") : c == '\n' ? "\\n" : std::string(1, c);
        }
        separator += "[" + escaped + "]";
    }
    // With --columns=2,3 alone this gives "[][] auto 2,3 auto". Columns nobody chose show as 0,0,
    // which can't be mistaken for a choice, since --columns refuses 0.
    return separator + " " + firstLines[static_cast<int>(choices.firstLine)] + " " +
           std::to_string(choices.wordColumn) + "," + std::to_string(choices.translationColumn) +
           " " + html[static_cast<int>(choices.html)];
}

// Rows fill the members by position, so the order of the two matters: both are plain strings, and
// swapping them would still compile.
struct Accepted {
    const char* arguments;
    // Holds the whole line, not just the field under test, so each row also checks that the other
    // choices kept their defaults.
    const char* choices;  // as shown()
};

class AcceptedChoiceTest : public testing::TestWithParam<Accepted> {};

TEST_P(AcceptedChoiceTest, SetsTheChoice) {
    // Made anew for each row, so no choice carries over from the row before.
    vyxconv::Options options;
    std::string error;
    // Stops the row here on a refusal, as the choices mean nothing then; the parser's own words go
    // into the failure message.
    ASSERT_TRUE(vyxconv::parseArguments(argumentsOf(GetParam().arguments), options, error))
        << error;
    EXPECT_EQ(shown(options.conversion.choices), GetParam().choices);
    // Catches a value taken for a file: in "--separator| - |w.txt" the middle argument must go to
    // the option. Each row therefore has to name w.txt and nothing else as its file.
    EXPECT_EQ(options.files, std::vector<std::string>{"w.txt"});
}

// Googletest numbers the rows from 0 in the test names, so a row put in the middle renumbers those
// after it. The rows also pin that the separator words are case-sensitive (Tab is three letters of
// text, tab is the character), that 02 is read as column 2, and that option names and
// --first-line's values may be shortened.
INSTANTIATE_TEST_SUITE_P(
    Arguments, AcceptedChoiceTest,
    testing::Values(Accepted{"w.txt", "[][] auto 0,0 auto"},
                    Accepted{"--separator=tab|w.txt", "[\\t][] auto 0,0 auto"},
                    Accepted{"--separator=comma|w.txt", "[,][] auto 0,0 auto"},
                    Accepted{"--separator=semicolon|w.txt", "[;][] auto 0,0 auto"},
                    // Any other text is the separator itself, blanks and all, in either spelling.
                    Accepted{"--separator= - |w.txt", "[ - ][] auto 0,0 auto"},
                    Accepted{"--separator| - |w.txt", "[ - ][] auto 0,0 auto"},
                    Accepted{"--separator=Tab|w.txt", "[Tab][] auto 0,0 auto"},
                    Accepted{"--separator=→|w.txt", "[→][] auto 0,0 auto"},
                    Accepted{"--row-separator=newline|w.txt", "[][\\n] auto 0,0 auto"},
                    Accepted{"--row-separator=semicolon|w.txt", "[][;] auto 0,0 auto"},
                    Accepted{"--row-separator=//|w.txt", "[][//] auto 0,0 auto"},
                    Accepted{"--separator= - |--row-separator=;|w.txt", "[ - ][;] auto 0,0 auto"},
                    Accepted{"--first-line=name|w.txt", "[][] name 0,0 auto"},
                    Accepted{"--first-line=header|w.txt", "[][] header 0,0 auto"},
                    Accepted{"--first-line=c|w.txt", "[][] card 0,0 auto"},
                    Accepted{"--fi=h|w.txt", "[][] header 0,0 auto"},
                    Accepted{"--columns=2,3|w.txt", "[][] auto 2,3 auto"},
                    Accepted{"--columns=3,1|w.txt", "[][] auto 3,1 auto"},
                    Accepted{"--columns|10,02|w.txt", "[][] auto 10,2 auto"},
                    Accepted{"--html|w.txt", "[][] auto 0,0 html"},
                    Accepted{"--no-html|w.txt", "[][] auto 0,0 text"},
                    // The last of the two given decides.
                    Accepted{"--html|--no-html|w.txt", "[][] auto 0,0 text"},
                    Accepted{"--no-html|w.txt|--html", "[][] auto 0,0 html"},
                    // A later value replaces an earlier one; --format=auto has the choices to make.
                    Accepted{"--separator=comma|--separator=tab|w.txt", "[\\t][] auto 0,0 auto"},
                    Accepted{"--format=auto|--columns=1,2|w.txt", "[][] auto 1,2 auto"}));

struct Refused {
    const char* arguments;
    // The complete message, compared exactly, without the program's name in front or a line end
    // behind.
    const char* error;
};

class RefusedChoiceTest : public testing::TestWithParam<Refused> {};

TEST_P(RefusedChoiceTest, SaysWhy) {
    vyxconv::Options options;
    std::string error;
    // Goes on after a failure, so that the message is compared even if the arguments were wrongly
    // accepted. What a refusal leaves in the options is not checked.
    EXPECT_FALSE(vyxconv::parseArguments(argumentsOf(GetParam().arguments), options, error));
    EXPECT_EQ(error, GetParam().error);
}

// Several rows guard against a lenient number parser: a sign, a leading blank, a missing second
// number, and 99999999999999999999, which is beyond 64 bits and must not wrap into a valid column.
// ';' beside semicolon shows that the separators are compared by what they stand for, not by
// spelling. With --format=p given last, the clash can be known only once all arguments are read,
// yet the message names --no-html, the first choice given.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedChoiceTest,
    testing::Values(
        Refused{"--separator=|w.txt", "the text given with '--separator' is empty"},
        Refused{"--separator=a\nb|w.txt",
                "the text given with '--separator' holds a line break; use "
                "--row-separator=newline for line ends"},
        Refused{"--separator=\r|w.txt",
                "the text given with '--separator' holds a line break; use "
                "--row-separator=newline for line ends"},
        Refused{"--separator=\"|w.txt",
                "the text given with '--separator' holds '\"', which starts a quoted cell"},
        Refused{"--separator=\xFF|w.txt", "the text given with '--separator' is not valid UTF-8"},
        Refused{"--row-separator=|w.txt", "the text given with '--row-separator' is empty"},
        Refused{"--row-separator=;\n|w.txt",
                "the text given with '--row-separator' holds a line break; use "
                "--row-separator=newline for line ends"},
        Refused{"--row-separator=x\"|w.txt",
                "the text given with '--row-separator' holds '\"', which starts a quoted cell"},
        Refused{"--separator=;|--row-separator=semicolon|w.txt",
                "'--separator' and '--row-separator' cannot both be ';'"},
        Refused{"--first-line=title|w.txt",
                "invalid argument 'title' for '--first-line'; valid arguments are 'name', "
                "'header' and 'card'"},
        Refused{"--first-line=|w.txt",
                "invalid argument '' for '--first-line'; valid arguments are 'name', 'header' "
                "and 'card'"},
        Refused{"--columns=2|w.txt",
                "invalid argument '2' for '--columns'; the word's column and the translation's, "
                "two different numbers from 1, are expected (--columns=2,3)"},
        Refused{"--columns=2,2|w.txt",
                "invalid argument '2,2' for '--columns'; the word's column and the "
                "translation's, two different numbers from 1, are expected (--columns=2,3)"},
        Refused{"--columns=0,1|w.txt",
                "invalid argument '0,1' for '--columns'; the word's column and the "
                "translation's, two different numbers from 1, are expected (--columns=2,3)"},
        Refused{"--columns=1,2,3|w.txt",
                "invalid argument '1,2,3' for '--columns'; the word's column and the "
                "translation's, two different numbers from 1, are expected (--columns=2,3)"},
        Refused{"--columns=-1,2|w.txt",
                "invalid argument '-1,2' for '--columns'; the word's column and the "
                "translation's, two different numbers from 1, are expected (--columns=2,3)"},
        Refused{"--columns= 1,2|w.txt",
                "invalid argument ' 1,2' for '--columns'; the word's column and the "
                "translation's, two different numbers from 1, are expected (--columns=2,3)"},
        Refused{"--columns=1,|w.txt",
                "invalid argument '1,' for '--columns'; the word's column and the "
                "translation's, two different numbers from 1, are expected (--columns=2,3)"},
        Refused{"--columns=1,99999999999999999999|w.txt",
                "invalid argument '1,99999999999999999999' for '--columns'; the word's column "
                "and the translation's, two different numbers from 1, are expected "
                "(--columns=2,3)"},
        Refused{"w.txt|--columns", "option '--columns' requires an argument"},
        Refused{"--html=yes|w.txt", "option '--html' doesn't allow an argument"},
        // The plain format has no choices: refused in either order, naming the first given.
        Refused{"--format=plain|--separator=tab|w.txt",
                "'--separator' cannot be used with '--format=plain': the plain format reads "
                "every list one way"},
        Refused{"--no-html|--columns=1,2|w.txt|--format=p",
                "'--no-html' cannot be used with '--format=plain': the plain format reads every "
                "list one way"},
        // Shortened names that now stand for more than one option.
        Refused{"--r|w.txt",
                "option '--r' is ambiguous; possibilities: '--reverse' "
                "'--row-separator'"},
        Refused{"--f=plain|w.txt",
                "option '--f' is ambiguous; possibilities: '--first-line' '--format'"}));

}  // namespace
