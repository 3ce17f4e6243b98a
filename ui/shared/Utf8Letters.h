// SPDX-License-Identifier: MIT
#pragma once

// Characters of UTF-8 text one at a time, and the letter case of the alphabets the program
// meets in names: Latin, Latin-1, Greek and Cyrillic. Other characters have no case here.

#include <cstdint>
#include <string>
#include <string_view>

namespace vyxui {

// A byte that does not start a well-formed UTF-8 character comes back from nextCodePoint()
// with this bit set and the byte in the low eight bits, so that any name comes through.
constexpr std::uint32_t kStrayByte = 0x80000000u;

// Decodes the character at `i`, advancing `i` past it.
std::uint32_t nextCodePoint(std::string_view text, std::size_t& i);

void appendUtf8(std::string& out, std::uint32_t codePoint);

std::uint32_t toLower(std::uint32_t c);
std::uint32_t toUpper(std::uint32_t c);

}  // namespace vyxui
