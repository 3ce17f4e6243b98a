// SPDX-License-Identifier: MIT
#pragma once

// The platform files' side of the fault hook (see setFaultHook() in platform.h).

#include "os/platform.h"

namespace vyx::platform {

// Asks the fault hook about an operation; a non-zero answer is the error to fail with.
int injectedFault(Operation operation);

}  // namespace vyx::platform
