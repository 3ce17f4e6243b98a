#pragma once

// Helpers for the reliability tests: a scratch directory, whole-file reads and writes, word
// lists of a chosen size, the card file a word list should give, and running vyxconv.

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "conversion.h"
#include "scratch_files.h"

extern char** environ;

namespace vyxrel {

// A word list of a name line and `cards` cards in UTF-8 with a mark, CR LF line ends, with
// Cyrillic letters and characters that need escaping.
inline std::string wordList(std::size_t cards, const std::string& name = "Словарь & <тест>") {
    std::string text = "\xEF\xBB\xBF" + name + "\r\n";
    for (std::size_t i = 0; i < cards; ++i) {
        text += "слово " + std::to_string(i) + " <&>\tword \"" + std::to_string(i) + "\"\r\n";
    }
    return text;
}

// The card file a word list gives, from the in-memory conversion.
inline std::string cardFileFor(std::string_view words,
                               vyx::SideOrder order = vyx::SideOrder::Normal) {
    std::string document;
    vyx::convertBytes(words, order, document);
    return document;
}

using vyxtest::exists;
using vyxtest::modeOf;
using vyxtest::readFile;
using vyxtest::ScratchDirectory;
using vyxtest::UmaskScope;
using vyxtest::writeFile;

// Starts a program with its standard streams on the given files ("" leaves one as it is).
inline pid_t startProcess(const std::vector<std::string>& arguments, const std::string& input,
                          const std::string& output, const std::string& errors) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!input.empty()) {
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    }
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    if (!errors.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for a process; the raw status as waitpid() gives it, or -1.
inline int waitForProcess(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return status;
}

}  // namespace vyxrel
