// SPDX-License-Identifier: MIT
#pragma once

// Card files as the tests expect them: assembled from their fixed pieces, or from the
// in-memory conversion of a word list.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vyx/conversion.h"

namespace vyxtest {

using Cards = std::vector<std::pair<std::string, std::string>>;

inline const std::string kMark8 = "\xEF\xBB\xBF";

// The pieces of a card file around its texts.
inline const std::string kHead =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><cardlist name=\"";
inline const std::string kTail = "</cardlist>";

// A card document from an already escaped name and already escaped sides.
inline std::string cardDocument(const std::string& name, const Cards& sides) {
    std::string document = kHead + name + "\">\n\t";
    for (const auto& [first, second] : sides) {
        document += "<card sides=\"2\">\n\t\t<side type=\"txt\">" + first +
                    "</side>\n\t\t<side type=\"txt\">" + second + "</side>\n\t\t</card>\n\t";
    }
    return document + kTail;
}

// A word list of a name line and `cards` cards in UTF-8 with a mark, CR LF line ends, with
// Cyrillic letters and characters that need escaping.
inline std::string wordList(std::size_t cards, const std::string& name = "Словарь & <тест>") {
    std::string text = kMark8 + name + "\r\n";
    for (std::size_t i = 0; i < cards; ++i) {
        text += "слово " + std::to_string(i) + " <&>\tword \"" + std::to_string(i) + "\"\r\n";
    }
    return text;
}

// The card file a word list gives, from the in-memory conversion.
inline std::string cardFileFor(std::string_view words,
                               vyx::SideOrder order = vyx::SideOrder::Normal) {
    std::string document;
    vyx::convertBytes(words, order, document);
    return document;
}

}  // namespace vyxtest
