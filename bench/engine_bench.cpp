// The cost of the script's hot paths: a PollEvents with nothing noted (after every step), one
// full pass of the menu's wait loop, a transfer from a fired key trap, and a whole page drawn.

#include <benchmark/benchmark.h>

#include "content/issue.hpp"
#include "engine/engine.hpp"
#include "screen/services.hpp"
#include "support/stub_console.hpp"

namespace {

using namespace tarbelo;

using QuietConsole = testing::StubConsole;

void BM_PollEventsNothingNoted(benchmark::State& state) {
  QuietConsole console;
  screen::ScreenServices services(console);
  for (auto _ : state) benchmark::DoNotOptimize(services.PollEvents());
}
BENCHMARK(BM_PollEventsNothingNoted);

void BM_MenuWaitLoopFullPass(benchmark::State& state) {
  const engine::Script script = content::BuildIssue();
  QuietConsole console;
  screen::ScreenServices services(console);
  engine::Engine engine(script, services);
  const auto& loop = std::get<engine::step::WaitLoop>(script[content::kMainMenu].steps.back());
  const engine::Position at_menu{content::kMainMenu, script[content::kMainMenu].steps.size() - 1};
  bool read_nothing = false;
  for (auto _ : state) benchmark::DoNotOptimize(engine.WaitLoopPass(loop, at_menu, &read_nothing));
}
BENCHMARK(BM_MenuWaitLoopFullPass);

// F1 pressed on a page whose pass armed and bound it: the watcher takes the press, PollEvents
// queues and fires it. The trap is armed again for the next round, as the next page's pass does.
void BM_Transfer(benchmark::State& state) {
  QuietConsole console;
  screen::ScreenServices services(console);
  const screen::KeyEvent f1{screen::scan::kF1, 0, 0, true, false, false};
  if (!services.ArmKeyTrap(1) || !services.BindKeyTrap(1, 3)) state.SkipWithError("refused");
  for (auto _ : state) {
    console.Press(f1);
    benchmark::DoNotOptimize(services.PollEvents());
    benchmark::DoNotOptimize(services.ArmKeyTrap(1));
  }
}
BENCHMARK(BM_Transfer);

// A page drawn from its entry point to its wait loop: the clear, every print statement and the
// poll after each step; what a page flip costs before the frame is sent.
void BM_PageDraw(benchmark::State& state) {
  const engine::Script script = content::BuildIssue();
  QuietConsole console;
  screen::ScreenServices services(console);
  engine::Engine engine(script, services);
  const engine::EntryPoint page = content::PageScreen(1, 2);
  for (auto _ : state) engine.Draw(page);
}
BENCHMARK(BM_PageDraw);

}  // namespace
