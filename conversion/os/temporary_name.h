// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace vyx::platform {

// A fresh name for a card file under construction: hidden, with ten random letters and
// digits, and short, so that it fits wherever the card file's own name fits.
std::string temporaryFileName();

// Tries fresh temporary names until `create(name)` makes a file under one: it returns 0 when it
// did, `nameTaken` (the system's code for a name already in use) to try another name, and any
// other code to give up. Returns the last code `create` gave: `nameTaken` only once 100 names
// in a row were in use.
template <typename Create>
int createUnderFreshName(int nameTaken, Create create) {
    int code = nameTaken;
    for (int attempt = 0; attempt < 100 && code == nameTaken; ++attempt) {
        code = create(temporaryFileName());
    }
    return code;
}

}  // namespace vyx::platform
