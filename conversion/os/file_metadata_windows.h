// SPDX-License-Identifier: MIT
#pragma once

// What a card file carries besides its bytes, on Windows.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace vyx::platform {

// Gives the open file `file` what ReplaceFileW would have carried over from the file at
// `from`: its attributes (hidden, system, archive, not indexed), its creation time, and its
// access-control list where it has one of its own rather than only what it inherits from its
// folder. What the file system or the user's rights refuse is left out; the card file is
// written all the same. `file` must be open for writing attributes and the access-control
// list (WRITE_DAC).
void copyFileMetadata(const std::wstring& from, HANDLE file);

}  // namespace vyx::platform
