// SPDX-License-Identifier: GPL-3.0-or-later
// A whole page flip as the program does it after a key: the engine draws the next page into the
// model and the renderer turns the change into bytes. The program sleeps between keys while other
// programs use the machine, so the flip also runs with its caches first taken by other work.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "content/issue.hpp"
#include "engine/engine.hpp"
#include "screen/services.hpp"
#include "support/stub_console.hpp"
#include "terminal/renderer.hpp"

namespace {

using namespace tarbelo;

// Larger than this machine's per-core caches: touching it pushes the flip's code and data out.
void TakeTheCaches() {
  static std::vector<char> other_work(8 << 20);
  for (std::size_t i = 0; i < other_work.size(); i += 64) ++other_work[i];
  benchmark::ClobberMemory();
}

void Flip(benchmark::State& state, bool cold) {
  const engine::Script script = content::BuildIssue();
  testing::StubConsole console;
  screen::ScreenServices services(console);
  engine::Engine engine(script, services);
  terminal::Renderer renderer(true, 25, 80);
  std::string out;
  out.reserve(16384);
  engine.Draw(content::kTitleScreen);
  std::size_t flips = 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      TakeTheCaches();
      state.ResumeTiming();
    }
    engine.Draw(content::PageScreen(1, 1 + static_cast<int>(++flips % 2)));
    out.clear();
    renderer.Frame(services.Screen().Cells(), out);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_FlipWarm(benchmark::State& state) {
  Flip(state, false);
}
void BM_FlipCold(benchmark::State& state) {
  Flip(state, true);
}
BENCHMARK(BM_FlipWarm);
BENCHMARK(BM_FlipCold);

}  // namespace
