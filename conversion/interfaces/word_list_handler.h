// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace vyx {

// Names and translations handed over in pieces as the walk reads them, so that it need not
// hold them however long they are. Every piece is whole characters followed by the padding
// WordListHandler describes, and valid only during the call.
class FieldStream {
public:
    virtual ~FieldStream() = default;
    // The name, in pieces (none for an empty one), then its end.
    virtual void namePiece(std::string_view piece) = 0;
    virtual void nameEnd() = 0;
    // A card: its word, which the walk holds (a word is only known to be one at its TAB) and
    // which stays valid until cardEnd(); then its translation in pieces; then its end.
    virtual void cardStart(std::string_view word) = 0;
    virtual void translationPiece(std::string_view piece) = 0;
    virtual void cardEnd() = 0;
};

// Receives what a walk of a word list finds, in order: the card-list name once, then each
// card. Texts are UTF-8, decoded from the word list's encoding, exactly as read: nothing is
// trimmed or escaped (an unpaired UTF-16 surrogate arrives as U+FFFD). The views are valid
// only during the call, and each is followed by at least scan::kPadding readable bytes (see
// simd/byte_scan.h), so that a handler may search them a block at a time.
class WordListHandler {
public:
    virtual ~WordListHandler() = default;
    virtual void nameRead(std::string_view name) = 0;
    virtual void cardRead(std::string_view word, std::string_view translation) = 0;
    // A card whose fields hold no byte scan::Target::ElementSpecial stops at, and are padded
    // (see simd/byte_scan.h): the walk says so where it has seen it anyway.
    virtual void plainCardRead(std::string_view word, std::string_view translation) {
        cardRead(word, translation);
    }
    // Asked after each card, and after each piece of a long field; true stops the walk (a card
    // file that can no longer be written need not wait for the end of a long word list).
    virtual bool failed() const { return false; }
    // Where the walk may hand over the name and the translations too long to fit its buffer in
    // pieces (see FieldStream); null for a handler that wants every field whole, which the
    // walk then holds, up to WordListWalker::kMaxFieldBytes.
    virtual FieldStream* fieldStream() { return nullptr; }
};

}  // namespace vyx
