// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace vyx::platform {

// A fresh name for a card file under construction: hidden, with ten random letters and
// digits, and short, so that it fits wherever the card file's own name fits.
std::string temporaryFileName();

}  // namespace vyx::platform
