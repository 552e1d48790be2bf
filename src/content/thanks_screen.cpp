// SPDX-License-Identifier: GPL-3.0-or-later
// The acknowledgements: a framed box in the middle of the screen, shown for six seconds before
// the program ends.

#include "content/cp437_text.hpp"
#include "content/masthead.hpp"
#include "content/screens.hpp"
#include "content/texts/texts.hpp"

namespace tarbelo::content {

namespace {

constexpr int kBoxInner = 39;  // columns 21-59
constexpr int kRowColumn = 17;
constexpr int kShownSeconds = 6;

std::string BoxRow(std::string_view inner) {
  std::string row = Cp437("║") + std::string(inner);
  row.resize(1 + kBoxInner, ' ');
  return row + Cp437("║");
}

// Each row is printed as 45 characters from column 17: three blanks, the box row, one blank.
std::string PrintedRow(const std::string& box_row) {
  return "   " + box_row + " ";
}

}  // namespace

engine::ScreenScript BuildThanksScreen() {
  ScreenBuilder screen("ThanksScreen");
  screen.SetColour(kRedOnGrey);
  std::vector<std::string> rows;
  rows.push_back(Cp437("╔") + Repeat("═", kBoxInner) + Cp437("╗"));
  rows.push_back(BoxRow("  " + Cp437(kThanksHeading) + " :"));
  rows.push_back(BoxRow(""));
  for (const ThanksLine& line : texts::kThanks) rows.push_back(BoxRow("  " + line.Shown()));
  rows.push_back(Cp437("╚") + Repeat("═", kBoxInner) + Cp437("╝"));
  int row = 7;
  for (const std::string& box_row : rows) {
    screen.Run(row++, kRowColumn, kRedOnGrey, PrintedRow(box_row));
  }
  screen.Add(engine::step::SleepFor{kShownSeconds});
  screen.Add(engine::step::EndProgram{});
  return screen.Finish();
}

}  // namespace tarbelo::content
