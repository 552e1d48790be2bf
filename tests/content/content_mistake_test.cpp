// SPDX-License-Identifier: GPL-3.0-or-later
// A mistake in the data stops the build of the script with a message that names it; the
// WebAssembly build has no exceptions, so it must not be thrown and left uncaught.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/banner_font.hpp"
#include "content/catalogue.hpp"
#include "content/cp437_text.hpp"

namespace tarbelo::content {
namespace {

struct MistakeCase {
  const char* name;
  std::function<void()> mistake;
  const char* message;
};

TEST(ContentMistakeDeathTest, StopsWithAMessageNamingTheMistake) {
  const MistakeCase cases[] = {
      {"letter outside the banner font", [] { (void)BannerRow("Z", 0); },
       "no block letter for this character"},
      {"character with no glyph", [] { (void)Cp437("\xE2\x82\xAC"); }, "no code page 437 glyph"},
      {"UTF-8 cut short", [] { (void)Cp437("a\xC3"); }, "truncated UTF-8"},
      {"chapter that does not exist", [] { (void)ChapterAt(5); }, "no such chapter"},
      {"page that does not exist", [] { (void)LayoutOf(2, 9); }, "no such page"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DEATH(c.mistake(), std::string("mistake in the issue's content: ") + c.message);
  }
}

}  // namespace
}  // namespace tarbelo::content
