// SPDX-License-Identifier: MIT
// Two vyxconv processes converting the same word list at once, one in each side order, round
// after round, while this process keeps reading the card file: every read and the file left
// at the end are one whole card file, never a mix of the two.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "card_files.h"
#include "process_runner.h"
#include "scratch_directory.h"

namespace vyxtest {
namespace {

constexpr int kRounds = 200;

TEST(ConcurrentWriters, LeaveOneWholeCardFile) {
    ScratchDirectory dir;
    ScratchDirectory logs;
    const std::string source = dir / "w.txt";
    const std::string target = dir / "w.vyx";
    // About 600 KB of card file: each writer writes several pieces.
    const std::string words = wordList(5000);
    writeFile(source, words);
    const std::string normal = cardFileFor(words, vyx::SideOrder::Normal);
    const std::string reverse = cardFileFor(words, vyx::SideOrder::Reverse);
    ASSERT_NE(normal, reverse);
    writeFile(target, normal);

    std::atomic<bool> stop{false};
    std::atomic<long> reads{0};
    std::atomic<long> badReads{0};
    std::atomic<std::size_t> badSize{0};
    std::thread reader([&] {
        while (!stop.load()) {
            const std::string seen = readFile(target);
            if (seen != normal && seen != reverse) {
                badSize = seen.size();
                ++badReads;
            }
            ++reads;
        }
    });

    int normalLast = 0;
    int reverseLast = 0;
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Process first;
        Process second;
        ASSERT_TRUE(first.start({vyxconvPath(), source}, {"", "", logs / "first", ""}));
        ASSERT_TRUE(
            second.start({vyxconvPath(), "--reverse", source}, {"", "", logs / "second", ""}));
        const ProcessEnd firstEnd = first.wait();
        const ProcessEnd secondEnd = second.wait();
        EXPECT_TRUE(firstEnd.exited && firstEnd.exitCode == 0) << readFile(logs / "first");
        EXPECT_TRUE(secondEnd.exited && secondEnd.exitCode == 0) << readFile(logs / "second");

        const std::string left = readFile(target);
        if (left == normal) {
            ++normalLast;
        } else if (left == reverse) {
            ++reverseLast;
        } else {
            ADD_FAILURE() << "the card file is neither whole result (" << left.size() << " bytes)";
        }
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"w.txt", "w.vyx"}));
    }
    stop = true;
    reader.join();

    EXPECT_EQ(badReads.load(), 0) << "a reader saw a card file of " << badSize.load()
                                  << " bytes that is neither whole result";
    std::cout << kRounds << " rounds: the normal order finished last " << normalLast
              << " times, the reverse order " << reverseLast << " times; " << reads.load()
              << " reads in between, all whole\n";
    RecordProperty("normal_last", normalLast);
    RecordProperty("reverse_last", reverseLast);
    RecordProperty("reads", static_cast<int>(reads.load()));
}

}  // namespace
}  // namespace vyxtest
