// SPDX-License-Identifier: MIT
#pragma once

// Standard input and output for a conversion: the word list is spooled to a scratch file
// before it is read, and the card document goes out only once it is whole.

#include "os/scratch_file.h"
#include "vyx/status.h"

namespace vyx {

// Copies standard input whole into `file` and rewinds it.
Status spoolStandardInput(platform::ScratchFile& file);

// Copies `file` from its start to standard output: inside the system where it can, else
// through the program.
Status copyToStandardOutput(platform::ScratchFile& file);

}  // namespace vyx
