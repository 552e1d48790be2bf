// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One row of a frame, worked out for all its cells at once in straight passes that compile to
// vector code. On a page flip most cells change, and a branch per cell on whether it changed or
// fits the pen mispredicts at every coincidence of the two texts.

#include <array>
#include <cstdint>

#include "screen/cell.hpp"
#include "terminal/cell_look.hpp"
#include "terminal/pen.hpp"

namespace tarbelo::terminal {

struct RowPlan {
  static constexpr int kSize = screen::kColumns + 2;  // zeros past the last column end scans
  std::array<CellBits, screen::kColumns> bits{};
  std::array<char, screen::kColumns> glyphs{};
  std::array<std::uint8_t, kSize> changed{};
  std::array<std::uint8_t, kSize> plain{};
  // Cells a run sends as their own byte: plain, and changed or in a gap of one or two unchanged
  // cells before a changed one (sending them again is cheaper than the shortest move, 3 bytes).
  std::array<std::uint8_t, kSize> one_byte{};
  int columns = 0;
  bool shaded = false;  // some cell of the row (shown or not) holds a block or shade glyph

  // The row `now` as it replaces `was`, of which the terminal shows `shown_columns`.
  void Load(const screen::Cell* now, const screen::Cell* was, int shown_columns);
  // The plain and one-byte cells for `pen`: printable ASCII in the pen's colours and spaces on
  // its background, which show as their own byte without a change of pen.
  void ForPen(PenKey pen);
};

}  // namespace tarbelo::terminal
