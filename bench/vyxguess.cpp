// SPDX-License-Identifier: MIT
// Runs the encoding guess on word lists, for bench/encoding-detection.sh.
//
//   vyxguess FILE...          one line per file: FILE, TAB, the encoding's name (or "weak" when
//                             the guess is not confident), TAB, each reading's cost
//   vyxguess --time FILE...   how long a guess takes, over these files
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "decode/code_pages.h"
#include "vyx/encodings.h"
#include "decode/encoding_guess.h"

namespace {

std::string readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int timeGuesses(int count, char** paths) {
    std::vector<std::string> lists;
    std::size_t bytes = 0;
    for (int i = 0; i < count; ++i) {
        lists.push_back(readFile(paths[i]));
        bytes += std::min(lists.back().size(), vyx::kEncodingGuessWindow);
    }
    if (lists.empty()) {
        return 2;
    }
    // Rounds over all the lists until a second has passed; the fastest round counts.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    double fastest = 1e30;
    int rounds = 0;
    volatile unsigned sink = 0;  // keeps the guesses from being optimised away
    while (Clock::now() - start < std::chrono::seconds(1) || rounds < 3) {
        const auto roundStart = Clock::now();
        for (const std::string& list : lists) {
            const vyx::EncodingGuess guess = vyx::guessEncoding(list);
            sink = sink + static_cast<unsigned>(guess.encoding) + guess.confident;
        }
        fastest =
            std::min(fastest, std::chrono::duration<double>(Clock::now() - roundStart).count());
        ++rounds;
    }
    // MB/s counts the bytes given, up to the window; a list settled early is not read to the end.
    std::printf("%zu lists, %zu bytes: %.2f us a list, %.0f MB/s (fastest of %d rounds)\n",
                lists.size(), bytes, fastest * 1e6 / static_cast<double>(lists.size()),
                static_cast<double>(bytes) / fastest / (1 << 20), rounds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--time") == 0) {
        return timeGuesses(argc - 2, argv + 2);
    }
    std::vector<vyx::ReadingCost> costs;
    for (int i = 1; i < argc; ++i) {
        const vyx::EncodingGuess guess = vyx::guessEncoding(readFile(argv[i]), costs);
        std::printf("%s\t%s", argv[i],
                    guess.confident ? vyx::encodingName(guess.encoding) : "weak");
        if (!guess.confident) {
            std::printf(" %s", vyx::encodingName(guess.encoding));
        }
        for (const vyx::ReadingCost& cost : costs) {
            std::printf("\t%s=%d", vyx::encodingName(cost.encoding), cost.cost);
        }
        std::printf("\n");
    }
    return 0;
}
