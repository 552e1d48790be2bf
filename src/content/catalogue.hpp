// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four chapters and their 22 pages: chapter lines, footer hints, keys, and the run forms in
// which each page draws its rows.

#include <span>
#include <string_view>
#include <vector>

#include "content/text_line.hpp"
#include "engine/script.hpp"

namespace tarbelo::content {

struct Chapter {
  std::string_view title;  // UTF-8, printed on row 7 from column 9
  std::string_view menu_item;
  std::span<const PageText> pages;
};

// How a row is cut into runs; every form writes the same cells.
enum class RowForm {
  Whole,          // one run from column 1, in the frame colour
  Split,          // border run, the text from column 9 in the text colour, the right border
  SplitAtTwenty,  // chapter line and spacer: the text colour from column 20
};

struct PageLayout {
  int chapter = 0;
  int page = 0;
  int hint_column = 0;
  RowForm chapter_line = RowForm::Whole;
  RowForm spacer = RowForm::Whole;
  RowForm body = RowForm::Whole;
  bool whole_top_row = false;  // row 3 in one run, with the frame colour set first
};

enum class Hint { First, Middle, Last, LastOfChapterFour };

inline constexpr int kChapterCount = 4;

// The menu's last option, after the chapters' menu items.
inline constexpr std::string_view kExitMenuItem = "(F10) Salir de Tarbelo Orbenatila";

const Chapter& ChapterAt(int chapter);      // 1-4
std::span<const PageLayout> PageLayouts();  // the 22 pages in script order
const PageLayout& LayoutOf(int chapter, int page);
// The page at a place in the script, which follow the menu in this order; null for the others.
const PageLayout* PageAt(engine::EntryPoint screen);
Hint HintOf(int chapter, int page);
std::string_view HintText(Hint hint);  // UTF-8

// The keys a page's wait loop offers, in the order it arms and binds them.
std::vector<engine::Binding> PageBindings(int chapter, int page);

}  // namespace tarbelo::content
