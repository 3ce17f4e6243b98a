// SPDX-License-Identifier: MIT
#include "ApplicationTitle.h"

#include "Utf8Letters.h"

namespace vyxui {

// Cuts the file name out of the path by searching bytes, then rebuilds it one code point at a time
// to set letter case.
std::string applicationTitle(const std::string& executablePath) {
#ifdef _WIN32
    const std::size_t slash = executablePath.find_last_of("/\\");
#else
    const std::size_t slash = executablePath.find_last_of('/');
#endif
    std::string name =
        slash == std::string::npos ? executablePath : executablePath.substr(slash + 1);
    // Without a dot, find() gives npos and the whole name stays; ".vyx" leaves an empty title.
    name = name.substr(0, name.find('.'));

    std::string title;
    std::size_t i = 0;
    bool first = true;
    while (i < name.size()) {
        const std::uint32_t c = nextCodePoint(name, i);
        // A code flagged kStrayByte carries a raw byte, copied unencoded.
        if ((c & kStrayByte) != 0) {
            title += static_cast<char>(c & 0xFF);
        } else {
            appendUtf8(title, first ? toUpper(c) : toLower(c));
        }
        first = false;
    }
    return title;
}

}  // namespace vyxui
