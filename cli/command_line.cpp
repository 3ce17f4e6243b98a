#include "command_line.h"

#include <algorithm>

namespace vyxconv {

bool parseArguments(const std::vector<std::string>& arguments, Options& options,
                    std::string& error) {
    bool onlyFiles = false;
    for (const std::string& argument : arguments) {
        if (onlyFiles || argument == "-" || argument.empty() || argument[0] != '-') {
            options.files.push_back(argument);
        } else if (argument == "--") {
            onlyFiles = true;
        } else if (argument == "--reverse" || argument == "-r") {
            options.order = vyx::SideOrder::Reverse;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else {
            error =
                (argument.rfind("--", 0) == 0 ? "unrecognized option '" + argument + "'"
                                              : "invalid option -- '" + argument.substr(1) + "'");
            return false;
        }
    }
    if (options.help || options.version) {
        return true;
    }
    if (options.files.empty()) {
        error = "missing file operand";
        return false;
    }
    if (std::count(options.files.begin(), options.files.end(), "-") > 0 &&
        options.files.size() > 1) {
        error = "standard input (-) cannot be combined with other files";
        return false;
    }
    return true;
}

bool hasWordListExtension(const std::string& path) {
    if (path.size() < 4) {
        return false;
    }
    std::string extension = path.substr(path.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
    return extension == ".txt";
}

}  // namespace vyxconv
