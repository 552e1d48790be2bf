// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/banner_font.hpp"

#include "content/content_mistake.hpp"

namespace tarbelo::content {

namespace {

// R's fourth row has its second filled cell in the fourth column; B leaves its last column
// empty on rows 1, 3 and 5; E's middle bar is three cells long.
constexpr std::array<BannerLetter, 9> kBannerFont{{
    {'A', {"#####", "#...#", "#...#", "#####", "#...#"}},
    {'B', {"####.", "#...#", "####.", "#...#", "####."}},
    {'E', {"#####", "#....", "###..", "#....", "#####"}},
    {'I', {"#", "#", "#", "#", "#"}},
    {'L', {"#....", "#....", "#....", "#....", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#"}},
    {'O', {"#####", "#...#", "#...#", "#...#", "#####"}},
    {'R', {"#####", "#...#", "#####", "#..#.", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#.."}},
}};

}  // namespace

const BannerLetter& BannerGlyph(char letter) {
  // The block letters are capitals; a small letter is drawn as its capital.
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  for (const auto& glyph : kBannerFont) {
    if (glyph.letter == letter) return glyph;
  }
  ContentMistake("no block letter for this character");
}

std::string BannerRow(std::string_view word, int row) {
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (i > 0) out += ' ';
    for (const char cell : BannerGlyph(word[i]).rows[static_cast<std::size_t>(row)])
      out += cell == '#' ? kBannerFilled : ' ';
  }
  return out;
}

}  // namespace tarbelo::content
