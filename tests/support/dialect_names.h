// SPDX-License-Identifier: MIT
#pragma once

// Short names of the kinds of list, for tables of expectations and their messages.

#include "vyx/report.h"

namespace vyxtest {

inline const char* dialectName(vyx::Dialect dialect) {
    switch (dialect) {
        case vyx::Dialect::Plain:
            return "plain";
        case vyx::Dialect::Spreadsheet:
            return "spreadsheet";
        case vyx::Dialect::Anki:
            return "anki";
        case vyx::Dialect::Comma:
            return "comma";
        case vyx::Dialect::Semicolon:
            return "semicolon";
        case vyx::Dialect::Custom:
            return "custom";
    }
    return "?";
}

}  // namespace vyxtest
