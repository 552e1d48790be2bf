// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/issue.hpp"

#include "content/catalogue.hpp"
#include "content/screens.hpp"

namespace tarbelo::content {

// Adds up the page counts of the earlier chapters, taken from their texts. Chapter 1 starts at
// screen 2; if it has seven pages, chapter 2 starts at 9.
engine::EntryPoint ChapterStart(int chapter) {
  int start = kMainMenu + 1;
  for (int n = 1; n < chapter; ++n) start += static_cast<int>(ChapterAt(n).pages.size());
  return static_cast<engine::EntryPoint>(start);
}

// The push order fixes the places: title 0, menu 1, the 22 pages at 2-23 in table order, and
// thanks at 24, matching the header's constants.
engine::Script BuildIssue() {
  engine::Script script;
  script.push_back(BuildTitleScreen());
  script.push_back(BuildMainMenu());
  for (const PageLayout& page : PageLayouts()) {
    script.push_back(BuildArticlePage(page.chapter, page.page));
  }
  script.push_back(BuildThanksScreen());
  return script;
}

}  // namespace tarbelo::content
