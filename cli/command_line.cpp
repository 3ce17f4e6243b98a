// SPDX-License-Identifier: MIT
#include "command_line.h"

#include <getopt.h>

#include <algorithm>

#include "vyx/encodings.h"

namespace vyxconv {

namespace {

// The value getopt_long gives --version, which has no short form.
constexpr int kVersion = 256;

const option kLongOptions[] = {
    {"encoding", required_argument, nullptr, 'e'},
    {"help", no_argument, nullptr, 'h'},
    {"reverse", no_argument, nullptr, 'r'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

const option* longOptionOf(int value) {
    for (const option* candidate = kLongOptions; candidate->name != nullptr; ++candidate) {
        if (candidate->val == value) {
            return candidate;
        }
    }
    return nullptr;
}

std::string knownEncodings() {
    std::string list;
    for (const std::string& name : vyx::encodingNames()) {
        list += (list.empty() ? "" : ", ") + name;
    }
    return list;
}

// The text for what getopt_long refused: `code` is what it returned ('?' or ':'), `element`
// the argument it was reading when it did.
std::string refusal(int code, const std::string& element) {
    const option* known = optopt != 0 ? longOptionOf(optopt) : nullptr;
    const bool longForm = element.rfind("--", 0) == 0;
    if (known != nullptr && known->has_arg == required_argument) {
        return longForm ? "option '--" + std::string(known->name) + "' requires an argument"
                        : "option requires an argument -- '" + std::string(1, char(optopt)) + "'";
    }
    if (known != nullptr && (code == ':' || longForm)) {
        return "option '--" + std::string(known->name) + "' doesn't allow an argument";
    }
    if (optopt != 0) {
        return "invalid option -- '" + std::string(1, static_cast<char>(optopt)) + "'";
    }
    return "unrecognized option '" + element + "'";
}

}  // namespace

bool parseArguments(const std::vector<std::string>& arguments, Options& options,
                    std::string& error) {
    // getopt_long permutes the pointers it is given, never the strings.
    std::vector<std::string> strings{"vyxconv"};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : strings) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(strings.size());

    optind = 0;  // start afresh, also when called more than once
    opterr = 0;  // the messages are our own
    for (;;) {
        const int before = optind;
        const int code = getopt_long(argc, argv.data(), ":e:hr", kLongOptions, nullptr);
        if (code == -1) {
            break;
        }
        switch (code) {
            case 'e':
                if (!vyx::encodingFromName(optarg, options.conversion.encoding)) {
                    error = "unknown encoding '" + std::string(optarg) +
                            "'; known encodings: " + knownEncodings();
                    return false;
                }
                break;
            case 'h':
                options.help = true;
                break;
            case 'r':
                options.conversion.order = vyx::SideOrder::Reverse;
                break;
            case kVersion:
                options.version = true;
                break;
            default: {
                // The element getopt_long was reading: the one it moved past, or, within a
                // bundle of short options, the one it is still on.
                const int index = std::clamp(optind > before ? optind - 1 : optind, 1, argc - 1);
                error = refusal(code, argv[static_cast<std::size_t>(index)]);
                return false;
            }
        }
    }
    for (int index = optind; index < argc; ++index) {
        options.files.emplace_back(argv[static_cast<std::size_t>(index)]);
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
