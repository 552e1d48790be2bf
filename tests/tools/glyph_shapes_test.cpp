// SPDX-License-Identifier: GPL-3.0-or-later
// The shapes of the line, block and shade characters: lines cross each cell edge exactly where
// the neighbour's lines arrive, crossings are joined or left open as the glyphs show, and blocks
// and shades fill what they should.

#include "pictures/glyph_shapes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/cp437.hpp"

namespace tarbelo::pictures {
namespace {

using Dot = std::pair<int, int>;
using Dots = std::set<Dot>;

// Expands boxes into the set of unit dots they cover. Overlapping boxes give each dot once, so two
// sets are equal whenever the inked area is the same, however it is cut into boxes.
Dots DotsOf(const std::vector<Box>& boxes) {
  Dots dots;
  for (const Box& box : boxes) {
    for (int x = box.x; x < box.x + box.width; ++x) {
      for (int y = box.y; y < box.y + box.height; ++y) dots.insert({x, y});
    }
  }
  return dots;
}

// A code with no shape gives an empty set, so it compares as a blank cell.
Dots DotsOf(std::uint8_t code) {
  const auto shape = ShapeOf(code);
  return shape ? DotsOf(shape->boxes) : Dots{};
}

Dots WholeCell() {
  return DotsOf({{0, 0, kCellWidth, kCellHeight}});
}

std::string Utf8(std::uint8_t code) {
  char bytes[4];
  // EncodeUtf8 returns the byte count, and four bytes hold any code point. The resulting string is
  // what the glyph tables below are searched for.
  return std::string(bytes, screen::EncodeUtf8(screen::kCp437ToUnicode[code], bytes));
}

// The box-drawing codes, 0xB3-0xDA.
std::vector<std::uint8_t> BoxCodes() {
  std::vector<std::uint8_t> codes;
  // The 40 line codes only; the shades 0xB0-0xB2 and the blocks 0xDB-0xDF fall outside this range.
  for (int code = 0xB3; code <= 0xDA; ++code) codes.push_back(static_cast<std::uint8_t>(code));
  return codes;
}

enum class Edge { Top, Bottom, Left, Right };

// The inked positions along one edge of the cell: where lines leave it.
std::vector<int> Crossing(const Dots& dots, Edge edge) {
  std::vector<int> positions;
  const bool across_x = edge == Edge::Top || edge == Edge::Bottom;
  const int length = across_x ? kCellWidth : kCellHeight;
  for (int i = 0; i < length; ++i) {
    // Top and bottom walk x along rows 0 and kCellHeight-1; left and right walk y along columns 0
    // and kCellWidth-1.
    const Dot dot = edge == Edge::Top      ? Dot{i, 0}
                    : edge == Edge::Bottom ? Dot{i, kCellHeight - 1}
                    : edge == Edge::Left   ? Dot{0, i}
                                           : Dot{kCellWidth - 1, i};
    if (dots.count(dot)) positions.push_back(i);
  }
  return positions;
}

// The glyphs whose lines leave through each edge, as they look.
struct EdgeLines {
  Edge edge;
  std::string_view name;
  std::string_view single;
  std::string_view doubled;
};
// A glyph that is in neither string for an edge has no line there, so that edge must stay uninked.
constexpr EdgeLines kEdgeLines[] = {
    {Edge::Top, "top", "│┤╡╛└┴├┼╞╧╘╪┘", "╢╣║╝╜╟╚╩╠╬╨╙╫"},
    {Edge::Bottom, "bottom", "│┤╡╕┐┬├┼╞╤╒╪┌", "╢╖╣║╗╟╔╦╠╬╥╓╫"},
    {Edge::Left, "left", "┤╢╖╜┐┴┬─┼╨╥╫┘", "╡╕╣╗╝╛╩╦═╬╧╤╪"},
    {Edge::Right, "right", "└┴┬├─┼╟╨╥╙╓╫┌", "╞╚╔╩╦╠═╬╧╤╘╒╪"},
};

bool Contains(std::string_view glyphs, const std::string& glyph) {
  return glyphs.find(glyph) != std::string_view::npos;
}

// Counts the maximal runs of consecutive positions in an ascending list. For example, {3,4,6,7}
// gives 2, as a double line's two strokes do, and an empty list gives 0.
int Runs(const std::vector<int>& positions) {
  int runs = 0;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (i == 0 || positions[i] != positions[i - 1] + 1) ++runs;
  }
  return runs;
}

TEST(GlyphShapes, LinesCrossEachEdgeWhereTheNeighboursLinesArrive) {
  // What straight lines cross: every other glyph must meet them there.
  const std::vector<int> single_vertical = Crossing(DotsOf(0xB3), Edge::Top);     // │
  const std::vector<int> double_vertical = Crossing(DotsOf(0xBA), Edge::Top);     // ║
  const std::vector<int> single_horizontal = Crossing(DotsOf(0xC4), Edge::Left);  // ─
  const std::vector<int> double_horizontal = Crossing(DotsOf(0xCD), Edge::Left);  // ═
  EXPECT_EQ(Runs(single_vertical), 1);
  EXPECT_EQ(Runs(single_horizontal), 1);
  EXPECT_EQ(Runs(double_vertical), 2);
  EXPECT_EQ(Runs(double_horizontal), 2);

  for (const std::uint8_t code : BoxCodes()) {
    const std::string glyph = Utf8(code);
    const Dots dots = DotsOf(code);
    for (const EdgeLines& lines : kEdgeLines) {
      SCOPED_TRACE(glyph + " " + std::string(lines.name));
      const bool across_x = lines.edge == Edge::Top || lines.edge == Edge::Bottom;
      std::vector<int> expected;
      // The doubled check runs last, so it would win if a glyph were in both strings. If a glyph
      // is in neither, expected stays empty and the edge must be blank.
      if (Contains(lines.single, glyph)) expected = across_x ? single_vertical : single_horizontal;
      if (Contains(lines.doubled, glyph)) expected = across_x ? double_vertical : double_horizontal;
      EXPECT_EQ(Crossing(dots, lines.edge), expected);
    }
  }
}

// Pieces of a glyph that do not touch one another, side by side or one above the other.
int Pieces(Dots dots) {
  int pieces = 0;
  // A flood fill: each pass takes one remaining dot and erases everything reachable from it. The
  // set is taken by value, so the caller's dots are untouched.
  while (!dots.empty()) {
    ++pieces;
    std::vector<Dot> reach{*dots.begin()};
    dots.erase(dots.begin());
    while (!reach.empty()) {
      const auto [x, y] = reach.back();
      reach.pop_back();
      // Only the four side neighbours count, so dots that touch only diagonally belong to separate
      // pieces.
      for (const Dot& next : {Dot{x + 1, y}, Dot{x - 1, y}, Dot{x, y + 1}, Dot{x, y - 1}}) {
        if (dots.erase(next)) reach.push_back(next);
      }
    }
  }
  return pieces;
}

TEST(GlyphShapes, CrossingsJoinOrStayOpenAsTheGlyphsShow) {
  // Single lines run through whatever crosses them; the strokes of double lines keep the gap
  // between them open, so a double crossing falls into separate corners.
  const std::map<int, std::string_view> kPieces{
      {1, "│─┼┤├┬┴┌┐└┘╞╡╥╨╒╕╓╖╘╛╙╜╪╫"},
      {2, "║═╔╗╚╝╟╢╧╤"},
      {3, "╠╣╦╩"},
      {4, "╬"},
  };
  for (const std::uint8_t code : BoxCodes()) {
    const std::string glyph = Utf8(code);
    // Every row of the table is searched, so a glyph listed nowhere is reported as a failure
    // instead of passing unchecked.
    const auto entry = std::find_if(kPieces.begin(), kPieces.end(),
                                    [&](const auto& e) { return Contains(e.second, glyph); });
    if (entry == kPieces.end()) {
      ADD_FAILURE() << glyph << " is missing from the table";
      continue;
    }
    EXPECT_EQ(Pieces(DotsOf(code)), entry->first) << glyph;
  }
}

TEST(GlyphShapes, EveryBoxLiesInsideTheCell) {
  for (int code = 0; code < 256; ++code) {
    const auto shape = ShapeOf(static_cast<std::uint8_t>(code));
    // Codes without a shape are skipped; the next test checks which codes those are.
    if (!shape) continue;
    for (const Box& box : shape->boxes) {
      SCOPED_TRACE(Utf8(static_cast<std::uint8_t>(code)));
      EXPECT_GT(box.width, 0);
      EXPECT_GT(box.height, 0);
      EXPECT_GE(box.x, 0);
      EXPECT_GE(box.y, 0);
      EXPECT_LE(box.x + box.width, kCellWidth);
      EXPECT_LE(box.y + box.height, kCellHeight);
    }
  }
}

TEST(GlyphShapes, OnlyLineBlockAndShadeCharactersAreShapes) {
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    // Shapes are exactly 0xB0-0xDF: the shades, the line characters and the blocks.
    EXPECT_EQ(ShapeOf(static_cast<std::uint8_t>(code)).has_value(), code >= 0xB0 && code <= 0xDF);
  }
}

TEST(GlyphShapes, BlocksFillTheCellOrSplitItBetweenThem) {
  EXPECT_EQ(DotsOf(0xDB), WholeCell());                                                 // █
  const std::pair<std::uint8_t, std::uint8_t> halves[] = {{0xDF, 0xDC}, {0xDD, 0xDE}};  // ▀▄ ▌▐
  for (const auto& [first, second] : halves) {
    SCOPED_TRACE(Utf8(first) + Utf8(second));
    const Dots a = DotsOf(first);
    const Dots b = DotsOf(second);
    Dots both = a;
    both.insert(b.begin(), b.end());
    EXPECT_EQ(both, WholeCell());
    // If the halves overlapped, their union would hold fewer dots than the two sizes added
    // together.
    EXPECT_EQ(both.size(), a.size() + b.size()) << "the halves overlap";
    // Multiplying both sides avoids integer division: a*9 >= whole*4 means the half holds at least
    // 4/9 of the cell's dots.
    EXPECT_GE(a.size() * 9, WholeCell().size() * 4) << "a half holds at least 4 of 9 columns";
    EXPECT_GE(b.size() * 9, WholeCell().size() * 4);
  }
}

TEST(GlyphShapes, ShadesFillTheCellWithAQuarterHalfOrThreeQuartersOfTheDots) {
  struct Case {
    std::uint8_t code;
    Ink ink;
    int lit_in_four;
  };
  for (const Case& c : {Case{0xB0, Ink::LightShade, 1}, Case{0xB1, Ink::MediumShade, 2},
                        Case{0xB2, Ink::DarkShade, 3}}) {
    SCOPED_TRACE(Utf8(c.code));
    const auto shape = ShapeOf(c.code);
    ASSERT_TRUE(shape.has_value());
    EXPECT_EQ(shape->ink, c.ink);
    // The boxes of a shade cover the whole cell; how dense it looks comes from the ink's tile, not
    // from the boxes.
    EXPECT_EQ(DotsOf(shape->boxes), WholeCell());
    const ShadeTile& tile = TileOf(c.ink);
    const Dots lit = DotsOf(tile.dots);
    // The tile's lit fraction must be exactly lit_in_four quarters. For example, a tile of 4 by 2
    // dots needs 2 lit dots for light, 4 for medium and 6 for dark.
    EXPECT_EQ(static_cast<int>(lit.size()) * 4, tile.width * tile.height * c.lit_in_four);
    for (const auto& [x, y] : lit) {
      EXPECT_TRUE(x >= 0 && x < tile.width && y >= 0 && y < tile.height) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace tarbelo::pictures
