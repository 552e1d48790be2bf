// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/plain_diff.hpp"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "terminal/glyphs.hpp"

namespace tarbelo::test_support {
namespace {

// These three codes are treated as showing nothing but their background.
bool Blank(std::uint8_t glyph) {
  return glyph == 0x00 || glyph == 0x20 || glyph == 0xFF;
}

// Two blanks with the same background look alike, whatever their glyph, foreground or blink.
bool LooksTheSame(const screen::Cell& a, const screen::Cell& b) {
  if (Blank(a.glyph) && Blank(b.glyph)) {
    return screen::Background(a.attribute) == screen::Background(b.attribute);
  }
  return a == b;
}

std::size_t Length(int number) {
  return std::to_string(number).size();
}

// ESC [ params m, for the parameters' lengths.
std::size_t SgrBytes(std::initializer_list<std::size_t> params) {
  // Counts ESC and '[', the final 'm', and a ';' between parameters: {1, 2, 2} gives 2 + 1 + 2
  // separators + 5 digits = 10 bytes.
  std::size_t bytes = 2 + 1 + params.size() - 1;
  for (std::size_t length : params) bytes += length;
  return bytes;
}

struct Colours {
  int foreground;
  int background;
  bool blink;
};

// Parameters are two digits for a colour, one for 0 and 5, two for 25.
std::size_t ColourChangeBytes(const std::optional<Colours>& from, const Colours& to) {
  // The full form resets and sets both colours: 10 bytes, or 12 with blink added. Unknown colours
  // always cost this much.
  const std::size_t reset = to.blink ? SgrBytes({1, 2, 2, 1}) : SgrBytes({1, 2, 2});
  if (!from) return reset;
  std::size_t params = 0;
  std::size_t digits = 0;
  const auto add = [&](bool differs, std::size_t length) {
    if (!differs) return;
    ++params;
    digits += length;
  };
  // Otherwise only what differs is sent, capped at the full form. Going from blinking to steady
  // with both colours changed costs 3 + (2 + 2 + 2) + 2 separators = 11, so the 10-byte full form
  // is charged instead.
  add(from->foreground != to.foreground, 2);
  add(from->background != to.background, 2);
  add(from->blink != to.blink, to.blink ? 1 : 2);
  if (params == 0) return 0;
  return std::min(reset, 3 + digits + params - 1);
}

// With the cursor unknown, only the absolute move is possible. From (5, 70) to (6, 1), the
// absolute move costs 4 and CR LF costs 2. Moving up always uses the absolute form.
std::size_t MoveBytes(const std::optional<std::pair<int, int>>& from, int row, int column) {
  // ESC [ row ; column H, leaving out what defaults to 1.
  std::size_t best = column == 1 ? (row == 1 ? 3 : 3 + Length(row)) : 4 + Length(row) + Length(column);
  if (!from) return best;
  const auto [from_row, from_column] = *from;
  if (from_row == row && from_column == column) return 0;
  const auto forward = [](int cells) { return cells == 1 ? std::size_t{3} : 3 + Length(cells); };
  if (from_row == row) {
    if (column > from_column) best = std::min(best, forward(column - from_column));
    best = std::min(best, column == 1 ? std::size_t{3} : 3 + Length(column));  // ESC [ column G
  } else if (row > from_row) {
    const std::size_t lines = 2 * static_cast<std::size_t>(row - from_row);  // CR LF each
    best = std::min(best, lines + (column == 1 ? 0 : forward(column - 1)));
  }
  return best;
}

}  // namespace

// Cells are scanned in reading order, and a changed cell right after the previous one costs no
// move. Cursor and colours start unknown, so the first change pays for an absolute move and a full
// SGR.
std::size_t PlainDiffBytes(const screen::CellGrid& before, const screen::CellGrid& after,
                           bool utf8) {
  std::size_t bytes = 0;
  std::optional<std::pair<int, int>> cursor;
  std::optional<Colours> colours;
  for (int row = 1; row <= screen::kRows; ++row) {
    for (int column = 1; column <= screen::kColumns; ++column) {
      const screen::Cell& cell = after.At(row, column);
      if (LooksTheSame(before.At(row, column), cell)) continue;
      bytes += MoveBytes(cursor, row, column);
      Colours wanted{screen::Foreground(cell.attribute), screen::Background(cell.attribute),
                     screen::Blinks(cell.attribute)};
      // A blank shows only its background: it keeps the foreground and blink there are.
      if (Blank(cell.glyph) && colours) {
        wanted.foreground = colours->foreground;
        wanted.blink = colours->blink;
      }
      bytes += ColourChangeBytes(colours, wanted);
      colours = wanted;
      // Adds the glyph's own bytes in the chosen encoding.
      bytes += terminal::GlyphBytes(cell.glyph, utf8).size();
      // After the last column the cursor waits to wrap, which terminals handle differently.
      cursor = column < screen::kColumns ? std::optional(std::pair{row, column + 1}) : std::nullopt;
    }
  }
  return bytes;
}

}  // namespace tarbelo::test_support
