// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "vyx/conversion.h"

namespace vyxconv {

struct Options {
    vyx::ConversionOptions conversion;
    bool help = false;
    bool version = false;
    bool verbose = false;  // a line for each file converted: where, how many cards, how read
    // Show how each list would be read and its first `previewCards` cards; convert nothing.
    bool preview = false;
    std::size_t previewCards = 10;
    std::vector<std::string> files;  // "-" stands for standard input
};

// Parses the arguments after the program's name as GNU tools do: options and files in any
// order, bundled short options ("-rh"), "-e NAME", "-eNAME", "--encoding=NAME" and
// "--encoding NAME", long options shortened to any unambiguous prefix ("--rev"), values of
// --format likewise ("--format=p"), and "--" before files whose names start with "-".
// Returns false with `error` set (the text after "vyxconv: ") on a usage error.
bool parseArguments(const std::vector<std::string>& arguments, Options& options,
                    std::string& error);

// Whether a path names a word list: it must end in ".txt", ".csv" or ".tsv", in any letter
// case, since the card file's name replaces those four characters.
bool hasWordListExtension(const std::string& path);

}  // namespace vyxconv
