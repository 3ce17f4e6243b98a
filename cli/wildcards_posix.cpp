// SPDX-License-Identifier: MIT
// POSIX systems: the shell has expanded the wildcards before the program starts.
#include "wildcards.h"

namespace vyxconv {

ExpandedFiles expandWildcards(const std::vector<std::string>& arguments) {
    return {arguments, {}};
}

}  // namespace vyxconv
