// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a cell looks like on the terminal, and a cell's two bytes read as one number so that a
// row can be compared and sorted a whole register at a time.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "screen/cell.hpp"

namespace tarbelo::terminal {

// 0x00, 0x20 and 0xFF all show an empty cell of the background colour.
constexpr bool IsBlank(std::uint8_t glyph) {
  return glyph == 0x00 || glyph == 0x20 || glyph == 0xFF;
}
// The same as a table: one load in the per-cell loops instead of three compares.
inline constexpr std::array<bool, 256> kBlank = [] {
  std::array<bool, 256> blank{};
  for (int code = 0; code < 256; ++code) {
    blank[static_cast<std::size_t>(code)] = IsBlank(static_cast<std::uint8_t>(code));
  }
  return blank;
}();

// A cell as one number, as it lies in memory. Which of its bytes is the glyph depends on the
// machine's byte order, so every mask below is taken from the cell's own layout.
using CellBits = std::uint16_t;
static_assert(sizeof(screen::Cell) == sizeof(CellBits));

constexpr CellBits BitsOf(screen::Cell cell) {
  return std::bit_cast<CellBits>(cell);
}
inline constexpr CellBits kGlyphBits = BitsOf({0xFF, 0x00});
inline constexpr CellBits kAttributeBits = BitsOf({0x00, 0xFF});
inline constexpr CellBits kBackgroundOfBits = BitsOf({0x00, 0x70});
inline constexpr int kGlyphShift = std::countr_zero(kGlyphBits);
static_assert((kGlyphBits | kAttributeBits) == 0xFFFF && (kGlyphBits & kAttributeBits) == 0);

constexpr CellBits GlyphOf(CellBits bits) {
  return static_cast<CellBits>((bits & kGlyphBits) >> kGlyphShift);
}

// What a cell looks like: a blank shows only its background. Compares, not the table, so that
// a loop over a row compiles to vector code.
constexpr CellBits Look(CellBits bits) {
  return IsBlank(static_cast<std::uint8_t>(GlyphOf(bits)))
             ? static_cast<CellBits>(BitsOf({0x20, 0x00}) | (bits & kBackgroundOfBits))
             : bits;
}

// The cell layout as these masks read it, whatever the byte order.
static_assert(GlyphOf(BitsOf({0x41, 0x1F})) == 0x41);
static_assert(Look(BitsOf({0xFF, 0x9E})) == BitsOf({0x20, 0x10}));

// Block and shade glyphs (0xB0-0xB2, 0xDB-0xDF): with a scalable font a terminal may draw them a
// pixel past their cell, where printing a blank over them leaves a faint line; only an erase
// clears the whole area. As sixteen-bit arithmetic, for loops over a row that compile to vector
// code.
constexpr CellBits BlockOrShadeBit(CellBits glyph) {
  return static_cast<CellBits>((static_cast<CellBits>(glyph - 0xB0u) < 3) |
                               (static_cast<CellBits>(glyph - 0xDBu) < 5));
}
constexpr bool IsBlockOrShade(std::uint8_t glyph) {
  return BlockOrShadeBit(glyph) != 0;
}

// Whether any of `count` cells shows a block or shade glyph.
inline bool AnyBlockOrShade(const CellBits* bits, std::size_t count) {
  CellBits any = 0;
  for (std::size_t i = 0; i < count; ++i) any |= BlockOrShadeBit(GlyphOf(bits[i]));
  return any != 0;
}

// Whether a block or shade glyph of `was` becomes a blank in `now`.
inline bool LosesBlockOrShade(const screen::Cell* was, const screen::Cell* now, int columns) {
  for (int c = 0; c < columns; ++c) {
    if (IsBlockOrShade(was[c].glyph) && IsBlank(now[c].glyph)) return true;
  }
  return false;
}

}  // namespace tarbelo::terminal
