// SPDX-License-Identifier: MIT
#pragma once

// Bringing a list of names that shows a folder up to date with the folder, without starting
// it over: what was there and still is stays where it is, with its selection and its place on
// screen, and only what came or went is inserted or removed, a few rows at a time, so that a
// big folder does not hold up the window.

#include <cstddef>
#include <string>
#include <vector>

namespace vyxui {

struct FolderEdit {
    enum Kind { Insert, Remove };
    Kind kind = Insert;
    std::size_t row = 0;    // where, in the list as the edits before this one have left it
    std::size_t first = 0;  // Insert: the first of the names it inserts, in the new list
    std::size_t count = 0;  // how many rows it inserts or removes
};

// The edits that turn `shown` into `wanted`, both sorted by lessByName() and free of
// repeats, in the order they apply: runs of neighbours removed or inserted together.
std::vector<FolderEdit> folderEdits(const std::vector<std::string>& shown,
                                    const std::vector<std::string>& wanted);

// Edits waiting to be applied, handed out a few rows at a time.
class FolderEditQueue {
public:
    void reset(std::vector<FolderEdit> edits);
    void clear() { reset({}); }
    bool empty() const { return next_ >= edits_.size(); }

    // The next step: the next edit, or its first `maxRows` rows (at least one).
    FolderEdit take(std::size_t maxRows);

private:
    std::vector<FolderEdit> edits_;
    std::size_t next_ = 0;
};

// Where the row `row` has gone once `edit` is applied; a removed row goes to the row that
// takes its place.
std::size_t rowAfter(const FolderEdit& edit, std::size_t row);

}  // namespace vyxui
