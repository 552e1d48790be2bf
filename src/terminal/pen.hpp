// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The terminal's rendition (its SGR state), the one rule for the rendition that draws a cell,
// and the shortest SGR sequence from one rendition to another.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "screen/cell.hpp"
#include "terminal/cell_look.hpp"

namespace tarbelo::terminal {

struct Pen {
  std::int8_t foreground = -1;  // a PC colour 0-15, or -1 for the terminal's default
  std::int8_t background = -1;  // a PC colour 0-7, or -1 for the terminal's default
  bool blink = false;
  bool reverse = false;
  friend constexpr bool operator==(const Pen&, const Pen&) = default;
};

// A pen as one integer, so the per-cell loops compare and patch pens in a register.
using PenKey = std::uint32_t;
constexpr PenKey KeyOf(const Pen& pen) {
  return std::bit_cast<PenKey>(pen);
}
constexpr Pen PenOf(PenKey key) {
  return std::bit_cast<Pen>(key);
}
// What the terminal has is not known; no pen has this key, as its bools are not 0 or 1.
inline constexpr PenKey kUnknownPen = ~PenKey{0};
inline constexpr PenKey kDefaultPen = KeyOf(Pen{});

namespace pen_detail {
inline constexpr PenKey kBackgroundBits = KeyOf({0, -1, false, false});
inline constexpr PenKey kReverseBits = KeyOf({0, 0, false, true});
static_assert((kUnknownPen & kReverseBits) != 0);

// A non-blank's whole pen, by attribute.
inline constexpr std::array<PenKey, 256> kFullPens = [] {
  std::array<PenKey, 256> pens{};
  for (std::size_t a = 0; a < pens.size(); ++a) {
    const auto attribute = static_cast<screen::CellAttribute>(a);
    pens[a] = KeyOf({static_cast<std::int8_t>(screen::Foreground(attribute)),
                     static_cast<std::int8_t>(screen::Background(attribute)),
                     screen::Blinks(attribute), false});
  }
  return pens;
}();
}  // namespace pen_detail

// The pen that draws `cell` when the terminal has `current`. A blank shows only its background,
// so it keeps whatever foreground and blink the terminal already has; an unknown or reversed
// pen is replaced whole (the unknown key has the reverse bits set, so one test covers both).
constexpr PenKey PenFor(const screen::Cell& cell, PenKey current) {
  const PenKey full = pen_detail::kFullPens[cell.attribute];
  if (kBlank[cell.glyph] && (current & pen_detail::kReverseBits) == 0) {
    return (current & ~pen_detail::kBackgroundBits) | (full & pen_detail::kBackgroundBits);
  }
  return full;
}

// The most bytes one SGR sequence takes: CSI 0;97;47;5;7m.
inline constexpr std::size_t kMaxSgr = 3 + 4 + 1 + 2 + 2 + 1 + 1;

// The bytes of the shortest SGR from `from` to `to`: nothing when they are the same, else either
// only the attributes that differ or a reset followed by everything `to` sets.
std::size_t PenChangeBytes(PenKey from, PenKey to);
// Writes that SGR (at most kMaxSgr bytes) at `at`; returns its end.
char* WritePenChange(PenKey from, PenKey to, char* at);

}  // namespace tarbelo::terminal
