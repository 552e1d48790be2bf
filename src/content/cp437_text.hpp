// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixed texts of the screens are written in source as UTF-8 and turned into code page 437 once,
// when the script is built.

#include <string>
#include <string_view>

namespace tarbelo::content {

// Throws std::invalid_argument for a character that code page 437 cannot show.
std::string Cp437(std::string_view utf8);

// The Unicode of what code page 437 text shows, in UTF-8.
std::string Utf8(std::string_view cp437);

// `count` copies of one character given in UTF-8.
std::string Repeat(std::string_view utf8_character, int count);

}  // namespace tarbelo::content
