// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Issue No 1 as a script of 25 screens, in script order.

#include "engine/script.hpp"

namespace tarbelo::content {

// Places of the screens in the script.
inline constexpr engine::EntryPoint kTitleScreen = 0;
inline constexpr engine::EntryPoint kMainMenu = 1;
inline constexpr engine::EntryPoint kThanksScreen = 24;
inline constexpr int kScreenCount = 25;

// The first page of chapter 1-4, and page k (from 1) of chapter n.
engine::EntryPoint ChapterStart(int chapter);
inline engine::EntryPoint PageScreen(int chapter, int page) {
  return static_cast<engine::EntryPoint>(ChapterStart(chapter) + page - 1);
}

engine::Script BuildIssue();

}  // namespace tarbelo::content
