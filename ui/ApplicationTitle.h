#pragma once

#include <QString>

namespace vyxui {

// The application title for an executable: its file name without the directory, cut at the
// first dot, the first letter in upper case and every letter after it in lower case
// ("/usr/bin/vyxgen" gives "Vyxgen").
QString applicationTitle(const QString& executablePath);

// The title of the running program, from its executable's path.
QString applicationTitle();

}  // namespace vyxui
