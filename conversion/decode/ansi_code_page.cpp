// SPDX-License-Identifier: MIT
#include "decode/ansi_code_page.h"

#include "os/system.h"

namespace vyx {

namespace {

// Not owned: the code page set here must stay alive until it is replaced or reset with null.
// Access isn't synchronised, so set it while no other thread is converting.
const AnsiCodePage* ansiCodePageOverride = nullptr;

}  // namespace

AnsiCodePage systemAnsiCodePage() {
    if (ansiCodePageOverride != nullptr) {
        return *ansiCodePageOverride;
    }
    AnsiCodePage codePage;
    codePage.highHalf = platform::ansiCodePageHighHalf();
    codePage.decodeMultiByte = platform::decodeAnsiMultiByte;
    codePage.name = platform::ansiCodePageName();
    return codePage;
}

void setAnsiCodePageForTesting(const AnsiCodePage* codePage) {
    ansiCodePageOverride = codePage;
}

}  // namespace vyx
