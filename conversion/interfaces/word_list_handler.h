// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace vyx {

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
    // Asked after each card; true stops the walk (a card file that can no longer be written
    // need not wait for the end of a long word list).
    virtual bool failed() const { return false; }
};

}  // namespace vyx
