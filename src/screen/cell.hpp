// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One character cell of the PC text screen and the 25 x 80 grid of them.

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarbelo::screen {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kWindowBottom = 24;  // the text window is rows 1-24; row 25 never scrolls

// Bits 0-3 foreground 0-15, bits 4-6 background 0-7, bit 7 blink.
using CellAttribute = std::uint8_t;

inline constexpr int Foreground(CellAttribute a) {
  return a & 0x0F;
}
inline constexpr int Background(CellAttribute a) {
  return (a >> 4) & 0x07;
}
inline constexpr bool Blinks(CellAttribute a) {
  return (a & 0x80) != 0;
}

struct Cell {
  std::uint8_t glyph = 0x20;  // a code page 437 code
  CellAttribute attribute = 0x07;
  friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

// The cells in reading order; rows and columns count from 1 as everywhere in the program.
struct CellGrid {
  std::array<Cell, std::size_t{kRows} * kColumns> cells{};

  constexpr Cell& At(int row, int column) { return cells[Index(row, column)]; }
  constexpr const Cell& At(int row, int column) const { return cells[Index(row, column)]; }
  static constexpr std::size_t Index(int row, int column) {
    return static_cast<std::size_t>(row - 1) * kColumns + static_cast<std::size_t>(column - 1);
  }
  friend constexpr bool operator==(const CellGrid&, const CellGrid&) = default;
};

}  // namespace tarbelo::screen
