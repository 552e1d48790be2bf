// SPDX-License-Identifier: GPL-3.0-or-later
// How fast and how compact the renderer's frames are: a flip between two pages of the issue, a
// frame with no change and a full repaint, with the flip's bytes set against a plain cell diff.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "content/issue.hpp"
#include "engine/engine.hpp"
#include "screen/cell.hpp"
#include "support/plain_diff.hpp"
#include "support/stub_console.hpp"
#include "terminal/renderer.hpp"

namespace {

using tarbelo::screen::CellGrid;
using tarbelo::terminal::Renderer;
using tarbelo::test_support::PlainDiffBytes;

// A page of the issue as the reader sees it: chapter 1, page `page`, drawn after the title.
CellGrid Page(int page) {
  static const tarbelo::engine::Script script = tarbelo::content::BuildIssue();
  tarbelo::testing::StubConsole console;
  tarbelo::screen::ScreenServices services(console);
  tarbelo::engine::Engine engine(script, services);
  engine.Draw(tarbelo::content::kTitleScreen);
  engine.Draw(tarbelo::content::PageScreen(1, page));
  return services.Screen().Cells();
}

void BM_PageFlip(benchmark::State& state) {
  const CellGrid pages[2] = {Page(1), Page(2)};
  Renderer renderer(true, 25, 80);
  renderer.SetSynchronized(true);  // as on the terminals that know the mode
  std::string out;
  renderer.Frame(pages[0], out);
  std::size_t bytes = 0;
  std::size_t flips = 0;
  for (auto _ : state) {
    out.clear();
    renderer.Frame(pages[++flips % 2], out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  const auto plain_diff = static_cast<double>(PlainDiffBytes(pages[0], pages[1], true));
  const double per_flip = static_cast<double>(bytes) / static_cast<double>(flips);
  state.counters["bytes_per_flip"] = per_flip;
  state.counters["plain_diff_bytes"] = plain_diff;
  state.counters["vs_plain_diff"] = per_flip / plain_diff;
}
BENCHMARK(BM_PageFlip);

// The title's banner of shade glyphs gives way to the menu: the rows it leaves are erased whole.
void BM_TitleToMenu(benchmark::State& state) {
  static const tarbelo::engine::Script script = tarbelo::content::BuildIssue();
  tarbelo::testing::StubConsole console;
  tarbelo::screen::ScreenServices services(console);
  tarbelo::engine::Engine engine(script, services);
  engine.Draw(tarbelo::content::kTitleScreen);
  const CellGrid title = services.Screen().Cells();
  engine.Draw(tarbelo::content::kMainMenu);
  const CellGrid menu = services.Screen().Cells();
  Renderer renderer(true, 25, 80);
  renderer.SetSynchronized(true);  // as on the terminals that know the mode
  std::string out;
  for (auto _ : state) {
    out.clear();
    renderer.Frame(title, out);
    out.clear();
    renderer.Frame(menu, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
  state.counters["plain_diff_bytes"] = static_cast<double>(PlainDiffBytes(title, menu, true));
}
BENCHMARK(BM_TitleToMenu);

void BM_NoChange(benchmark::State& state) {
  const CellGrid page = Page(1);
  Renderer renderer(true, 25, 80);
  renderer.SetSynchronized(true);  // as on the terminals that know the mode
  std::string out;
  renderer.Frame(page, out);
  for (auto _ : state) {
    out.clear();
    renderer.Frame(page, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_NoChange);

void BM_FullRepaint(benchmark::State& state) {
  const CellGrid page = Page(1);
  Renderer renderer(true, 25, 80);
  renderer.SetSynchronized(true);  // as on the terminals that know the mode
  std::string out;
  for (auto _ : state) {
    out.clear();
    renderer.Invalidate();
    renderer.Frame(page, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_FullRepaint);

}  // namespace
