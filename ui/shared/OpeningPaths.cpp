// SPDX-License-Identifier: MIT
#include "OpeningPaths.h"

namespace vyxui {

// Compares the last four bytes, letter case aside, with the three suffixes, all of them four bytes
// long. A suffix of another length would need the cut below changed as well.
bool isWordListName(const std::string& name) {
    // What the core converts: plain lists, and spreadsheets' and other programs' exports.
    static const char* const suffixes[] = {".txt", ".csv", ".tsv"};
    // The same test keeps `size() - 4` from wrapping round on a shorter name, where substr() would
    // throw.
    if (name.size() <= 4) {
        return false;  // ".txt" alone names a hidden file, not a word list
    }
    std::string suffix = name.substr(name.size() - 4);
    for (char& c : suffix) {
        // Folds ASCII letters alone, whatever the locale, so "LIST.TXT" gives ".txt" and bytes of
        // other alphabets stay as they are.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    for (const char* known : suffixes) {
        if (suffix == known) {
            return true;
        }
    }
    return false;
}

Opening openingForArgument(const GivenPath& path) {
    Opening opening;
    if (path.kind == PathKind::Missing) {
        return opening;
    }
    opening.accepted = true;
    opening.folder = path.folder;
    if (path.kind == PathKind::WordList) {
        opening.chosen.push_back(path.name);
    }
    return opening;
}

Opening openingForArguments(const std::vector<GivenPath>& paths, SameFolder sameFolder) {
    Opening opening;
    for (const GivenPath& path : paths) {
        if (path.kind == PathKind::Missing) {
            continue;
        }
        // The first path that is not missing fixes the folder; later ones are compared with it. A
        // missing path, then /a/x.txt, /b/y.txt and /a/z.txt, open /a with x.txt and z.txt chosen.
        if (!opening.accepted) {
            opening = openingForArgument(path);
        } else if (path.kind == PathKind::WordList &&
                   (sameFolder != nullptr ? sameFolder(path.folder, opening.folder)
                                          : path.folder == opening.folder)) {
            opening.chosen.push_back(path.name);
        }
    }
    return opening;
}

Opening openingForDrop(const std::vector<GivenPath>& paths, SameFolder sameFolder) {
    Opening opening;
    if (paths.size() == 1 && paths.front().kind == PathKind::Folder) {
        opening.accepted = true;
        opening.folder = paths.front().folder;
        return opening;
    }
    for (const GivenPath& path : paths) {
        if (path.kind != PathKind::WordList ||
            (!opening.chosen.empty() &&
             !(sameFolder != nullptr ? sameFolder(path.folder, opening.folder)
                                     : path.folder == opening.folder))) {
            // One unfit path refuses the whole drop, and a fresh Opening leaves behind no names
            // gathered so far.
            return {};
        }
        if (opening.chosen.empty()) {
            opening.folder = path.folder;
        }
        opening.chosen.push_back(path.name);
    }
    // A drop of no paths at all reaches this line with nothing chosen, and is refused.
    opening.accepted = !opening.chosen.empty();
    return opening;
}

}  // namespace vyxui
