// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FolderEdits.h"

namespace {

// Applies the edits a few rows at a time, as a window does, following one row on the way.
std::vector<std::string> apply(std::vector<std::string> shown,
                               const std::vector<std::string>& wanted, std::size_t rowsPerStep,
                               std::size_t& followed) {
    vyxui::FolderEditQueue queue;
    // The whole difference is worked out once, from the lists as they stand before any change.
    // Each step is then applied in the order the queue hands it out, because its row is a place in
    // the list as the earlier steps left it.
    queue.reset(vyxui::folderEdits(shown, wanted));
    while (!queue.empty()) {
        const vyxui::FolderEdit step = queue.take(rowsPerStep);
        EXPECT_GE(step.count, 1u);
        EXPECT_LE(step.count, rowsPerStep);
        if (step.kind == vyxui::FolderEdit::Insert) {
            // The row counts in the list being changed, first counts in the wanted one.
            // InsertedAbove, taken whole, is row 0, first 0, count 2: "a" and "b" go in above "c".
            shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(step.row),
                         wanted.begin() + static_cast<std::ptrdiff_t>(step.first),
                         wanted.begin() + static_cast<std::ptrdiff_t>(step.first + step.count));
        } else {
            EXPECT_LE(step.row + step.count, shown.size());
            shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(step.row),
                        shown.begin() + static_cast<std::ptrdiff_t>(step.row + step.count));
        }
        // The followed row has to pass through every step, in the same order as the list, or the
        // two drift apart.
        followed = vyxui::rowAfter(step, followed);
    }
    return shown;
}

struct EditCase {
    const char* name;
    std::vector<std::string> shown;
    std::vector<std::string> wanted;
    // A replacement counts as two edits, a removal and an insertion. Scattered makes five: "a"
    // out, "b" in, "e" out, "d" in, "h" in.
    std::size_t editCount;  // neighbours go together
    std::string followed;   // a name shown before and after: it is found where it went
};

class FolderEditsTest : public testing::TestWithParam<EditCase> {};

TEST_P(FolderEditsTest, TurnWhatIsShownIntoWhatIsThere) {
    const EditCase& c = GetParam();
    EXPECT_EQ(vyxui::folderEdits(c.shown, c.wanted).size(), c.editCount);
    // One row a step splits every run, two leaves a remainder in a run of three, and 1000 takes
    // each run whole.
    for (const std::size_t rowsPerStep : {std::size_t(1), std::size_t(2), std::size_t(1000)}) {
        std::size_t row = 0;
        // With no name to follow, the search runs to the end and row is the size of the list; the
        // check below is then skipped.
        for (; row < c.shown.size() && c.shown[row] != c.followed; ++row) {
        }
        const std::vector<std::string> result = apply(c.shown, c.wanted, rowsPerStep, row);
        EXPECT_EQ(result, c.wanted) << rowsPerStep << " rows a step";
        if (!c.followed.empty()) {
            ASSERT_LT(row, result.size());
            EXPECT_EQ(result[row], c.followed) << rowsPerStep << " rows a step";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FolderEditsTest,
    testing::Values(EditCase{"Nothing", {"a", "b"}, {"a", "b"}, 0, "b"},
                    EditCase{"FromEmpty", {}, {"a", "b", "c"}, 1, ""},
                    EditCase{"ToEmpty", {"a", "b", "c"}, {}, 1, ""},
                    EditCase{"InsertedAbove", {"c", "d"}, {"a", "b", "c", "d"}, 1, "d"},
                    EditCase{"RemovedAbove", {"a", "b", "c", "d"}, {"c", "d"}, 1, "d"},
                    EditCase{"Scattered", {"a", "c", "e", "g"}, {"b", "c", "d", "g", "h"}, 5, "g"},
                    EditCase{"ReplacedInPlace", {"a", "b", "d"}, {"a", "c", "d"}, 2, "d"},
                    EditCase{"ByValueOrder",
                             {"урок 2", "урок 10"},
                             {"урок 1", "урок 2", "урок 3", "урок 10"},
                             2,
                             "урок 10"}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(FolderEdits, ARemovedRowGoesToTheRowThatTakesItsPlace) {
    // Removing row 1 moves "c" from row 2 to row 1, so the followed number has to stay 1 rather
    // than step back to "a".
    std::size_t row = 1;  // "b"
    const std::vector<std::string> result = apply({"a", "b", "c"}, {"a", "c"}, 1, row);
    EXPECT_EQ(result[row], "c");
}

}  // namespace
