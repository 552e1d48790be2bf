// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/issue_screen.hpp"

#include <variant>

#include "content/issue.hpp"
#include "engine/engine.hpp"
#include "screen/services.hpp"
#include "screen/tick_clock.hpp"
#include "support/quiet_console.hpp"

namespace tarbelo::pictures {

namespace {

// Draw stops at a screen's first wait. A timed pause only delays what comes after it, so the
// picture leaves the pauses out and shows the screen once it is finished; a wait for a key
// stays, as that is where the reader finds the screen.
engine::Script WithoutTimedPauses(engine::Script script) {
  for (engine::ScreenScript& screen : script) {
    std::erase_if(screen.steps, [](const engine::Step& step) {
      const auto* sleep = std::get_if<engine::step::SleepFor>(&step);
      return sleep != nullptr && screen::SleepTicks(sleep->seconds).has_value();
    });
  }
  return script;
}

}  // namespace

screen::CellGrid IssueScreen(engine::EntryPoint screen) {
  static const engine::Script script = WithoutTimedPauses(content::BuildIssue());
  support::QuietConsole console;
  screen::ScreenServices services(console);
  engine::Engine engine(script, services);
  // What the title leaves behind (its colour) is what a screen's clear blanks the cells with.
  if (screen != content::kTitleScreen) engine.Draw(content::kTitleScreen);
  engine.Draw(screen);
  return services.Screen().Cells();
}

}  // namespace tarbelo::pictures
