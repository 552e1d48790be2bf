// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line, block and shade characters of code page 437 as filled boxes in a 9 x 16 cell (the
// PC's own cell), drawn to the cell's edges so that neighbouring glyphs join without a gap and
// without depending on a font.

#include <cstdint>
#include <optional>
#include <vector>

namespace tarbelo::pictures {

inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;

// A box in cell units, from the cell's top left corner.
struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Box&, const Box&) = default;
};

// How a shape's boxes are filled: solid, or with the dots of a shade character.
enum class Ink { Solid, LightShade, MediumShade, DarkShade };

struct GlyphShape {
  Ink ink = Ink::Solid;
  std::vector<Box> boxes;
};

// The shape that draws `code`, or nothing for a glyph that is drawn as text.
std::optional<GlyphShape> ShapeOf(std::uint8_t code);

// A shade's dots: one tile of the pattern, repeated across the whole picture from its top left
// corner so that shaded cells side by side make one even surface.
struct ShadeTile {
  int width = 0;
  int height = 0;
  std::vector<Box> dots;
};
const ShadeTile& TileOf(Ink shade);

}  // namespace tarbelo::pictures
