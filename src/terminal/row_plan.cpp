// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/row_plan.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tarbelo::terminal {
namespace {

// A glyph's bit, which the masks below never leave.
constexpr auto kNever = static_cast<CellBits>(1u << kGlyphShift);

// What ForPen compares cells with: the whole attribute of printable ASCII in the pen's colours,
// and the background bits of a space on the pen's background (kNever: none).
struct PlainPen {
  CellBits text_attribute = kNever;
  CellBits space_background = kNever;
};

PlainPen PlainPenOf(PenKey key) {
  if (key == kUnknownPen) return {};
  const Pen pen = PenOf(key);
  if (pen.reverse || pen.background < 0) return {};
  PlainPen plain;
  plain.space_background = BitsOf({0x00, static_cast<std::uint8_t>(pen.background << 4)});
  if (pen.foreground >= 0) {
    plain.text_attribute = BitsOf({0x00, static_cast<std::uint8_t>((pen.background << 4) |
                                                                   pen.foreground |
                                                                   (pen.blink ? 0x80 : 0))});
  }
  return plain;
}

}  // namespace

void RowPlan::Load(const screen::Cell* now, const screen::Cell* was, int shown_columns) {
  std::array<CellBits, screen::kColumns> before;
  std::memcpy(bits.data(), now, sizeof bits);
  std::memcpy(before.data(), was, sizeof before);
  for (std::size_t c = 0; c < bits.size(); ++c) {
    changed[c] = Look(bits[c]) != Look(before[c]);
    glyphs[c] = static_cast<char>(GlyphOf(bits[c]));
  }
  // A pass of its own over the glyph bytes, in byte arithmetic, keeps both loops vector code.
  std::uint8_t block_or_shade = 0;
  for (const char glyph : glyphs) {
    const auto code = static_cast<std::uint8_t>(glyph);
    block_or_shade |= static_cast<std::uint8_t>((static_cast<std::uint8_t>(code - 0xB0u) < 3) |
                                                (static_cast<std::uint8_t>(code - 0xDBu) < 5));
  }
  shaded = block_or_shade != 0;
  columns = shown_columns;
  std::fill(changed.begin() + columns, changed.end(), std::uint8_t{0});
}

// Sixteen-bit arithmetic only, and bitwise logic rather than && and ||, keep these loops
// branch-free and vectorizable.
void RowPlan::ForPen(PenKey pen) {
  const PlainPen p = PlainPenOf(pen);
  for (std::size_t c = 0; c < bits.size(); ++c) {
    const CellBits cell = bits[c];
    const CellBits glyph = GlyphOf(cell);
    const bool printable = static_cast<CellBits>(glyph - 0x21u) < CellBits{0x7F - 0x21};
    const bool text = printable & (static_cast<CellBits>(cell & kAttributeBits) == p.text_attribute);
    const bool space =
        (glyph == 0x20) & (static_cast<CellBits>(cell & kBackgroundOfBits) == p.space_background);
    plain[c] = static_cast<std::uint8_t>(text | space);
  }
  std::fill(plain.begin() + columns, plain.end(), std::uint8_t{0});
  for (std::size_t c = 0; c < bits.size(); ++c) {
    one_byte[c] = plain[c] & (changed[c] | changed[c + 1] | (plain[c + 1] & changed[c + 2]));
  }
}

}  // namespace tarbelo::terminal
