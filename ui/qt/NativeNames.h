// SPDX-License-Identifier: MIT
#pragma once

// Directory and file names as the file system stores them. On Linux a name is any string of
// bytes; one that is not valid UTF-8 (a word list unpacked from an old archive with CP866
// names) cannot make the round trip through QString, so the lists keep each entry's bytes
// and show a decoded copy, with U+FFFD for what does not decode.

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

#include "OpeningPaths.h"

namespace vyxui {

// The process's current directory.
QByteArray currentNativeDirectory();

// How a native name or path is shown.
QString displayName(const QByteArray& native);
QString displayName(const std::string& native);

// `directory` and `name` joined with one "/".
QByteArray joinNative(const QByteArray& directory, const QByteArray& name);

enum class EntryKind { Directories, Files };

// The entries of `directory` of one kind, hidden ones (starting with ".") left out, sorted by
// lessByName(). Files are the word lists: ordinary files (or links to them) whose names end
// in ".txt", ".csv" or ".tsv" in any letter case. Symbolic links to directories count as
// directories. Returns false, with the system's error code in `error`, when the directory
// cannot be read.
bool listDirectory(const QByteArray& directory, EntryKind kind, std::vector<std::string>& names,
                   int& error);

// What `path` is (relative paths from the current directory), and its folder and name.
GivenPath givenPath(const QByteArray& path);

}  // namespace vyxui
