// SPDX-License-Identifier: MIT
#include "FolderEdits.h"

#include <algorithm>

#include "NameOrder.h"

namespace vyxui {

// Walks two sorted lists together to find the row changes that turn one into the other, then deals
// them out in steps. A queue filled by reset() shrinks its current edit with each take(), and
// rowAfter() carries a remembered row, such as a selection, across one step. Steps must be applied
// in order, since each row number counts on the earlier ones.
std::vector<FolderEdit> folderEdits(const std::vector<std::string>& shown,
                                    const std::vector<std::string>& wanted) {
    std::vector<FolderEdit> edits;
    std::size_t i = 0;  // in shown
    std::size_t j = 0;  // in wanted
    std::size_t row = 0;
    // Both lists are in the same order, so one pass over them together finds what differs:
    // a name only shown is removed, a name only wanted is inserted.
    while (i < shown.size() || j < wanted.size()) {
        const int order = i == shown.size()    ? 1
                          : j == wanted.size() ? -1
                                               : compareNames(shown[i], wanted[j]);
        if (order == 0) {
            ++i;
            ++j;
            ++row;
            continue;
        }
        const FolderEdit::Kind kind = order < 0 ? FolderEdit::Remove : FolderEdit::Insert;
        // An insertion grows downwards while removals stay at one row. From {a, b, c} to {c, d}:
        // remove 2 at row 0, then insert 1 at row 1.
        if (edits.empty() || edits.back().kind != kind ||
            edits.back().row + (kind == FolderEdit::Insert ? edits.back().count : 0) != row) {
            edits.push_back({kind, row, j, 0});
        }
        ++edits.back().count;
        if (kind == FolderEdit::Remove) {
            ++i;
        } else {
            ++j;
            ++row;
        }
    }
    return edits;
}

void FolderEditQueue::reset(std::vector<FolderEdit> edits) {
    edits_ = std::move(edits);
    next_ = 0;
}

FolderEdit FolderEditQueue::take(std::size_t maxRows) {
    // Needs a queue that is not empty().
    FolderEdit& edit = edits_[next_];
    FolderEdit step = edit;
    step.count = std::min(edit.count, std::max<std::size_t>(maxRows, 1));
    edit.count -= step.count;
    if (edit.kind == FolderEdit::Insert) {
        // Five names inserted at row 2, taken three at a time, continue at row 5; a removal keeps
        // its row because later rows move up.
        edit.row += step.count;
        edit.first += step.count;
    }
    if (edit.count == 0) {
        ++next_;
    }
    return step;
}

std::size_t rowAfter(const FolderEdit& edit, std::size_t row) {
    if (row < edit.row) {
        return row;
    }
    if (edit.kind == FolderEdit::Insert) {
        return row + edit.count;
    }
    // With rows 2 to 4 removed, row 3 becomes 2 and row 6 becomes 3; the result can be one past
    // the end.
    return row < edit.row + edit.count ? edit.row : row - edit.count;
}

}  // namespace vyxui
