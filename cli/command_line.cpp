// SPDX-License-Identifier: MIT
#include "command_line.h"

#include <getopt.h>

#include <algorithm>
#include <cstdint>

#include "choice_arguments.h"
#include "vyx/encodings.h"

namespace vyxconv {

namespace {

// The values getopt_long gives the options that have no short form.
constexpr int kVersion = 256;
constexpr int kFormat = 257;
constexpr int kName = 258;
constexpr int kPreview = 259;
// Codes from here to kNoHtml mark the options that make a reading choice. parseArguments tests
// them as one range, so a new choice option must stay inside it and any other option outside it.
constexpr int kSeparator = 260;
constexpr int kRowSeparator = 261;
constexpr int kFirstLine = 262;
constexpr int kColumns = 263;
constexpr int kHtml = 264;
constexpr int kNoHtml = 265;

// The most cards --preview shows.
constexpr std::size_t kMostPreviewCards = 100000;

// A null flag field makes getopt_long return the last field. Options that also have a short form
// return its letter, so one case in parseArguments serves both "-e" and "--encoding". The row of
// nulls ends every search of this table.
const option kLongOptions[] = {
    {"columns", required_argument, nullptr, kColumns},
    {"encoding", required_argument, nullptr, 'e'},
    {"first-line", required_argument, nullptr, kFirstLine},
    {"format", required_argument, nullptr, kFormat},
    {"help", no_argument, nullptr, 'h'},
    {"html", no_argument, nullptr, kHtml},
    {"name", required_argument, nullptr, kName},
    {"no-html", no_argument, nullptr, kNoHtml},
    {"preview", optional_argument, nullptr, kPreview},
    {"reverse", no_argument, nullptr, 'r'},
    {"row-separator", required_argument, nullptr, kRowSeparator},
    {"separator", required_argument, nullptr, kSeparator},
    {"verbose", no_argument, nullptr, 'v'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// The values --format takes, each also shortened to any unambiguous prefix.
const struct {
    const char* name;
    vyx::ListFormat format;
} kFormats[] = {
    {"auto", vyx::ListFormat::Automatic},
    {"plain", vyx::ListFormat::Plain},
};

// An exact name wins at once, so a format whose name began another's could still be chosen.
// Otherwise exactly one prefix match is needed: "p" gives plain, while "" and "x" match nothing.
// `format` may already be changed when several match and the result is false.
bool formatFromName(const std::string& name, vyx::ListFormat& format) {
    int matches = 0;
    for (const auto& candidate : kFormats) {
        if (name == candidate.name) {
            format = candidate.format;
            return true;
        }
        if (!name.empty() && std::string(candidate.name).rfind(name, 0) == 0) {
            format = candidate.format;
            ++matches;
        }
    }
    return matches == 1;
}

// The long options a shortened "--name" or "--name=value" stands for, when more than one:
// "'--verbose' '--version'"; empty when it is not ambiguous.
std::string ambiguousCandidates(const std::string& element) {
    if (element.rfind("--", 0) != 0) {
        return {};
    }
    // Without "=", find gives npos, and npos - 2 is still longer than any text, so substr takes
    // the rest. "--ver=1" gives "ver", which begins both "verbose" and "version".
    const std::string name = element.substr(2, element.find('=') - 2);
    std::string candidates;
    int count = 0;
    for (const option* candidate = kLongOptions; candidate->name != nullptr; ++candidate) {
        // A full name is never ambiguous, even if it also begins a longer one.
        if (name == candidate->name) {
            return {};
        }
        if (std::string(candidate->name).rfind(name, 0) == 0) {
            candidates += (count++ == 0 ? "'--" : " '--") + std::string(candidate->name) + "'";
        }
    }
    return count > 1 ? candidates : std::string();
}

// Whether `text` is valid UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool validUtf8(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = 1;
        std::uint32_t value = lead;
        std::uint32_t minimum = 0;
        // Lead bytes 0xC0 and 0xC1 could only start overlong forms, so they fall through to the
        // refusal below, as do stray continuation bytes and those above 0xF4. ASCII keeps length 1
        // and minimum 0.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, value = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, value = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, value = lead & 0x07, minimum = 0x10000;
        } else if (lead >= 0x80) {
            return false;
        }
        // A sequence cut off by the end of the text is refused here, before the loop below would
        // read past it.
        if (at + length > text.size()) {
            return false;
        }
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC,
            // which is at least 0x800 and so passes.
            value = value << 6 | (next & 0x3F);
        }
        // The lead byte alone can't rule these out: E0 80 80 decodes to 0, under its minimum of
        // 0x800, and ED A0 80 to the surrogate 0xD800.
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        at += length;
    }
    return true;
}

// A number of cards for --preview: decimal digits alone, no more than kMostPreviewCards.
bool cardCountFrom(const std::string& text, std::size_t& count) {
    // Six digits are enough for kMostPreviewCards and keep std::stoul from throwing on a huge
    // number. "100001" passes here and is refused by the last comparison, after `count` has been
    // set.
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    count = static_cast<std::size_t>(std::stoul(text));
    return count <= kMostPreviewCards;
}

// Finds the table row by the code getopt_long returned or left in optopt, to name the option in a
// message. Null for a letter that is no option, so a caller with an unchecked code must test for
// it.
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
    // Ambiguity is looked for first, since a shortened name that fits several options has no
    // single row to report. For "--ver=1" the message quotes only "--ver".
    const std::string candidates = ambiguousCandidates(element);
    if (!candidates.empty()) {
        return "option '" + element.substr(0, element.find('=')) +
               "' is ambiguous; possibilities: " + candidates;
    }
    // optopt holds the code of the option at fault, or 0 when a long name matched nothing, which
    // leads to the last message below.
    const option* known = optopt != 0 ? longOptionOf(optopt) : nullptr;
    const bool longForm = element.rfind("--", 0) == 0;
    if (known != nullptr && known->has_arg == required_argument) {
        return longForm ? "option '--" + std::string(known->name) + "' requires an argument"
                        : "option requires an argument -- '" + std::string(1, char(optopt)) + "'";
    }
    // A long option that takes no value was given one, as in "--help=x".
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
    // getopt_long starts reading at index 1, so the program's name fills index 0. `strings` must
    // not grow or be destroyed while argv is in use, as argv points into its elements.
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : strings) {
        argv.push_back(argument.data());
    }
    // The null ends argv as it does for main, and argc doesn't count it.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(strings.size());

    optind = 0;  // start afresh, also when called more than once
    opterr = 0;  // the messages are our own
    // The first option given that makes one of the reading's choices, for the refusal of
    // --format=plain, which has none to make.
    std::string choiceOption;
    for (;;) {
        // Kept so that a refusal can tell whether getopt_long moved past the element or is still
        // inside a bundle. It is 0 on the first pass: with "-xr" alone optind then becomes 1, and
        // the index 0 worked out below is clamped to 1.
        const int before = optind;
        // The leading ":" makes a missing argument come back as ':' instead of '?'.
        const int code = getopt_long(argc, argv.data(), ":e:hrv", kLongOptions, nullptr);
        if (code == -1) {
            break;
        }
        // Only the first choice option is kept. Every code in this range has a row in
        // kLongOptions, so the lookup can't give null.
        if (code >= kSeparator && code <= kNoHtml && choiceOption.empty()) {
            choiceOption = "--" + std::string(longOptionOf(code)->name);
        }
        // Checked before the switch, so that no invalid text reaches the choices. Both options
        // require an argument, so optarg isn't null here.
        if ((code == kSeparator || code == kRowSeparator) && !validUtf8(optarg)) {
            error = "the text given with '--" + std::string(longOptionOf(code)->name) +
                    "' is not valid UTF-8";
            return false;
        }
        vyx::ReadingChoices& choices = options.conversion.choices;
        switch (code) {
            case kSeparator:
                if (!separatorFrom(optarg, choices.separator, error)) {
                    return false;
                }
                break;
            case kRowSeparator:
                if (!rowSeparatorFrom(optarg, choices.rowSeparator, error)) {
                    return false;
                }
                break;
            case kFirstLine:
                if (!firstLineFrom(optarg, choices.firstLine, error)) {
                    return false;
                }
                break;
            case kColumns:
                if (!columnsFrom(optarg, choices, error)) {
                    return false;
                }
                break;
            case kHtml:
            case kNoHtml:
                // The last of the two given decides, as a later option overrides an earlier
                // one in a command line built up in a script.
                choices.html = code == kHtml ? vyx::HtmlCells::Html : vyx::HtmlCells::Text;
                break;
            case 'e':
                if (!vyx::encodingFromName(optarg, options.conversion.encoding)) {
                    error = "unknown encoding '" + std::string(optarg) +
                            "'; known encodings: " + knownEncodings();
                    return false;
                }
                break;
            case kFormat:
                if (!formatFromName(optarg, options.conversion.format)) {
                    error = "invalid argument '" + std::string(optarg) +
                            "' for '--format'; valid arguments are 'auto' and 'plain'";
                    return false;
                }
                break;
            case 'h':
                options.help = true;
                break;
            case kName:
                if (!validUtf8(optarg)) {
                    error = "the name given with --name is not valid UTF-8";
                    return false;
                }
                options.conversion.name = optarg;
                options.conversion.nameGiven = true;
                break;
            case kPreview:
                options.preview = true;
                // An optional argument is taken only when joined by "=". A bare "--preview" leaves
                // optarg null and the count as it was, 10 unless set before; in "--preview 5" the
                // 5 is a file.
                if (optarg != nullptr && !cardCountFrom(optarg, options.previewCards)) {
                    error = "invalid argument '" + std::string(optarg) +
                            "' for '--preview'; a number of cards from 0 to " +
                            std::to_string(kMostPreviewCards) + " is expected";
                    return false;
                }
                break;
            case 'r':
                options.conversion.order = vyx::SideOrder::Reverse;
                break;
            case 'v':
                options.verbose = true;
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
    // getopt_long has moved the operands behind the options, so they start at optind. They are
    // appended: an Options that already holds files keeps them.
    for (int index = optind; index < argc; ++index) {
        options.files.emplace_back(argv[static_cast<std::size_t>(index)]);
    }

    // Help and version need no files, so the checks below are skipped. An invalid option anywhere
    // on the line has still been refused by the loop.
    if (options.help || options.version) {
        return true;
    }
    // Tested after the loop because --format may come before or after the choice option, and the
    // last --format decides.
    if (!choiceOption.empty() && options.conversion.format == vyx::ListFormat::Plain) {
        error = "'" + choiceOption +
                "' cannot be used with '--format=plain': the plain format reads every list "
                "one way";
        return false;
    }
    const vyx::ReadingChoices& choices = options.conversion.choices;
    // Compared as stored, so "--separator=semicolon" clashes with "--row-separator=;". Two empty
    // separators are no clash, as neither option accepts an empty text.
    if (!choices.separator.empty() && choices.separator == choices.rowSeparator) {
        error = "'--separator' and '--row-separator' cannot both be '" + choices.separator + "'";
        return false;
    }
    if (options.files.empty()) {
        error = "missing file operand";
        return false;
    }
    // This also refuses "-" given twice, since standard input can be read only once.
    if (std::count(options.files.begin(), options.files.end(), "-") > 0 &&
        options.files.size() > 1) {
        error = "standard input (-) cannot be combined with other files";
        return false;
    }
    return true;
}

bool hasWordListExtension(const std::string& path) {
    // Keeps the subtraction below from wrapping around. A path of just ".txt" passes.
    if (path.size() < 4) {
        return false;
    }
    std::string extension = path.substr(path.size() - 4);
    // Only A to Z are folded, whatever the locale, so "LIST.TXT" is accepted and the bytes of
    // other characters stay as they are.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
    return extension == ".txt" || extension == ".csv" || extension == ".tsv";
}

}  // namespace vyxconv
