// SPDX-License-Identifier: GPL-3.0-or-later
// The issue's navigation, run headless from the title on a scripted console: which screens the
// reader sees for which keys, including what follows from traps that outlive their screens.

#include <gtest/gtest.h>

#include "content/issue.hpp"
#include "engine/engine.hpp"
#include "support/scripted_console.hpp"

namespace tarbelo::engine {
namespace {

using content::kMainMenu;
using content::kThanksScreen;
using content::kTitleScreen;
using content::PageScreen;
using namespace std::chrono_literals;
using testing::EscapeKey;
using testing::FunctionKey;
using testing::Letter;
using Screens = std::vector<EntryPoint>;

class Navigation : public ::testing::Test {
 protected:
  std::optional<RunEnd> Run() {
    Engine engine(script_, services_);
    engine.SetObserver(&console_);
    return console_.RunToEnd(engine);
  }
  // Presses each key once the screen it lands on is waiting.
  void Keys(std::vector<screen::KeyEvent> keys) {
    for (const auto& key : keys) console_.WhenWaiting(key);
  }
  const Screens& Visited() const { return console_.Visited(); }

  static const Script& Issue() {
    static const Script script = content::BuildIssue();
    return script;
  }

  const Script& script_ = Issue();
  testing::ScriptedConsole console_;
  screen::ScreenServices services_{console_};
};

const screen::KeyEvent kF1 = FunctionKey(1);
const screen::KeyEvent kF2 = FunctionKey(2);
const screen::KeyEvent kF3 = FunctionKey(3);
const screen::KeyEvent kF4 = FunctionKey(4);
const screen::KeyEvent kF10 = FunctionKey(10);
const screen::KeyEvent kEsc = EscapeKey();

TEST_F(Navigation, AnyKeyOnTheTitleStopsAtTheMenu) {
  Keys({Letter('a')});
  Run();
  EXPECT_EQ(Visited(), (Screens{kTitleScreen, kMainMenu}));
}

TEST_F(Navigation, F1OnTheTitleIsAnOrdinaryKey) {
  Keys({kF1});
  Run();
  EXPECT_EQ(Visited(), (Screens{kTitleScreen, kMainMenu}));
}

TEST_F(Navigation, EscapeOnTheTitleLandsOnChapterOneWithMenuKeysStillOrdinary) {
  Keys({kEsc, kF3, kF4, kF10, kF1});
  Run();
  EXPECT_EQ(Visited(), (Screens{kTitleScreen, kMainMenu, PageScreen(1, 1), PageScreen(1, 2)}));
}

TEST_F(Navigation, EachMenuKeyOpensItsChapter) {
  const std::pair<screen::KeyEvent, EntryPoint> cases[] = {
      {kF1, PageScreen(1, 1)}, {kF2, PageScreen(2, 1)}, {kF3, PageScreen(3, 1)},
      {kF4, PageScreen(4, 1)}, {kF10, kThanksScreen},   {kEsc, PageScreen(1, 1)}};
  for (const auto& [key, target] : cases) {
    SCOPED_TRACE(target);
    testing::ScriptedConsole console;
    screen::ScreenServices services(console);
    Engine engine(Issue(), services);
    engine.SetObserver(&console);
    console.WhenWaiting(Letter('a')).WhenWaiting(key);
    console.RunToEnd(engine);
    EXPECT_EQ(console.Visited(), (Screens{kTitleScreen, kMainMenu, target}));
  }
}

TEST_F(Navigation, TwentyThreeEscapesWalkThePagesAndTheAcknowledgementsEndTheRun) {
  console_.WhenWaiting(Letter('a'));
  for (int i = 0; i < 23; ++i) console_.WhenWaiting(kEsc);
  EXPECT_EQ(Run(), RunEnd::EndProgram);
  Screens all;
  for (EntryPoint s = 0; s < content::kScreenCount; ++s) all.push_back(s);
  EXPECT_EQ(Visited(), all);
  EXPECT_TRUE(console_.Ended());
  EXPECT_GE(console_.Now(), 5930ms);  // the box stayed its six seconds
  EXPECT_LE(console_.Now(), 5990ms);
}

TEST_F(Navigation, F1TwiceQuicklyShowsPageTwoTwice) {
  // The second press comes while page 2 is being drawn, with F1 suspended.
  Keys({Letter('a'), kF1, kF1});
  console_.WhenEntering(PageScreen(1, 2), {kF1}, 3);
  Run();
  EXPECT_EQ(Visited(), (Screens{kTitleScreen, kMainMenu, PageScreen(1, 1), PageScreen(1, 2),
                                PageScreen(1, 2)}));
}

TEST_F(Navigation, ChapterTwoPageEightRoundTrip) {
  Keys({Letter('a'), kF2, kF1, kF1, kF1, kF1, kF1, kF1, kF1});
  Keys({kF1, kF2});  // F1 on page 8 is suspended; page 7 sends the reader back
  Run();
  Screens expected{kTitleScreen, kMainMenu};
  for (int page = 1; page <= 8; ++page) expected.push_back(PageScreen(2, page));
  expected.push_back(PageScreen(2, 7));
  expected.push_back(PageScreen(2, 8));
  EXPECT_EQ(Visited(), expected);
}

TEST_F(Navigation, F1OnALastPageReachedByEscapeDrawsItAgain) {
  Keys({Letter('a'), kF2, kF1, kF1, kF1, kF1, kF1, kF1, kEsc, kF1});
  Run();
  EXPECT_EQ(Visited().back(), PageScreen(2, 8));
  EXPECT_EQ(Visited()[Visited().size() - 2], PageScreen(2, 8));
}

TEST_F(Navigation, F3OnAChapterFirstPageKeepsItsLastBinding) {
  // From the menu F3 still leads to chapter 3; back from page 2 it leads to the menu.
  Keys({Letter('a'), kF1, kF3});
  Run();
  EXPECT_EQ(Visited().back(), PageScreen(3, 1));

  testing::ScriptedConsole console;
  screen::ScreenServices services(console);
  Engine engine(Issue(), services);
  engine.SetObserver(&console);
  for (auto key : {Letter('a'), kF1, kF1, kF2, kF3}) console.WhenWaiting(key);
  console.RunToEnd(engine);
  EXPECT_EQ(console.Visited(), (Screens{kTitleScreen, kMainMenu, PageScreen(1, 1), PageScreen(1, 2),
                                        PageScreen(1, 1), kMainMenu}));
}

TEST_F(Navigation, F4AndF10WorkOnEveryPageAfterAFullMenuPass) {
  Keys({Letter('a'), kF1, kF1, kF4});
  Run();
  EXPECT_EQ(Visited().back(), PageScreen(4, 1));
}

TEST_F(Navigation, F10OnEveryPageOpensTheAcknowledgements) {
  // Each page reached from the menu by Escapes, after the menu's first pass armed F10.
  for (EntryPoint page = PageScreen(1, 1); page < kThanksScreen; ++page) {
    SCOPED_TRACE(page);
    testing::ScriptedConsole console;
    screen::ScreenServices services(console);
    Engine engine(Issue(), services);
    engine.SetObserver(&console);
    console.WhenWaiting(Letter('a'));
    for (EntryPoint at = kMainMenu; at < page; ++at) console.WhenWaiting(kEsc);
    console.WhenWaiting(kF10);
    EXPECT_EQ(console.RunToEnd(engine), RunEnd::EndProgram);
    ASSERT_GE(console.Visited().size(), 2u);
    EXPECT_EQ(console.Visited()[console.Visited().size() - 2], page);
    EXPECT_EQ(console.Visited().back(), kThanksScreen);
  }
}

TEST_F(Navigation, AUsedMenuKeyIsSuspendedUntilTheMenuArmsItAgain) {
  // F4 left the menu; pressed on a page it does nothing, and the next menu visit fires it.
  Keys({Letter('a'), kF4, kF4, kF2});
  Run();
  EXPECT_EQ(Visited(),
            (Screens{kTitleScreen, kMainMenu, PageScreen(4, 1), kMainMenu, PageScreen(4, 1)}));
}

TEST_F(Navigation, F2DuringTheAcknowledgementsReachedByF10OpensChapterTwo) {
  Keys({Letter('a'), kF10});
  console_.At(3s, {kF2});
  Run();
  EXPECT_EQ(Visited(), (Screens{kTitleScreen, kMainMenu, kThanksScreen, PageScreen(2, 1)}));
}

TEST_F(Navigation, ASuspendedKeyEndsTheAcknowledgementsWaitAndTheRun) {
  Keys({Letter('a'), kF10});
  console_.At(2s, {kF10});
  EXPECT_EQ(Run(), RunEnd::EndProgram);
  EXPECT_EQ(Visited(), (Screens{kTitleScreen, kMainMenu, kThanksScreen}));
  EXPECT_TRUE(console_.Ended());
  EXPECT_EQ(console_.Now(), 2s);
}

TEST_F(Navigation, AnArmedKeyCutsADrawingShort) {
  Keys({Letter('a'), kF1});
  console_.WhenEntering(PageScreen(1, 1), {kF2}, 40);  // F2 is armed since the menu
  Run();
  EXPECT_EQ(Visited(), (Screens{kTitleScreen, kMainMenu, PageScreen(1, 1), PageScreen(2, 1)}));
}

TEST_F(Navigation, EscapesTypedDuringDrawingAdvanceOneScreenEach) {
  // Shift ends the title's wait and leaves nothing to read, so the menu's first pass reads the
  // first Escape and arms nothing.
  Keys({testing::Press(screen::scan::kLeftShift, 0, screen::kShiftHeld)});
  console_.WhenEntering(kMainMenu, {kEsc, kEsc, kEsc}, 5);
  Keys({kF4});  // the menu ran no full pass, so F4 is still an ordinary key
  Run();
  EXPECT_EQ(Visited(), (Screens{kTitleScreen, kMainMenu, PageScreen(1, 1), PageScreen(1, 2),
                                PageScreen(1, 3)}));
}

TEST_F(Navigation, F5ToF9AreNeverArmed) {
  Keys({Letter('a'), kF1, FunctionKey(5), FunctionKey(9), FunctionKey(7)});
  Run();
  EXPECT_EQ(Visited().back(), PageScreen(1, 1));
  EXPECT_FALSE(services_.Traps().Slot(5).watched);
}

TEST_F(Navigation, RedirectedInputDrivesTheWaitLoopsAndItsEndEndsTheRun) {
  console_.RedirectStdin(
      "\x1B\x1B"
      "x\x1B");
  EXPECT_EQ(Run(), RunEnd::EndOfInput);
  // The title's wait ends at once: nothing could end it. Then each Escape advances a screen.
  EXPECT_EQ(Visited(), (Screens{kTitleScreen, kMainMenu, PageScreen(1, 1), PageScreen(1, 2),
                                PageScreen(1, 3)}));
  EXPECT_TRUE(console_.Ended());
}

}  // namespace
}  // namespace tarbelo::engine
