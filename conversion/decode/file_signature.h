// SPDX-License-Identifier: MIT
#pragma once

// Telling a word list from a file that is plainly something else: an image, an archive, a
// program or a document dropped on the window by mistake. Read as text, such a file gives
// hundreds of nonsense cards; it is refused instead, by its first bytes.

#include <cstddef>

namespace vyx {

// The kind of file the first bytes of a file without a byte-order mark name.
struct FileSignature {
    // "PNG", "ZIP", "ELF"…; nullptr for none.
    const char* kind = nullptr;
    // Whether no text starts so. A short signature ("MZ", FF D8 FF) could start a line of
    // text in some code page: the file's bytes must tell it is binary too.
    bool decides = false;
};
FileSignature fileSignature(const unsigned char* bytes, std::size_t size);

// Whether the first `size` bytes of a file to be read as UTF-8 or in a code page hold data
// rather than text: bytes that are not UTF-8, among them NULs (more than four, and more than
// one byte in a thousand) or other C0 controls (more than four, and more than one byte in a
// hundred). A stray control in a list copied from somewhere is let through, and so is UTF-8
// that holds controls. NUL padding at the end, Ctrl-Z, ESC and the controls of line layout
// (TAB, LF, VT, FF, CR) are text's.
bool holdsBinaryData(const unsigned char* bytes, std::size_t size);

}  // namespace vyx
