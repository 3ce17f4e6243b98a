// vyxconv: converts word lists into card files from the command line, exactly as the
// window does.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "conversion.h"
#include "terminal_progress.h"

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

constexpr const char* kUsage =
    "Usage: vyxconv [--reverse] FILE.txt...\n"
    "   or: vyxconv [--reverse] -\n"
    "Convert word lists into VYX card files.\n"
    "\n"
    "Each FILE.txt is converted into FILE.vyx beside it; an existing card file is\n"
    "replaced whole, or left as it was if the conversion fails. With -, the word list\n"
    "is read from standard input and the card document written to standard output.\n"
    "\n"
    "A word list's first line is the card list's name; every further line holds a\n"
    "word, a TAB and its translation. It may be UTF-8 or UTF-16 with a byte-order\n"
    "mark, UTF-8 without one, or windows-1251.\n"
    "\n"
    "  -r, --reverse  put the translation on each card's first side\n"
    "  -h, --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Exit status: 0 if every file was converted, 1 if any failed, 2 on a usage error.\n";

// Standard input may be endless; past this much it is refused rather than let it take all
// the memory.
constexpr std::size_t kStandardInputLimit = std::size_t{1} << 30;

void reportFailure(const std::string& message) {
    std::fprintf(stderr, "vyxconv: %s\n", vyx::messageForDisplay(message).c_str());
}

int convertStandardInput(vyx::SideOrder order) {
    const std::string displayName = "(standard input)";
    // Reserved once, so that growing never holds two copies; pages are only used as filled.
    std::string wordList;
    wordList.reserve(kStandardInputLimit + 1);
    std::vector<char> chunk(1 << 20);
    for (;;) {
        const std::size_t count =
            std::fread(chunk.data(), 1,
                       std::min(chunk.size(), kStandardInputLimit + 1 - wordList.size()), stdin);
        wordList.append(chunk.data(), count);
        if (wordList.size() > kStandardInputLimit) {
            reportFailure("The word list on standard input is larger than " +
                          std::to_string(kStandardInputLimit >> 20) + " MiB");
            return 1;
        }
        if (count == 0) {
            if (std::ferror(stdin)) {
                reportFailure("Cannot read standard input. " + std::string(std::strerror(errno)));
                return 1;
            }
            break;
        }
    }
    std::string document;
    const vyx::ConversionResult result =
        vyx::convertBytes(wordList, order, document, nullptr, displayName);
    if (!result.status.ok()) {
        reportFailure(result.status.message());
        return 1;
    }
    if (std::fwrite(document.data(), 1, document.size(), stdout) != document.size() ||
        std::fflush(stdout) != 0) {
        reportFailure("Cannot write standard output. " + std::string(std::strerror(errno)));
        return 1;
    }
    return 0;
}

int convertFiles(const std::vector<std::string>& files, vyx::SideOrder order) {
    const bool terminal = isatty(fileno(stderr)) != 0;
    int exitCode = 0;
    for (const std::string& file : files) {
        if (!vyxconv::hasWordListExtension(file)) {
            reportFailure("\"" + file + "\" is not a word list: its name must end in \".txt\"");
            exitCode = 1;
            continue;
        }
        std::unique_ptr<vyxconv::TerminalProgress> progress;
        if (terminal) {
            progress = std::make_unique<vyxconv::TerminalProgress>(stderr, file);
        }
        const vyx::ConversionResult result = vyx::convertFile(file, order, progress.get());
        progress.reset();
        if (!result.status.ok()) {
            reportFailure(result.status.message());
            exitCode = 1;
        }
    }
    return exitCode;
}

std::vector<std::string> argumentsOf(int argc, char** argv) {
#ifdef _WIN32
    // The narrow arguments are in the ANSI code page; paths are carried as UTF-8.
    (void)argc;
    (void)argv;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), size, nullptr, nullptr);
        arguments.push_back(argument);
    }
    LocalFree(wide);
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    return arguments;
#else
    return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    vyxconv::Options options;
    std::string error;
    if (!vyxconv::parseArguments(argumentsOf(argc, argv), options, error)) {
        std::fprintf(stderr, "vyxconv: %s\nTry 'vyxconv --help' for more information.\n",
                     error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("vyxconv (vyxgen) %s\n", VYX_VERSION);
        return 0;
    }
    if (options.files.size() == 1 && options.files[0] == "-") {
        return convertStandardInput(options.order);
    }
    return convertFiles(options.files, options.order);
}
