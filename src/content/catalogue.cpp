// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/catalogue.hpp"

#include <array>

#include "content/content_mistake.hpp"
#include "content/issue.hpp"
#include "content/texts/texts.hpp"

namespace tarbelo::content {

namespace {

using enum RowForm;

// ChapterAt indexes this by chapter minus one, so entries stay in chapter order. Each menu_item
// must begin with its key in parentheses and a blank, because the named-keys reader parses these
// same strings.
const std::array<Chapter, kChapterCount> kChapters{{
    {"Capítulo Nº1 : Editorial", "(F1) Editorial", texts::kEditorial},
    {"Capítulo Nº2: Derechos y humanos (Desalambrar Nº3)", "(F2) Derechos y humanos",
     texts::kDerechosYHumanos},
    {"Capítulo Nº3: Encuentro en México (Desalambrar Nº3)", "(F3) Encuentro Anarquista en México",
     texts::kEncuentroEnMexico},
    {"Capítulo Nº4 : Nunca más (El Libertario Nº34)", "(F4) Nunca más", texts::kNuncaMas},
}};

// chapter, page, hint column, chapter line, spacer, body, whole row 3
constexpr std::array<PageLayout, 22> kPages{{
    {1, 1, 26, SplitAtTwenty, Whole, Split, false},
    {1, 2, 18, SplitAtTwenty, SplitAtTwenty, Split, false},
    {1, 3, 18, SplitAtTwenty, SplitAtTwenty, Whole, false},
    {1, 4, 18, SplitAtTwenty, SplitAtTwenty, Whole, false},
    {1, 5, 18, SplitAtTwenty, SplitAtTwenty, Whole, false},
    {1, 6, 18, SplitAtTwenty, SplitAtTwenty, Whole, false},
    {1, 7, 24, SplitAtTwenty, SplitAtTwenty, Whole, false},
    {2, 1, 27, Whole, Whole, Whole, false},
    {2, 2, 17, Whole, Whole, Whole, false},
    {2, 3, 17, Whole, Whole, Whole, false},
    {2, 4, 17, Whole, Whole, Whole, false},
    {2, 5, 17, Whole, Whole, Split, false},
    {2, 6, 17, Whole, Whole, Whole, false},
    {2, 7, 17, Whole, Whole, Whole, true},
    {2, 8, 22, Whole, Whole, Whole, true},
    {3, 1, 26, Split, Whole, Split, false},
    {3, 2, 17, Whole, Whole, Whole, false},
    {3, 3, 17, Whole, Whole, Whole, false},
    {3, 4, 23, Whole, Whole, Whole, false},
    {4, 1, 26, SplitAtTwenty, Whole, Split, false},
    {4, 2, 20, SplitAtTwenty, Whole, Whole, false},
    {4, 3, 23, SplitAtTwenty, Whole, Split, false},
}};

// Function key numbers as bindings carry them, 1 for F1. PageBindings pairs each with the screen
// the page's hint text names for that key.
constexpr int kF1 = 1;
constexpr int kF2 = 2;
constexpr int kF3 = 3;

}  // namespace

// A chapter outside 1-4 stops the build through ContentMistake instead of reading past the array.
const Chapter& ChapterAt(int chapter) {
  if (chapter < 1 || chapter > kChapterCount) ContentMistake("no such chapter");
  return kChapters[static_cast<std::size_t>(chapter - 1)];
}

std::span<const PageLayout> PageLayouts() {
  return kPages;
}

// A linear search over the 22 layouts. A chapter and page pair with no entry stops the build.
const PageLayout& LayoutOf(int chapter, int page) {
  for (const auto& layout : kPages) {
    if (layout.chapter == chapter && layout.page == page) return layout;
  }
  ContentMistake("no such page");
}

// Pages follow the menu in table order, so screen 2 gives index 0 (chapter 1, page 1) and screen
// 23 the last entry. The title (0), the menu (1) and the thanks screen (24) fall outside and give
// null.
const PageLayout* PageAt(engine::EntryPoint screen) {
  const int index = screen - kMainMenu - 1;
  if (index < 0 || static_cast<std::size_t>(index) >= kPages.size()) return nullptr;
  return &kPages[static_cast<std::size_t>(index)];
}

// The page count comes from the chapter's text, not the layout table. Page 1 is always First. In a
// chapter of seven pages, pages 2-6 are Middle and page 7 is Last, or LastOfChapterFour in chapter
// 4.
Hint HintOf(int chapter, int page) {
  const int last = static_cast<int>(ChapterAt(chapter).pages.size());
  if (page == 1) return Hint::First;
  if (page < last) return Hint::Middle;
  return chapter == kChapterCount ? Hint::LastOfChapterFour : Hint::Last;
}

std::string_view HintText(Hint hint) {
  switch (hint) {
    case Hint::First:
      return "F1-Seguir F2-Menú principal";
    case Hint::Middle:
      return "F1-Seguir F2-Página anterior F3-Menú principal";
    case Hint::Last:
      return "F2-Página anterior F3-Menú principal";
    case Hint::LastOfChapterFour:
      return "F2-Página anterior F3-Menú pricipal";
  }
  return {};
}

// Keys are added in the order the hint names them. A First page gets F1 to the next page and F2 to
// the menu. A Middle page gets F1 next, F2 back and F3 menu. A Last page drops F1. For chapter 1
// page 1, F1 goes to PageScreen(1, 2), screen 3.
std::vector<engine::Binding> PageBindings(int chapter, int page) {
  const Hint hint = HintOf(chapter, page);
  std::vector<engine::Binding> bindings;
  if (hint == Hint::First || hint == Hint::Middle) {
    bindings.push_back({kF1, PageScreen(chapter, page + 1)});
  }
  if (hint == Hint::First) {
    bindings.push_back({kF2, kMainMenu});
  } else {
    bindings.push_back({kF2, PageScreen(chapter, page - 1)});
    bindings.push_back({kF3, kMainMenu});
  }
  return bindings;
}

}  // namespace tarbelo::content
