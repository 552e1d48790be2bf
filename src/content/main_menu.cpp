// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu: the header box of the page frame, the heading and one line per chapter and for
// the way out, each naming its function key.

#include <array>

#include "content/catalogue.hpp"
#include "content/cp437_text.hpp"
#include "content/issue.hpp"
#include "content/page_frame.hpp"
#include "content/screens.hpp"

namespace tarbelo::content {

namespace {

constexpr int kHeadingColumn = 12;
constexpr int kOptionColumn = 14;
constexpr int kF10 = 10;

// Rows 7-21 of the frame: the heading on row 8, the options on the even rows 10-18.
std::string MenuRow(int row) {
  if (row == 8) return FramedRowAt(Cp437("Opciones:"), kHeadingColumn);
  if (row >= 10 && row <= 16 && row % 2 == 0) {
    return FramedRowAt(Cp437(ChapterAt((row - 8) / 2).menu_item), kOptionColumn);
  }
  if (row == 18) return FramedRowAt(Cp437(kExitMenuItem), kOptionColumn);
  return FramedRow("");
}

}  // namespace

engine::ScreenScript BuildMainMenu() {
  ScreenBuilder screen("MainMenu");
  screen.SetColour(kRedOnGrey);
  screen.Run(3, 1, kRedOnGrey, Margin());
  screen.Run(3, kFrameLeft, kRedOnBlack, TopBorder());
  for (int row = 4; row <= 22; ++row) {
    std::string text = row == 4    ? HeaderNameLine()
                       : row == 5  ? HeaderOrbenatilaLine()
                       : row == 6  ? HeaderBottom()
                       : row == 22 ? BottomBorder()
                                   : MenuRow(row);
    screen.Run(row, 1, kRedOnBlack, Margin() + text);
  }
  std::vector<engine::Binding> bindings;
  for (int chapter = 1; chapter <= kChapterCount; ++chapter) {
    bindings.push_back({chapter, ChapterStart(chapter)});
  }
  bindings.push_back({kF10, kThanksScreen});
  screen.Add(engine::step::WaitLoop{std::move(bindings)});
  return screen.Finish();
}

}  // namespace tarbelo::content
