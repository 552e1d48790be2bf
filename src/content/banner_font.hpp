// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The block letters of the title banner: five rows each, five columns wide (I is one).

#include <array>
#include <string>
#include <string_view>

namespace tarbelo::content {

inline constexpr int kBannerHeight = 5;
inline constexpr char kBannerFilled = '\xB2';  // the shade character

struct BannerLetter {
  char letter;
  std::array<std::string_view, kBannerHeight> rows;  // '#' filled, '.' blank
};

const BannerLetter& BannerGlyph(char letter);  // a small letter gives its capital

// One row (0-4) of a word in block letters, letters one blank column apart, in code page 437;
// the letters are drawn in capitals.
std::string BannerRow(std::string_view word, int row);

}  // namespace tarbelo::content
