// SPDX-License-Identifier: GPL-3.0-or-later
// The headless screens are what a real run shows: each screen of the issue, as it stands at the
// run's last wait on it (where the reader finds it waiting for a key), draws the same picture as
// the tool's screen.

#include "pictures/issue_screen.hpp"

#include <gtest/gtest.h>

#include <map>

#include "content/issue.hpp"
#include "engine/engine.hpp"
#include "pictures/svg_picture.hpp"
#include "support/scripted_console.hpp"

namespace tarbelo::pictures {
namespace {

using engine::EntryPoint;

// Keeps each screen of the run as it is at the last wait on it.
class LastWaits : public testing::ScriptedConsole {
 public:
  void Present(const screen::TextScreen& screen) override {
    shown_.insert_or_assign(current_, screen.Cells());
    ScriptedConsole::Present(screen);
  }
  void OnEnter(EntryPoint screen) override {
    current_ = screen;
    ScriptedConsole::OnEnter(screen);
  }
  const std::map<EntryPoint, screen::CellGrid>& Shown() const { return shown_; }

 private:
  EntryPoint current_ = 0;
  std::map<EntryPoint, screen::CellGrid> shown_;
};

TEST(IssueScreen, DrawsWhatARealRunShowsWhileItWaits) {
  // A key leaves the title for the menu; Escape leads on from every later screen to the next,
  // through every page to the acknowledgements, whose timed wait ends the run.
  LastWaits console;
  console.WhenWaiting(testing::Letter('x'));
  for (EntryPoint screen = content::kMainMenu; screen < content::kThanksScreen; ++screen) {
    console.WhenWaiting(testing::EscapeKey());
  }
  const engine::Script script = content::BuildIssue();
  screen::ScreenServices services(console);
  engine::Engine engine(script, services);
  engine.SetObserver(&console);
  console.RunToEnd(engine);

  for (EntryPoint screen = 0; screen < content::kScreenCount; ++screen) {
    SCOPED_TRACE(screen);
    const auto shown = console.Shown().find(screen);
    ASSERT_NE(shown, console.Shown().end()) << "the run never waited on this screen";
    EXPECT_TRUE(SvgPicture(IssueScreen(screen)) == SvgPicture(shown->second));
  }
}

}  // namespace
}  // namespace tarbelo::pictures
