// SPDX-License-Identifier: GPL-3.0-or-later
// The title: the magazine's name in block letters, the issue number and the subtitle. The
// subtitle is printed on row 24, and its Newline scrolls the text window up one row, so the
// finished picture rests one row higher than it was drawn.

#include <array>

#include "content/banner_font.hpp"
#include "content/cp437_text.hpp"
#include "content/masthead.hpp"
#include "content/screens.hpp"

namespace tarbelo::content {

namespace {

constexpr int kBannerColumn = 12;
constexpr int kRowEnd = 79;  // no row text reaches column 80

struct BannerLine {
  std::string_view word;  // of the magazine's name, drawn in capitals
  int first_row;
  int cut_column;  // where each row's second run starts, inside the letters
};
constexpr std::array<BannerLine, 2> kBannerLines{
    {{kMagazineName[0], 6, 30}, {kMagazineName[1], 12, 36}}};

std::string PadTo(std::string text, std::size_t length) {
  text.resize(length, ' ');
  return text;
}

}  // namespace

engine::ScreenScript BuildTitleScreen() {
  ScreenBuilder screen("TitleScreen");
  screen.SetColour(kRedOnGrey);
  Colour colour = kRedOnGrey;
  for (const BannerLine& line : kBannerLines) {
    for (int row = 0; row < kBannerHeight; ++row) {
      const std::string text =
          PadTo(std::string(kBannerColumn - 1, ' ') + BannerRow(line.word, row), kRowEnd);
      const auto cut = static_cast<std::size_t>(line.cut_column - 1);
      // The first run goes in the colour in effect, the second in the other one.
      screen.Run(line.first_row + row, 1, colour, text.substr(0, cut));
      colour = colour == kRedOnGrey ? kRedOnBlack : kRedOnGrey;
      screen.Run(line.first_row + row, line.cut_column, colour, text.substr(cut));
    }
    if (line.first_row == 6) screen.Run(11, 1, colour, std::string(49, ' '));
  }
  screen.Run(19, 1, colour, std::string(37, ' '));
  screen.Locate(19, 38);
  screen.SetColour(kRedOnBlack);
  screen.Print(" " + Cp437(kIssueNumber) + std::string(37, ' '));
  screen.Run(24, 1, kRedOnBlack, std::string(25, ' ') + Cp437(kSubtitle) + std::string(24, ' '));
  screen.Add(engine::step::SleepFor{0});
  return screen.Finish();
}

}  // namespace tarbelo::content
