// SPDX-License-Identifier: MIT
// vyxconv: converts word lists into card files from the command line, exactly as the
// window does.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "command_line.h"
#include "console_output.h"
#include "file_identity.h"
#include "preview_text.h"
#include "start_up.h"
#include "terminal_progress.h"
#include "terminal_text.h"
#include "vyx/conversion.h"
#include "vyx/messages.h"
#include "vyx/preview.h"
#include "vyx/wide_text.h"
#include "wildcards.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// Kept a macro rather than a constant so that it joins the string literals around it in kUsage,
// where it is spelled twice. It has to stay a plain string literal.
#define ANSI_CODE_PAGE "the system's ANSI code page"
// Neither cmd nor PowerShell expands wildcards; vyxconv does (see wildcards.h).
#define WILDCARDS "A FILE holding * or ? stands for the files it matches, in name order.\n"
#else
#define ANSI_CODE_PAGE "windows-1251"
// Empty, yet still needed: kUsage names it between two literals, and an empty literal adds nothing
// to the help text there.
#define WILDCARDS ""
#endif

// One literal, pieced together by the compiler, which is why the macros inside it must be literals
// too. run() prints it on standard output for --help. The exit statuses it promises are the ones
// run() and main() return, so a change to either belongs in both.
constexpr const char* kUsage =
    "Usage: vyxconv [OPTION]... FILE...\n"
    "   or: vyxconv [OPTION]... -\n"
    "Convert word lists into VYX card files.\n"
    "\n"
    "Each FILE, whose name ends in .txt, .csv or .tsv, is converted into a card file\n"
    "beside it whose name ends in .vyx instead; an existing card file is replaced\n"
    "whole, or left as it was if the conversion fails. With - as the only FILE, the\n"
    "word list is read from standard input and the card document written to\n"
    "standard output.\n" WILDCARDS
    "\n"
    "A word list's first line is the card list's name; every further line holds a\n"
    "word, a TAB and its translation. Such a list is read exactly so, without a\n"
    "word. A list that is plainly something else is read as what it is, with a\n"
    "note: a spreadsheet's \"Unicode Text\", Anki's notes, a comma- or\n"
    "semicolon-separated list, a list whose first line is a card (its cards are\n"
    "named after its file). Blank lines between cards are passed over. A line\n"
    "without a TAB runs on into the next card's word, with a warning.\n"
    "\n"
    "A byte-order mark decides between UTF-8, UTF-16 and UTF-32. Without one, a\n"
    "list is read in the encoding --encoding names, or else as UTF-8 when all of it\n"
    "is valid UTF-8, or else in the encoding its letters point to, with a note\n"
    "(UTF-16, UTF-32, KOI8-R, KOI8-U, cp866, ISO-8859-5, Mac Cyrillic,\n"
    "windows-1252), and otherwise as " ANSI_CODE_PAGE
    ".\n"
    "Lines that are not UTF-8 among UTF-8 lines are read in such an encoding, with\n"
    "a warning. A file that is no text (an image, an archive, a program) is refused.\n"
    "\n"
    "  -e, --encoding=NAME  read word lists without a byte-order mark as NAME\n"
    "      --format=FORMAT  read word lists as FORMAT: auto (the default) as above,\n"
    "                         or plain: a name line, then word TAB translation\n"
    "                         lines, whatever a list holds, and without a mark\n"
    "                         UTF-8 or else (with a warning where it began as\n"
    "                         UTF-8) " ANSI_CODE_PAGE
    "\n"
    "      --name=TEXT      name the card list TEXT, whatever the word list says\n"
    "      --separator=SEP  split a card's cells at SEP: tab, comma, semicolon or\n"
    "                         any text on one line without a quote (' - ')\n"
    "      --row-separator=SEP\n"
    "                         end each card at SEP: newline (any line end),\n"
    "                         semicolon or any such text\n"
    "      --first-line=WHAT\n"
    "                         read the first line as WHAT: name (the card list's\n"
    "                         name), header (column titles, passed over) or card\n"
    "      --columns=W,T    take the word from column W and the translation from\n"
    "                         column T, counted from 1\n"
    "      --html           read the cells as HTML (Anki's fields), made plain text\n"
    "      --no-html        keep the cells as written, tags and all (the last of\n"
    "                         --html and --no-html given decides)\n"
    "      --preview[=N]    convert nothing: show how each word list would be read\n"
    "                         and its first N cards (10 unless N is given)\n"
    "  -r, --reverse        put the translation on each card's first side\n"
    "  -v, --verbose        for each word list, tell where its cards went, how many\n"
    "                         there are and how the list was read\n"
    "  -h, --help           display this help and exit\n"
    "      --version        output version information and exit\n"
    "\n"
    "The options from --separator to --no-html each make one of the choices the\n"
    "automatic reading makes about a list's cards; the others are still found in\n"
    "the list. They cannot be used with --format=plain, which reads every list\n"
    "one way.\n"
    "\n"
    "Encodings (in any letter case; \"-\" and \"_\" may be left out): utf-8, utf-16le,\n"
    "utf-16be, utf-32le, utf-32be, windows-1251 (cp1251, win1251), windows-1252\n"
    "(cp1252, win1252), koi8-r, koi8-u, cp866 (ibm866, 866, dos866), iso-8859-5\n"
    "(cyrillic, iso-ir-144), mac-cyrillic (x-mac-cyrillic, maccyrillic).\n"
    "\n"
    "Exit status: 0 if every file was converted (or, with --preview, could be read),\n"
    "1 if any failed, 2 on a usage error.\n";

// VYX_VERSION stands between two literals and so must itself be a string literal; a number or a
// variable there would not compile.
constexpr const char* kVersionText =
    "vyxconv (vyxgen) " VYX_VERSION
    "\n"
    "Copyright (C) 2026 vyxgen developers\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Puts the program's prefix and the line end around a message on standard error. It does not
// escape anything: callers pass text that is already escaped, because run() hands over a message
// with a real line break in it that has to survive.
void printLine(const std::string& line) {
    // An empty message prints nothing at all, not even the bare prefix.
    if (!line.empty()) {
        vyxconv::writeText(stderr, "vyxconv: " + line + "\n");
    }
}

// For failures whose text has not been made fit for a terminal yet. Escaping comes last, so that
// it also covers what messageForDisplay() returns; a line end inside a quoted file name then comes
// out as the two characters \n and the message stays on one line. Lines from failureLine() and
// noticeLine() are escaped already and go straight to printLine().
void reportFailure(const std::string& message) {
    printLine(vyxconv::escapeControls(vyx::messageForDisplay(message)));
}

// What a successful run noticed (warnings come first), and before it, with --verbose, where
// its cards went.
void reportSuccess(const std::string& name, const std::string& cardFile, bool verbose,
                   const vyx::ConversionReport& report) {
    if (verbose) {
        // An empty cardFile stands for standard output, as convertFromStandardInput() passes it;
        // the third argument is that flag.
        printLine(vyxconv::convertedLine(name, cardFile, cardFile.empty(), report));
    }
    // Notices are printed in the order the report holds them; nothing is sorted here.
    for (const vyx::Notice& notice : report.notices) {
        printLine(vyxconv::noticeLine(name, notice));
    }
}

// Converts the one list on standard input and returns the exit status, 0 or 1. Messages go to
// standard error, so they cannot mix with the card document on standard output.
int convertFromStandardInput(const vyx::ConversionOptions& options, const vyxconv::StartUp& start,
                             bool verbose) {
    // A closed stream is said to be so before anything is read or written.
    if (start.inputClosed || start.outputClosed) {
        // With both streams closed, the input is the one reported.
        const vyx::ErrorKind kind = start.inputClosed ? vyx::ErrorKind::CannotReadStandardInput
                                                      : vyx::ErrorKind::CannotWriteStandardOutput;
        // EBADF is given outright instead of being read from errno: the null device now sits in
        // the closed stream's place, so no call on it would fail with that error.
        reportFailure(vyx::errorText(vyx::Status::withSystem(kind, vyx::systemErrorText(EBADF))));
        return 1;
    }
    // Spooled through temporary files by the library: any size, little memory, and nothing
    // on standard output unless the conversion succeeded.
    const vyx::ConversionResult result = vyx::convertStandardInput(options);
    if (!result.status.ok()) {
        reportFailure(vyx::errorText(result.status));
        return 1;
    }
    // The empty card file name makes the verbose line say "standard output".
    reportSuccess(vyx::kStandardInputName, std::string(), verbose, result.report);
    return 0;
}

// Converts the lists one after another and returns the exit status. A list that fails sets the
// status to 1 and the loop goes on: of three files with a bad second one, the first and third are
// still converted and the result is 1.
int convertFiles(const std::vector<std::string>& files, const vyx::ConversionOptions& options,
                 bool verbose) {
    const bool terminal = vyxconv::progressLineSupported();
    int exitCode = 0;
    // The card files written so far, by identity, with the word list each was written from:
    // a later word list with the same card file ("dup.txt" and "dup.TXT", or two spellings of
    // one path) would silently replace it.
    std::map<vyxconv::FileIdentity, std::string> written;
    for (const std::string& file : files) {
        // Checked before the card file's path is worked out, since that path comes from replacing
        // the list's ending.
        if (!vyxconv::hasWordListExtension(file)) {
            reportFailure("\"" + file +
                          "\" is not a word list: its name must end in \".txt\", \".csv\" or "
                          "\".tsv\"");
            exitCode = 1;
            continue;
        }
        const std::string cardFile = vyx::cardFilePath(file);
        vyxconv::FileIdentity card;
        // When the card file cannot be identified, as when it does not exist yet, there is nothing
        // to compare and the conversion goes ahead. Otherwise its identity is looked up among
        // those written in this run. Given "a.txt a.txt", the first pass writes and records a.vyx,
        // and the second finds it here, is refused and makes the exit status 1. A card file left
        // from an earlier run is not in the map and is simply replaced.
        if (vyxconv::identify(cardFile, card)) {
            const auto earlier = written.find(card);
            if (earlier != written.end()) {
                reportFailure("\"" + file + "\" and \"" + earlier->second +
                              "\" have the same card file \"" + cardFile + "\"; \"" + file +
                              "\" was not converted");
                exitCode = 1;
                continue;
            }
        }
        // Stays null when no progress line can be shown; convertFile() is then handed a null
        // observer.
        std::unique_ptr<vyxconv::TerminalProgress> progress;
        if (terminal) {
            progress =
                std::make_unique<vyxconv::TerminalProgress>(stderr, vyxconv::escapeControls(file));
        }
        const vyx::ConversionResult result = vyx::convertFile(file, options, progress.get());
        // Destroying the observer wipes its line. This has to happen before any message below is
        // printed, or the message would start behind the percentage on the same line.
        progress.reset();
        if (!result.status.ok()) {
            printLine(vyxconv::failureLine(file, result.status));
            exitCode = 1;
            continue;
        }
        reportSuccess(file, cardFile, verbose, result.report);
        // Identified again, after the writing: before it, the card file may not have existed, or
        // its path may have led to a file that has since been replaced. Only lists that were
        // converted get here, so a failed one does not block a later list with the same card file.
        if (vyxconv::identify(cardFile, card)) {
            written.emplace(card, file);
        }
    }
    return exitCode;
}

// Writes `text` to standard output; false, after saying why, when it could not be written
// (a full disk, a closed pipe), so that the exit status tells.
bool printToStandardOutput(const std::string& text, const vyxconv::StartUp& start) {
    if (start.outputClosed) {
        // Set by hand because the write below is skipped in this case, and the message is made
        // from errno.
        errno = EBADF;  // the null device in its place would take the text and say nothing
    }
    // The closed stream is tested first, so writeText() is not called and errno keeps the value
    // just set.
    if (start.outputClosed || !vyxconv::writeText(stdout, text)) {
        printLine("write error: " + std::string(std::strerror(errno)));
        return false;
    }
    return true;
}

// --preview: how each list would be read and its first cards, on standard output, a blank line
// between lists; nothing is converted. Standard input is read as far as the look goes.
int previewLists(const std::vector<std::string>& files, const vyxconv::Options& options,
                 const vyxconv::StartUp& start) {
    // As in convertFiles(), a list that fails is reported and the others are still shown; the
    // status remembers it.
    int exitCode = 0;
    // Cleared only after a list has been printed, so if the first list fails, the second does not
    // begin with a blank line.
    bool first = true;
    for (const std::string& file : files) {
        vyx::ListPreview preview;
        std::string name = file;
        if (file == "-") {
            name = vyx::kStandardInputName;
            // Inside this block `start` is the buffer for the bytes read and hides the parameter
            // of that name, which is in view again at the printing below. The buffer bounds how
            // much is taken from standard input, whatever its length.
            std::string start(2 * vyx::kPreviewBytes + 1, '\0');
            // fread() returns fewer bytes than asked for at the end of the input or on an error;
            // the buffer is cut to what really arrived, so no padding zeros are taken for text.
            start.resize(std::fread(start.data(), 1, start.size(), stdin));
            preview = vyx::previewBytes(start, options.conversion, options.previewCards);
            // A read error replaces the status found for the bytes that did arrive, so a list cut
            // short by it is reported as a failure and not shown.
            if (std::ferror(stdin)) {
                preview.status = vyx::Status::withSystem(vyx::ErrorKind::CannotReadStandardInput,
                                                         vyx::systemErrorText(errno));
            }
        } else if (!vyxconv::hasWordListExtension(file)) {
            reportFailure("\"" + file +
                          "\" is not a word list: its name must end in \".txt\", \".csv\" or "
                          "\".tsv\"");
            exitCode = 1;
            continue;
        } else {
            preview = vyx::previewFile(file, options.conversion, options.previewCards);
        }
        if (!preview.status.ok()) {
            printLine(vyxconv::failureLine(name, preview.status));
            exitCode = 1;
            continue;
        }
        const std::string text =
            vyxconv::previewText(name, preview, options.conversion.order, options.previewCards);
        // A failed write ends the whole run, unlike a list that cannot be read: the lists still to
        // come would go to the same stream. The reason has been printed already.
        if (!printToStandardOutput((first ? "" : "\n") + text, start)) {
            return 1;
        }
        first = false;
    }
    return exitCode;
}

// The arguments without the program's name, which is why both branches begin at index 1.
std::vector<std::string> argumentsOf(int argc, char** argv) {
#ifdef _WIN32
    // The narrow arguments are in the ANSI code page; paths are carried as UTF-8.
    (void)argc;
    (void)argv;
    int count = 0;
    // Windows gives the whole array and its strings in one block. Each string is converted into a
    // std::string of its own before LocalFree() releases the block.
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(vyx::narrow(wide[i]));
    }
    LocalFree(wide);
    return arguments;
#else
    return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

// The program proper; returns the exit status. prepareProcess() comes first because it must see
// the standard streams as they were at the start, before anything opens a file that could take a
// closed stream's number.
int run(int argc, char** argv) {
    const vyxconv::StartUp start = vyxconv::prepareProcess();
    vyxconv::setUpStandardStreams();
    vyxconv::Options options;
    std::string error;
    if (!vyxconv::parseArguments(argumentsOf(argc, argv), options, error)) {
        // Only the parser's message is escaped, as it may quote an argument. The hint is added
        // afterwards so that its line break stays a real one.
        printLine(vyxconv::escapeControls(error) + "\nTry 'vyxconv --help' for more information.");
        return 2;
    }
    // Help is looked at before the version, so it wins when both were asked for. Either one ends
    // the run before any list is touched, with status 1 if the text could not be written.
    if (options.help) {
        return printToStandardOutput(kUsage, start) ? 0 : 1;
    }
    if (options.version) {
        return printToStandardOutput(kVersionText, start) ? 0 : 1;
    }
    // A lone "-" is handled before wildcards are expanded, since it names no file.
    if (options.files.size() == 1 && options.files[0] == "-") {
        return options.preview
                   ? previewLists(options.files, options, start)
                   : convertFromStandardInput(options.conversion, start, options.verbose);
    }
    const vyxconv::ExpandedFiles files = vyxconv::expandWildcards(options.files);
    // A pattern that matches nothing is reported, but the files the others stand for are still
    // converted or previewed.
    for (const std::string& pattern : files.unmatched) {
        printLine(vyxconv::escapeControls(pattern) + ": no file matches");
    }
    const int exitCode = options.preview
                             ? previewLists(files.files, options, start)
                             : convertFiles(files.files, options.conversion, options.verbose);
    // An unmatched pattern makes the status 1 even when each file found went well.
    return files.unmatched.empty() ? exitCode : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The library reports running out of memory as a conversion's failure; this is for what
    // the program itself needs around it.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        printLine("memory exhausted");
        // The same status as for a failed conversion; 2 is kept for usage errors.
        return 1;
    }
}
