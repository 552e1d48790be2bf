// SPDX-License-Identifier: GPL-3.0-or-later
// The SVG picture of a cell grid: colours, background runs, glyph placement, the markup in
// texts, shapes against letters, and the same bytes for the same cells.

#include "pictures/svg_picture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pictures/glyph_shapes.hpp"

namespace tarbelo::pictures {
namespace {

using screen::CellAttribute;
using screen::CellGrid;

// The sixteen colours, indexed by the 4-bit colour number of an attribute.
constexpr std::array<const char*, 16> kVga{
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
constexpr CellAttribute kBlink = 0x80;
// The background goes in the high nibble and the foreground in the low one: Attribute(14, 1) is
// 0x1E. kBlink is bit 7, so backgrounds here stay within 0-7.
constexpr CellAttribute Attribute(int foreground, int background) {
  return static_cast<CellAttribute>(background << 4 | foreground);
}

// Every element that starts with `open`, up to its end.
std::vector<std::string> Elements(const std::string& svg, const std::string& open) {
  // Text and pattern elements have content and a closing tag; every other element is taken to end
  // at the next "/>". The trailing space in the search keeps a tag from matching a longer tag
  // name.
  const std::string close = open == "<text" ? "</text>" : open == "<pattern" ? "</pattern>" : "/>";
  std::vector<std::string> found;
  for (auto at = svg.find(open + " "); at != std::string::npos; at = svg.find(open + " ", at + 1)) {
    found.push_back(svg.substr(at, svg.find(close, at) + close.size() - at));
  }
  return found;
}

// Returns the text between the quotes, or "(none)" so that a missing attribute shows plainly in a
// failed comparison. The leading space keeps a name from matching the tail of a longer attribute
// name.
std::string Attr(const std::string& element, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const auto at = element.find(key);
  if (at == std::string::npos) return "(none)";
  const auto from = at + key.size();
  return element.substr(from, element.find('"', from) - from);
}

// The text between the first '>' and the last "</text>", which assumes the element holds no nested
// markup.
std::string Content(const std::string& text) {
  const auto from = text.find('>') + 1;
  return text.substr(from, text.rfind("</text>") - from);
}

// Background rects, the whole-screen backdrop left out.
std::vector<std::string> BackgroundRects(const std::string& svg) {
  std::vector<std::string> rects = Elements(svg, "<rect");
  // The first rect is the backdrop that covers the whole picture.
  if (!rects.empty()) rects.erase(rects.begin());
  return rects;
}

class SvgPictureTest : public ::testing::Test {
 protected:
  // Writes one cell per byte, moving rightwards from the given column. A string_view keeps
  // embedded NUL bytes, so the three-byte strings below fill three cells.
  void Put(int row, int column, std::string_view cp437, CellAttribute attribute) {
    for (const char byte : cp437)
      cells_.At(row, column++) = {static_cast<std::uint8_t>(byte), attribute};
  }
  std::string Svg() const { return SvgPicture(cells_); }

  CellGrid cells_;
};

TEST_F(SvgPictureTest, BlanksShowNothingButTheirBackground) {
  // Row 1 sits on black, the backdrop's own colour, so it adds no rect. Row 2's three cells on
  // blue give exactly one.
  Put(1, 1, std::string("\x00\x20\xFF", 3), Attribute(15, 0));
  Put(2, 1, std::string("\x00\x20\xFF", 3), Attribute(14, 1));
  const std::string svg = Svg();
  EXPECT_TRUE(Elements(svg, "<text").empty());
  EXPECT_TRUE(Elements(svg, "<path").empty());
  const auto rects = BackgroundRects(svg);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(Attr(rects[0], "fill"), kVga[1]);
  const auto backdrop = Elements(svg, "<rect").front();
  EXPECT_EQ(Attr(backdrop, "width"), "720");
  EXPECT_EQ(Attr(backdrop, "height"), "400");
  EXPECT_EQ(Attr(backdrop, "fill"), kVga[0]);
}

TEST_F(SvgPictureTest, EachForegroundHasItsVgaColourAndBlinkingCellsAreSteady) {
  for (int colour = 0; colour < 16; ++colour) {
    // Odd colours carry the blink bit, yet they must be drawn with the same fill as the steady
    // ones.
    const CellAttribute blink = colour % 2 ? kBlink : CellAttribute{0};
    Put(5, colour + 1, "A", static_cast<CellAttribute>(Attribute(colour, 0) | blink));
  }
  const auto texts = Elements(Svg(), "<text");
  ASSERT_EQ(texts.size(), 16u) << "a change of colour starts a new text";
  for (std::size_t colour = 0; colour < 16; ++colour) {
    SCOPED_TRACE(colour);
    EXPECT_EQ(Attr(texts[colour], "fill"), kVga[colour]);
    // x is (column - 1) * 9, so column colour+1 gives colour*9. y is the top of row 5, (5-1)*16 =
    // 64, plus 12.
    EXPECT_EQ(Attr(texts[colour], "x"), std::to_string(colour * 9));
    EXPECT_EQ(Attr(texts[colour], "y"), std::to_string(4 * 16 + 12));
  }
}

TEST_F(SvgPictureTest, EachBackgroundHasItsVgaColour) {
  for (int colour = 0; colour < 8; ++colour) {
    Put(colour + 1, 1, std::string(80, ' '),
        static_cast<CellAttribute>(Attribute(7, colour) | kBlink));
  }
  const auto rects = BackgroundRects(Svg());
  // Row 1 has a black background and gives no rect, so the seven rects are for colours 1-7, in row
  // order.
  ASSERT_EQ(rects.size(), 7u) << "black is the screen's own colour";
  for (std::size_t colour = 1; colour < 8; ++colour) {
    SCOPED_TRACE(colour);
    EXPECT_EQ(Attr(rects[colour - 1], "fill"), kVga[colour]);
    EXPECT_EQ(Attr(rects[colour - 1], "y"), std::to_string(colour * 16));
    EXPECT_EQ(Attr(rects[colour - 1], "width"), "720");
  }
}

TEST_F(SvgPictureTest, BackgroundRunsEndAtAColourChangeAndAtTheRowEnd) {
  Put(2, 1, "Letters 12", Attribute(14, 1));  // the foreground does not split a run
  Put(2, 5, "ab", Attribute(4, 1));
  Put(2, 11, "  ", Attribute(0, 7));
  Put(2, 80, " ", Attribute(7, 6));
  Put(3, 1, " ", Attribute(7, 6));  // the same colour, but on the next row
  std::vector<std::string> runs;
  for (const auto& rect : BackgroundRects(Svg())) {
    runs.push_back(Attr(rect, "x") + "," + Attr(rect, "y") + " " + Attr(rect, "width") + "x" +
                   Attr(rect, "height") + " " + Attr(rect, "fill"));
  }
  // Row 2, columns 1-10, is one blue run, 10*9 = 90 wide, because columns 5-6 change only the
  // foreground. Columns 11-12 give x 90, width 18. Column 80 gives x 79*9 = 711. Row 3's cell of
  // the same colour starts a new rect at y 32.
  EXPECT_EQ(runs, (std::vector<std::string>{"0,16 90x16 #0000AA", "90,16 18x16 #AAAAAA",
                                            "711,16 9x16 #AA5500", "0,32 9x16 #AA5500"}));
}

TEST_F(SvgPictureTest, MarkupCharactersInTextAreEscaped) {
  Put(1, 1, "a&b<c>d\"e", Attribute(7, 0));
  const auto texts = Elements(Svg(), "<text");
  ASSERT_EQ(texts.size(), 1u);
  // Only &, < and > are escaped; the double quote is left as it is in text content.
  EXPECT_EQ(Content(texts[0]), "a&amp;b&lt;c&gt;d\"e");
}

TEST_F(SvgPictureTest, GlyphsKeepTheirCellsAcrossBlanksAndShapes) {
  Put(3, 3, "Ab  c   ", Attribute(4, 0));
  Put(4, 10,
      "\xBA"
      "A\xBA\xA2",
      Attribute(4, 0));  // ║A║ó
  const auto texts = Elements(Svg(), "<text");
  ASSERT_EQ(texts.size(), 3u);
  // Blanks inside a run stay in the text with their own x, while the trailing blanks are dropped.
  // Each character gets its own x, from 18 for column 3 to 54 for column 7.
  EXPECT_EQ(Attr(texts[0], "x"), "18 27 36 45 54");
  EXPECT_EQ(Content(texts[0]), "Ab  c");
  // The line character at column 10 is drawn as a shape and splits the text. A at column 11 starts
  // a new text at x 90, and the second line character leaves ó at column 13, x 108.
  EXPECT_EQ(Attr(texts[1], "x"), "90");
  EXPECT_EQ(Content(texts[1]), "A");
  EXPECT_EQ(Attr(texts[2], "x"), "108");
  EXPECT_EQ(Content(texts[2]), "ó");
}

TEST_F(SvgPictureTest, LineAndBlockCharactersAreShapesOtherGlyphsText) {
  struct Case {
    std::uint8_t code;
    bool shape;
  };
  const Case cases[] = {{0xC9, true},  {0xCD, true},  {0xD5, true}, {0xDB, true},
                        {0xDF, true},  {'A', false},  {'#', false}, {0xFE, false},
                        {0x7F, false}, {0xA2, false}, {0x10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    // Resets the grid so that each case draws a single cell.
    cells_ = {};
    Put(1, 1, std::string(1, static_cast<char>(c.code)), Attribute(4, 0));
    const std::string svg = Svg();
    EXPECT_EQ(Elements(svg, "<path").size(), c.shape ? 1u : 0u);
    EXPECT_EQ(Elements(svg, "<text").size(), c.shape ? 0u : 1u);
  }
}

TEST_F(SvgPictureTest, ShadesFillWithTheDotsOfTheirColour) {
  Put(1, 1, "\xB2\xB2", Attribute(4, 0));
  Put(2, 1, "\xB0", Attribute(14, 1));
  const std::string svg = Svg();
  const auto patterns = Elements(svg, "<pattern");
  ASSERT_EQ(patterns.size(), 2u);
  // The light pattern comes first, though the dark cells come earlier in the grid. Each id joins
  // the shade's name with its foreground colour number.
  EXPECT_EQ(Attr(patterns[0], "id"), "light-14");
  EXPECT_EQ(Attr(patterns[0], "fill"), kVga[14]);
  EXPECT_EQ(Attr(patterns[1], "id"), "dark-4");
  EXPECT_EQ(Attr(patterns[1], "fill"), kVga[4]);
  std::set<std::string> fills;
  for (const auto& path : Elements(svg, "<path")) fills.insert(Attr(path, "fill"));
  EXPECT_TRUE(fills.count("url(#light-14)"));
  EXPECT_TRUE(fills.count("url(#dark-4)"));
}

using Dots = std::set<std::pair<int, int>>;

void Cover(Dots& dots, int x, int y, int width, int height) {
  for (int i = x; i < x + width; ++i) {
    for (int j = y; j < y + height; ++j) dots.insert({i, j});
  }
}

// The unit squares the boxes of a path ("M x y h width v height h -width z" each) cover.
Dots Covered(const std::string& d) {
  Dots dots;
  std::istringstream in(d);
  char m, h, v, back, z;
  int x, y, width, height, back_width;
  // Reads each box as a letter, x, y, a letter, width, a letter, height, a letter, minus the width
  // and a letter. Reading stops at the first token that does not fit this format.
  while (in >> m >> x >> y >> h >> width >> v >> height >> back >> back_width >> z) {
    Cover(dots, x, y, width, height);
  }
  return dots;
}

TEST_F(SvgPictureTest, MergedLinesCoverWhatTheirGlyphsCover) {
  // A framed box with tees, a crossing and blocks, all in one colour.
  Put(1, 1, "\xC9\xCD\xCB\xCD\xBB", Attribute(4, 0));  // ╔═╦═╗
  Put(2, 1, "\xBA\xDB\xBA\xDF\xBA", Attribute(4, 0));  // ║█║▀║
  Put(3, 1, "\xCC\xCD\xCE\xCD\xB9", Attribute(4, 0));  // ╠═╬═╣
  Put(4, 1, "\xC3\xC4\xD8\xDC\xB4", Attribute(4, 0));  // ├─╪▄┤
  Put(5, 1, "\xC8\xCD\xCA\xCD\xBC", Attribute(4, 0));  // ╚═╩═╝
  Dots expected;
  std::size_t glyph_boxes = 0;
  for (int row = 1; row <= 5; ++row) {
    for (int column = 1; column <= 5; ++column) {
      const auto shape = ShapeOf(cells_.At(row, column).glyph);
      ASSERT_TRUE(shape.has_value());
      glyph_boxes += shape->boxes.size();
      for (const Box& box : shape->boxes) {
        // A cell's origin is ((column - 1) * 9, (row - 1) * 16); each box is offset from it.
        Cover(expected, (column - 1) * 9 + box.x, (row - 1) * 16 + box.y, box.width, box.height);
      }
    }
  }
  const auto paths = Elements(Svg(), "<path");
  ASSERT_EQ(paths.size(), 1u) << "one colour, one path";
  const std::string d = Attr(paths[0], "d");
  EXPECT_EQ(Covered(d), expected);
  // Fewer than half as many subpaths as glyph boxes shows that the boxes were merged, not written
  // one per box.
  EXPECT_LT(static_cast<std::size_t>(std::count(d.begin(), d.end(), 'M')), glyph_boxes / 2);
}

TEST(SvgPicture, TheSameCellsGiveTheSameBytes) {
  const auto build = [] {
    CellGrid cells;
    for (int row = 1; row <= screen::kRows; ++row) {
      for (int column = 1; column <= screen::kColumns; ++column) {
        // A fixed pattern that spreads codes and attributes over most of the 256 values, so both
        // grids are identical.
        const int code = (row * 37 + column * 11) % 256;
        cells.At(row, column) = {static_cast<std::uint8_t>(code),
                                 static_cast<CellAttribute>((row * 7 + column) % 256)};
      }
    }
    return cells;
  };
  const CellGrid first = build();
  const CellGrid second = build();
  const std::string picture = SvgPicture(first);
  EXPECT_EQ(SvgPicture(second), picture);
  // Drawing first a second time checks that nothing carries over from one call to the next.
  EXPECT_EQ(SvgPicture(first), picture);
}

}  // namespace
}  // namespace tarbelo::pictures
