// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the script's hot paths: a PollEvents with nothing noted (after every step), one
// full pass of the menu's wait loop, a transfer from a fired key trap, a whole page drawn, and a
// million page flips, which must allocate nothing.

#include <benchmark/benchmark.h>

#include "content/issue.hpp"
#include "engine/allocation_counter.hpp"
#include "engine/engine.hpp"
#include "screen/services.hpp"
#include "support/stub_console.hpp"

namespace {

using namespace tarbelo;

using QuietConsole = testing::StubConsole;

screen::KeyEvent PressOf(std::uint8_t scan, std::uint8_t character = 0,
                         std::uint8_t modifiers = 0) {
  return {scan, character, modifiers, true, false, false};
}

void BM_PollEventsNothingNoted(benchmark::State& state) {
  QuietConsole console;
  screen::ScreenServices services(console);
  for (auto _ : state) benchmark::DoNotOptimize(services.PollEvents());
}
BENCHMARK(BM_PollEventsNothingNoted);

// The run rests on the menu; each round a Shift press wakes it for one full pass of the wait
// loop (read, then arm and bind every menu key, with a poll after each call) and it rests again.
void BM_MenuWaitLoopFullPass(benchmark::State& state) {
  const engine::Script script = content::BuildIssue();
  QuietConsole console;
  screen::ScreenServices services(console);
  engine::Engine engine(script, services);
  engine.Resume();
  console.Press(PressOf(30, 'a'));  // leaves the title for the menu
  engine.Resume();
  const screen::KeyEvent shift = PressOf(screen::scan::kLeftShift, 0, screen::kShiftHeld);
  for (auto _ : state) {
    console.Press(shift);
    benchmark::DoNotOptimize(engine.Resume());
  }
}
BENCHMARK(BM_MenuWaitLoopFullPass);

class EntryCounter : public engine::EngineObserver {
 public:
  void OnEnter(engine::EntryPoint) override { ++entries; }
  long entries = 0;
};

// F1 and F2 by turns, one press each time the run waits: a million page flips, each drawing a
// whole page. The run keeps no return point, so the flips allocate nothing.
void BM_MillionFlips(benchmark::State& state) {
  const engine::Script script = content::BuildIssue();
  constexpr long kFlips = 1'000'000;
  for (auto _ : state) {
    QuietConsole console;
    screen::ScreenServices services(console);
    engine::Engine engine(script, services);
    EntryCounter counter;
    engine.SetObserver(&counter);
    engine.Resume();
    const long before = testing::AllocationCount();
    for (long flip = 0; flip < kFlips; ++flip) {
      console.Press(PressOf(static_cast<std::uint8_t>(screen::scan::kF1 + flip % 2)));
      engine.Resume();
    }
    const long allocations = testing::AllocationCount() - before;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["screens entered"] = static_cast<double>(counter.entries);
    if (allocations != 0) state.SkipWithError("the flips allocated");
  }
}
BENCHMARK(BM_MillionFlips)->Iterations(1)->Unit(benchmark::kMillisecond);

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
