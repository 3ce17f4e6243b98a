// SPDX-License-Identifier: MIT
#pragma once

// vyxconv run as a user runs it, in a scratch directory of its own: its exit status, standard
// output and standard error; and the card documents it is expected to write.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "card_files.h"
#include "process_runner.h"
#include "scratch_directory.h"

namespace vyxtest {

inline std::string card(const std::string& first, const std::string& second) {
    return "<card sides=\"2\">\n\t\t<side type=\"txt\">" + first +
           "</side>\n\t\t<side type=\"txt\">" + second + "</side>\n\t\t</card>\n\t";
}

inline std::string document(const std::string& name, const std::string& cards) {
    return kHead + name + "\">\n\t" + cards + kTail;
}

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class VyxconvTest : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& bytes) { writeFile(dir_ / name, bytes); }
    std::string read(const std::string& name) { return readFile(dir_ / name); }
    bool exists(const std::string& name) { return vyxtest::exists(dir_ / name); }

    // Runs vyxconv in the test directory with `arguments`, split at blanks.
    Outcome run(const std::string& arguments, const std::string& input = "") {
        std::vector<std::string> split;
        std::istringstream words(arguments);
        for (std::string word; words >> word;) {
            split.push_back(word);
        }
        return run(split, input);
    }

    // Runs vyxconv in the test directory with `arguments` as they are.
    Outcome run(const std::vector<std::string>& arguments, const std::string& input = "") {
        write(".stdin", input);
        std::vector<std::string> command = {vyxconvPath()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const ProcessEnd end =
            runProcess(command, {dir_ / ".stdin", dir_ / ".stdout", dir_ / ".stderr", dir_.path()});
        Outcome outcome;
        outcome.exitCode = end.exited ? end.exitCode : -1;
        outcome.out = read(".stdout");
        outcome.err = read(".stderr");
        for (const char* name : {".stdin", ".stdout", ".stderr"}) {
            std::filesystem::remove(pathOf(dir_ / name));
        }
        return outcome;
    }

    ScratchDirectory dir_;
};

}  // namespace vyxtest
