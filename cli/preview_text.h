// SPDX-License-Identifier: MIT
#pragma once

// What vyxconv --preview prints for a word list: how it would be read, a decision a line, and
// its first cards in two aligned columns.

#include <cstddef>
#include <string>

#include "vyx/options.h"
#include "vyx/preview.h"

namespace vyxconv {

// The lines for the list `name` (as the user named it), each ending in a line end: the name,
// then each decision indented, its warnings, then the cards (`asked` were asked for), sides in
// `order`, their columns aligned. Texts are escaped as on a terminal (see escapeControls()).
std::string previewText(const std::string& name, const vyx::ListPreview& preview,
                        vyx::SideOrder order, std::size_t asked);

}  // namespace vyxconv
