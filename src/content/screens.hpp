// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each screen of the issue, built as its script.

#include "engine/script.hpp"

namespace tarbelo::content {

engine::ScreenScript BuildTitleScreen();
engine::ScreenScript BuildMainMenu();
engine::ScreenScript BuildArticlePage(int chapter, int page);
engine::ScreenScript BuildThanksScreen();

}  // namespace tarbelo::content

#include "content/screen_builder.hpp"
