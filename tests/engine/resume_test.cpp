// SPDX-License-Identifier: GPL-3.0-or-later
// The resumable run: what it says it waits for at each kind of wait, and that resuming it before
// anything has arrived changes nothing.

#include <gtest/gtest.h>

#include "content/issue.hpp"
#include "engine/engine.hpp"
#include "screen/tick_clock.hpp"
#include "support/scripted_console.hpp"

namespace tarbelo::engine {
namespace {

using namespace std::chrono_literals;
using screen::KeyEvent;
using screen::Wait;
using testing::EscapeKey;
using testing::FunctionKey;
using testing::Letter;
using Kind = Wait::Kind;

const Script& Issue() {
  static const Script script = content::BuildIssue();
  return script;
}

// A screen whose second step is refused, and a screen after it.
const Script& Refused() {
  static const Script script = {{"refused", {step::Enter{}, step::Locate{26, 1}}},
                                {"next", {step::Enter{}}}};
  return script;
}

// The six seconds of the acknowledgements, entered at `start`: 109 ticks of the PC timer.
std::chrono::nanoseconds ThanksDeadline(std::chrono::nanoseconds start) {
  return screen::TickTime(screen::TicksAt(start) + 109);
}

struct WaitCase {
  const char* name;
  const Script* script;
  std::optional<std::string> stdin_bytes;  // redirected standard input, still open
  // Keys typed, and the virtual time then, before each Resume after the first.
  std::vector<std::pair<std::chrono::nanoseconds, std::vector<KeyEvent>>> rounds;
  EntryPoint screen;
  Wait wait;
  bool paused = false;
};

// What a resume leaves behind, to compare.
struct State {
  Wait wait;
  screen::CellGrid cells;
  int cursor_row = 1;
  int cursor_column = 1;
  std::size_t visits = 0;
  bool paused = false;
  int buffered = 0;
  friend bool operator==(const State&, const State&) = default;
};

State ResumeOnce(Engine& engine, const screen::ScreenServices& services,
                 const testing::ScriptedConsole& console) {
  const Wait wait = engine.Resume();
  const auto& screen = services.Screen();
  return {wait,
          screen.Cells(),
          screen.CursorRow(),
          screen.CursorColumn(),
          console.Visited().size(),
          services.Paused(),
          services.Buffer().Size()};
}

const KeyEvent kCtrlNumLock = testing::Press(screen::scan::kNumLock, 0, screen::kCtrlHeld);

TEST(Resume, SaysWhatTheRunWaitsForAndResumingEarlyChangesNothing) {
  const WaitCase cases[] = {
      {"the title waits for any key", &Issue(), {}, {}, content::kTitleScreen, {Kind::KeyEvent}},
      {"the menu rests in its wait loop",
       &Issue(),
       {},
       {{0ns, {Letter('a')}}},
       content::kMainMenu,
       {Kind::KeyEvent}},
      {"a page rests in its wait loop",
       &Issue(),
       {},
       {{0ns, {Letter('a')}}, {0ns, {FunctionKey(2)}}},
       content::PageScreen(2, 1),
       {Kind::KeyEvent}},
      {"the pause waits for a key",
       &Issue(),
       {},
       {{0ns, {Letter('a')}}, {0ns, {FunctionKey(1)}}, {0ns, {kCtrlNumLock}}},
       content::PageScreen(1, 1),
       {Kind::KeyEvent},
       true},
      {"a key that the pause takes leaves it waiting",
       &Issue(),
       {},
       {{0ns, {Letter('a')}},
        {0ns, {kCtrlNumLock}},
        {0ns, {testing::Press(screen::scan::kCapsLock)}}},
       content::kMainMenu,
       {Kind::KeyEvent},
       true},
      {"the acknowledgements wait six seconds",
       &Issue(),
       {},
       {{0ns, {Letter('a')}}, {2s, {FunctionKey(10)}}},
       content::kThanksScreen,
       {Kind::Time, ThanksDeadline(2s)}},
      {"the six seconds go on when resumed before their time",
       &Issue(),
       {},
       {{0ns, {Letter('a')}}, {2s, {FunctionKey(10)}}, {7s, {}}},  // resumed 5 s into the six
       content::kThanksScreen,
       {Kind::Time, ThanksDeadline(2s)}},
      {"the error stop first throws keys away for 300 ms",
       &Refused(),
       {},
       {},
       0,
       {Kind::Time, 300ms}},
      {"then waits for any key", &Refused(), {}, {{300ms, {}}}, 0, {Kind::KeyEvent}},
      {"a key ends the error stop with status 1",
       &Refused(),
       {},
       {{300ms, {}}, {400ms, {Letter('a')}}},
       0,
       {Kind::End, {}, 1}},
      {"a wait loop with nothing yet to read from redirected input",
       &Issue(),
       "\x1B",
       {{0ns, {Letter('a')}}},
       content::PageScreen(1, 1),
       {Kind::StdinByte}},
      {"the acknowledgements end the run with status 0",
       &Issue(),
       {},
       {{0ns, {Letter('a')}}, {0ns, {FunctionKey(10)}}, {ThanksDeadline(0ns), {}}},
       content::kThanksScreen,
       {Kind::End, {}, 0}},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScriptedConsole console;
    console.KeepKeyboard();
    if (c.stdin_bytes) {
      console.RedirectStdin(*c.stdin_bytes);
      console.KeepStdinOpen();
    }
    screen::ScreenServices services(console);
    Engine engine(*c.script, services);
    engine.SetObserver(&console);
    State state = ResumeOnce(engine, services, console);
    for (const auto& [when, keys] : c.rounds) {
      console.AdvanceTo(when);
      console.TypedAhead(keys);
      state = ResumeOnce(engine, services, console);
    }
    EXPECT_EQ(state.wait, c.wait);
    EXPECT_EQ(console.Visited().back(), c.screen);
    EXPECT_EQ(state.paused, c.paused);
    const int presents = console.Presents();
    EXPECT_TRUE(ResumeOnce(engine, services, console) == state) << "resumed with nothing new";
    // A run that waits shows its screen each time it stops; an ended one shows nothing more.
    EXPECT_EQ(console.Presents(), presents + (c.wait.kind == Kind::End ? 0 : 1));
  }
}

}  // namespace
}  // namespace tarbelo::engine
