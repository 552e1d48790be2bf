// How fast and how compact the renderer's frames are: a page flip, a frame with no change and a
// full repaint, with the flip's bytes set against the least any renderer could send.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "screen/cell.hpp"
#include "terminal/renderer.hpp"

namespace {

using tarbelo::screen::CellGrid;
using tarbelo::terminal::PerfectDiffBytes;
using tarbelo::terminal::Renderer;

void Write(CellGrid& grid, int row, int column, std::string_view cp437, std::uint8_t attribute) {
  for (char c : cp437) {
    if (column > tarbelo::screen::kColumns) return;
    grid.At(row, column++) = {static_cast<std::uint8_t>(c), attribute};
  }
}

// A magazine page: red-on-black text in a double-line frame; `seed` picks the body text.
CellGrid Page(int seed) {
  static constexpr std::string_view kWords[] = {"la",
                                                "revista",
                                                "electr\x82nica",
                                                "se",
                                                "lee",
                                                "en",
                                                "pantalla",
                                                "con",
                                                "colores",
                                                "y",
                                                "cajas",
                                                "dise\xA4o",
                                                "p\xA0gina",
                                                "cap\xA1tulo",
                                                "m\xA3sica",
                                                "de",
                                                "art\xA1"
                                                "culo",
                                                "el",
                                                "nuestra",
                                                "informaci\xA2n",
                                                "programa",
                                                "teclado",
                                                "a\xA4o",
                                                "n\xA3"
                                                "mero"};
  constexpr std::uint8_t kRedOnBlack = 0x04;
  CellGrid grid;
  grid.cells.fill({' ', kRedOnBlack});
  Write(grid, 1, 1, "\xC9" + std::string(78, '\xCD') + "\xBB", kRedOnBlack);
  Write(grid, 25, 1, "\xC8" + std::string(78, '\xCD') + "\xBC", kRedOnBlack);
  for (int row = 2; row <= 24; ++row) {
    Write(grid, row, 1, "\xBA", kRedOnBlack);
    Write(grid, row, 80, "\xBA", kRedOnBlack);
  }
  Write(grid, 2, 3, " TARBELO ORBENATILA ", 0x1F);
  unsigned state = static_cast<unsigned>(seed) * 2654435761u + 12345u;
  for (int row = 4; row <= 22; ++row) {
    std::string line;
    while (true) {
      state = state * 1103515245u + 12345u;
      const std::string_view word = kWords[(state >> 16) % std::size(kWords)];
      if (line.size() + word.size() + 1 > 74) break;
      line += std::string(word) + " ";
    }
    Write(grid, row, 4, line, kRedOnBlack);
  }
  Write(grid, 24, 30, "Pulse una tecla", 0x8E);
  return grid;
}

void BM_PageFlip(benchmark::State& state) {
  const CellGrid pages[2] = {Page(1), Page(2)};
  Renderer renderer(true, 25, 80);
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
  const auto perfect = static_cast<double>(PerfectDiffBytes(pages[0], pages[1], true));
  const double per_flip = static_cast<double>(bytes) / static_cast<double>(flips);
  state.counters["bytes_per_flip"] = per_flip;
  state.counters["perfect_bytes"] = perfect;
  state.counters["vs_perfect"] = per_flip / perfect;
}
BENCHMARK(BM_PageFlip);

void BM_NoChange(benchmark::State& state) {
  const CellGrid page = Page(1);
  Renderer renderer(true, 25, 80);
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
