// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/glyph_shapes.hpp"

#include <algorithm>
#include <array>

namespace tarbelo::pictures {

namespace {

// The line leaving the centre of a box-drawing cell towards one edge.
enum Weight : std::uint8_t { N = 0, S = 1, D = 2 };  // none, single, double

struct Arms {
  Weight up, down, left, right;
};

constexpr std::uint8_t kFirstBoxCode = 0xB3;
// Codes 0xB3-0xDA, in order: the weight of each of the four arms.
constexpr std::array<Arms, 40> kBoxArms{{
    {S, S, N, N},  // B3 │
    {S, S, S, N},  // B4 ┤
    {S, S, D, N},  // B5 ╡
    {D, D, S, N},  // B6 ╢
    {N, D, S, N},  // B7 ╖
    {N, S, D, N},  // B8 ╕
    {D, D, D, N},  // B9 ╣
    {D, D, N, N},  // BA ║
    {N, D, D, N},  // BB ╗
    {D, N, D, N},  // BC ╝
    {D, N, S, N},  // BD ╜
    {S, N, D, N},  // BE ╛
    {N, S, S, N},  // BF ┐
    {S, N, N, S},  // C0 └
    {S, N, S, S},  // C1 ┴
    {N, S, S, S},  // C2 ┬
    {S, S, N, S},  // C3 ├
    {N, N, S, S},  // C4 ─
    {S, S, S, S},  // C5 ┼
    {S, S, N, D},  // C6 ╞
    {D, D, N, S},  // C7 ╟
    {D, N, N, D},  // C8 ╚
    {N, D, N, D},  // C9 ╔
    {D, N, D, D},  // CA ╩
    {N, D, D, D},  // CB ╦
    {D, D, N, D},  // CC ╠
    {N, N, D, D},  // CD ═
    {D, D, D, D},  // CE ╬
    {S, N, D, D},  // CF ╧
    {D, N, S, S},  // D0 ╨
    {N, S, D, D},  // D1 ╤
    {N, D, S, S},  // D2 ╥
    {D, N, N, S},  // D3 ╙
    {S, N, N, D},  // D4 ╘
    {N, S, N, D},  // D5 ╒
    {N, D, N, S},  // D6 ╓
    {D, D, S, S},  // D7 ╫
    {S, S, D, D},  // D8 ╪
    {S, N, S, N},  // D9 ┘
    {N, S, N, S},  // DA ┌
}};

// A line is two units thick; a double line is two such strokes with a gap of two between them.
// The centre lines sit where the PC's font has them: vertical ones left of the middle of nine.
constexpr int kCentreX = 4;
constexpr int kCentreY = 8;
constexpr int kHalfStroke = 1;
constexpr int kDoubleOffset = 2;  // from a line's centre to the centre of each of its strokes

// How far past the centre line of the crossing line a stroke runs (negative: short of it).
constexpr int kThroughCentre = 0;                              // meets its other half there
constexpr int kPastSingle = kHalfStroke;                       // covers a single crossing line
constexpr int kAtNearStroke = -(kDoubleOffset - kHalfStroke);  // ends on the nearer stroke
constexpr int kPastDouble = kDoubleOffset + kHalfStroke;       // turns the outside of a corner

enum class Side { Up, Down, Left, Right };

struct Stroke {
  Weight weight;  // of its arm
  Weight across;  // of the line crossing the arm, if any
  bool across_both_sides;
  bool opposite;  // the arm goes on through the centre
  bool inner;     // a stroke of a double arm on the side where a double line leaves
};

int Reach(const Stroke& stroke) {
  if (stroke.across == N) return kThroughCentre;
  if (stroke.weight == D && stroke.across == D && stroke.inner) return kAtNearStroke;
  if (stroke.opposite) return kThroughCentre;
  if (stroke.across == S) return kPastSingle;
  if (stroke.weight == S && stroke.across_both_sides) return kAtNearStroke;
  return kPastDouble;
}

void AddArm(const Arms& arms, Side side, std::vector<Box>& boxes) {
  const bool vertical = side == Side::Up || side == Side::Down;
  const bool from_start = side == Side::Up || side == Side::Left;
  const Weight weight =
      vertical ? (from_start ? arms.up : arms.down) : (from_start ? arms.left : arms.right);
  if (weight == N) return;
  const Weight opposite =
      vertical ? (from_start ? arms.down : arms.up) : (from_start ? arms.right : arms.left);
  // The arms across this one, on the low side (left, or up) and the high side.
  const Weight across_low = vertical ? arms.left : arms.up;
  const Weight across_high = vertical ? arms.right : arms.down;

  const int length = vertical ? kCellHeight : kCellWidth;
  const int centre_along = vertical ? kCentreY : kCentreX;
  const int centre_across = vertical ? kCentreX : kCentreY;
  const int edge = from_start ? 0 : length;
  const int inwards = from_start ? 1 : -1;

  const std::array<int, 2> double_offsets{-kDoubleOffset, kDoubleOffset};
  const int stroke_count = weight == D ? 2 : 1;
  for (int i = 0; i < stroke_count; ++i) {
    const int offset = weight == D ? double_offsets[static_cast<std::size_t>(i)] : 0;
    const bool inner = weight == D && (offset < 0 ? across_low == D : across_high == D);
    const Stroke stroke{weight, std::max(across_low, across_high),
                        across_low != N && across_high != N, opposite != N, inner};
    const int stop = centre_along + inwards * Reach(stroke);
    const int along_from = std::min(edge, stop);
    const int along_size = std::max(edge, stop) - along_from;
    const int across_from = centre_across + offset - kHalfStroke;
    const int across_size = 2 * kHalfStroke;
    boxes.push_back(vertical ? Box{across_from, along_from, across_size, along_size}
                             : Box{along_from, across_from, along_size, across_size});
  }
}

struct BlockGlyph {
  std::uint8_t code;
  Ink ink;
  Box box;
};
// The PC's half blocks split its 8 dot wide glyphs in the middle; only the right half reaches
// into the ninth column.
constexpr std::array<BlockGlyph, 8> kBlockGlyphs{{
    {0xB0, Ink::LightShade, {0, 0, kCellWidth, kCellHeight}},
    {0xB1, Ink::MediumShade, {0, 0, kCellWidth, kCellHeight}},
    {0xB2, Ink::DarkShade, {0, 0, kCellWidth, kCellHeight}},
    {0xDB, Ink::Solid, {0, 0, kCellWidth, kCellHeight}},
    {0xDC, Ink::Solid, {0, kCellHeight / 2, kCellWidth, kCellHeight / 2}},
    {0xDD, Ink::Solid, {0, 0, 4, kCellHeight}},
    {0xDE, Ink::Solid, {4, 0, kCellWidth - 4, kCellHeight}},
    {0xDF, Ink::Solid, {0, 0, kCellWidth, kCellHeight / 2}},
}};

}  // namespace

std::optional<GlyphShape> ShapeOf(std::uint8_t code) {
  for (const BlockGlyph& block : kBlockGlyphs) {
    if (block.code == code) return GlyphShape{block.ink, {block.box}};
  }
  if (code < kFirstBoxCode || code >= kFirstBoxCode + kBoxArms.size()) return std::nullopt;
  const Arms& arms = kBoxArms[code - kFirstBoxCode];
  GlyphShape shape;
  for (Side side : {Side::Up, Side::Down, Side::Left, Side::Right}) AddArm(arms, side, shape.boxes);
  return shape;
}

const ShadeTile& TileOf(Ink shade) {
  // The PC's dots: a quarter of them lit, every other one, and three quarters.
  static const ShadeTile kSolid{1, 1, {{0, 0, 1, 1}}};
  static const ShadeTile kLight{4, 2, {{2, 0, 1, 1}, {0, 1, 1, 1}}};
  static const ShadeTile kMedium{2, 2, {{1, 0, 1, 1}, {0, 1, 1, 1}}};
  static const ShadeTile kDark{4, 2, {{0, 0, 2, 1}, {3, 0, 1, 1}, {1, 1, 3, 1}}};
  switch (shade) {
    case Ink::LightShade:
      return kLight;
    case Ink::MediumShade:
      return kMedium;
    case Ink::DarkShade:
      return kDark;
    case Ink::Solid:
      break;
  }
  return kSolid;
}

}  // namespace tarbelo::pictures
