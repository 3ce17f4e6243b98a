// SPDX-License-Identifier: MIT
#pragma once

// What vyxgen's command line asks for, on Linux and Windows alike: the help or the version
// (printed, and the window never opens), or the window with the paths it names opened in it.

#include <cstddef>
#include <string>
#include <vector>

namespace vyxui {

struct StartArguments {
    enum class Action { Open, Help, Version };
    Action action = Action::Open;
    // The folder or word lists to open (a file manager's multiple selection is several word
    // lists), as indices into the arguments: each program takes the path in its own form,
    // bytes on Linux, UTF-16 on Windows.
    std::vector<std::size_t> paths;
};

// `arguments` without the program's name. "--help" (or "-h") and "--version" are taken
// anywhere before "--"; everything else, and everything after "--", is a path.
StartArguments startArguments(const std::vector<std::string>& arguments);

// The texts --help and --version print, each ending in a line end.
std::string usageText();
std::string versionText(const std::string& version);

}  // namespace vyxui
