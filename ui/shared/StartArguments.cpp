// SPDX-License-Identifier: MIT
#include "StartArguments.h"

namespace vyxui {

// Sorts the command line into one action and a list of path indices, and supplies the texts for
// the two actions that print. A single pass reads options until "--" switches them off; whatever
// is not a known option, a misspelt one included, counts as a path. Help overrides everything,
// while version replaces only the default Open, so the order of the two does not matter.
StartArguments startArguments(const std::vector<std::string>& arguments) {
    StartArguments start;
    bool options = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "--help" || argument == "-h")) {
            // The help wins over the version, as in vyxconv.
            start.action = StartArguments::Action::Help;
        } else if (options && argument == "--version") {
            if (start.action == StartArguments::Action::Open) {
                start.action = StartArguments::Action::Version;
            }
        } else {
            // The index is stored, not the text: for {"--", "--help"} it is 1, counted with the
            // "--" before it.
            start.paths.push_back(i);
        }
    }
    if (start.action != StartArguments::Action::Open) {
        // Paths go only with Open, so "a.txt --version" leaves none behind.
        start.paths.clear();
    }
    return start;
}

std::string usageText() {
    return "Usage: vyxgen [FOLDER | FILE...]\n"
           "Open the VYX Card Generator window, which converts word lists into VYX card\n"
           "files.\n"
           "\n"
           "A FOLDER opens in the window's lists. Word lists (FILEs whose names end in\n"
           ".txt, .csv or .tsv) open their folder with all of them chosen, to be\n"
           "converted with one press of \"Создать\". To convert without the window, use\n"
           "vyxconv.\n"
           "\n"
           "  -h, --help     display this help and exit\n"
           "      --version  output version information and exit\n";
}

std::string versionText(const std::string& version) {
    return "vyxgen " + version +
           "\n"
           "Copyright (C) 2026 vyxgen developers\n"
           "License MIT: <https://opensource.org/licenses/MIT>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace vyxui
