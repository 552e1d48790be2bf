// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/svg_picture.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "pictures/glyph_shapes.hpp"
#include "screen/cp437.hpp"

namespace tarbelo::pictures {

namespace {

using screen::CellGrid;

// The VGA palette, in PC colour order.
constexpr std::array<std::string_view, 16> kPcColours{
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
constexpr int kScreenColour = 0;  // the black of the screen itself; its cells need no rect
constexpr std::string_view PcColour(int colour) {
  return kPcColours[static_cast<std::size_t>(colour)];
}

constexpr int kWidth = screen::kColumns * kCellWidth;
constexpr int kHeight = screen::kRows * kCellHeight;
constexpr int kBaseline = 12;  // where the PC's letters stand in their 16 rows of dots
// Sized so that the usual monospace fonts advance about one cell per glyph.
constexpr std::string_view kTextStyle =
    R"(font-family="'DejaVu Sans Mono',Consolas,Menlo,monospace" font-size="15" )"
    R"(xml:space="preserve")";

void Put(std::string& out, std::string_view text) {
  out.append(text);
}
void Put(std::string& out, int number) {
  out.append(std::to_string(number));
}
template <class... Pieces>
void Append(std::string& out, const Pieces&... pieces) {
  (Put(out, pieces), ...);
}

int Left(int column) {
  return (column - 1) * kCellWidth;
}
int Top(int row) {
  return (row - 1) * kCellHeight;
}

// Codes that show nothing but their background.
bool IsBlank(std::uint8_t glyph) {
  return screen::kCp437ToUnicode[glyph] == U' ';
}

// One closed subpath; boxes of one path fill as one shape, so boxes that touch show no seam.
void AppendBox(std::string& path, int left, int top, const Box& box) {
  Append(path, "M", left + box.x, " ", top + box.y, "h", box.width, "v", box.height, "h",
         -box.width, "z");
}

void AppendGlyph(std::string& out, std::uint8_t glyph) {
  const char32_t unicode = screen::kCp437ToUnicode[glyph];
  switch (unicode) {
    case U'&':
      out += "&amp;";
      return;
    case U'<':
      out += "&lt;";
      return;
    case U'>':
      out += "&gt;";
      return;
    default:
      break;
  }
  char utf8[4];
  out.append(utf8, screen::EncodeUtf8(unicode, utf8));
}

std::string_view ShadeName(Ink ink) {
  switch (ink) {
    case Ink::LightShade:
      return "light";
    case Ink::MediumShade:
      return "medium";
    case Ink::DarkShade:
      return "dark";
    case Ink::Solid:
      break;
  }
  return "solid";
}

// Each row's runs of one background colour, one rect per run.
void AppendBackgrounds(std::string& out, const CellGrid& cells) {
  for (int row = 1; row <= screen::kRows; ++row) {
    int column = 1;
    while (column <= screen::kColumns) {
      const int colour = screen::Background(cells.At(row, column).attribute);
      int end = column + 1;
      while (end <= screen::kColumns &&
             screen::Background(cells.At(row, end).attribute) == colour) {
        ++end;
      }
      if (colour != kScreenColour) {
        Append(out, R"(<rect x=")", Left(column), R"(" y=")", Top(row), R"(" width=")",
               (end - column) * kCellWidth, R"(" height=")", kCellHeight, R"(" fill=")",
               PcColour(colour), "\"/>\n");
      }
      column = end;
    }
  }
}

Box Transposed(const Box& box) {
  return {box.y, box.x, box.height, box.width};
}

// Boxes on one line, with the same top and height, that touch or overlap become one box.
std::vector<Box> MergedAlongRows(std::vector<Box> boxes) {
  const auto order = [](const Box& box) { return std::tuple{box.y, box.height, box.x, box.width}; };
  std::sort(boxes.begin(), boxes.end(),
            [&order](const Box& a, const Box& b) { return order(a) < order(b); });
  std::vector<Box> merged;
  for (const Box& box : boxes) {
    if (!merged.empty()) {
      Box& last = merged.back();
      if (last.y == box.y && last.height == box.height && box.x <= last.x + last.width) {
        last.width = std::max(last.x + last.width, box.x + box.width) - last.x;
        continue;
      }
    }
    merged.push_back(box);
  }
  return merged;
}

// A frame's long lines become a few boxes instead of two to four per cell.
std::vector<Box> Merged(std::vector<Box> boxes) {
  boxes = MergedAlongRows(std::move(boxes));
  for (Box& box : boxes) box = Transposed(box);
  boxes = MergedAlongRows(std::move(boxes));
  for (Box& box : boxes) box = Transposed(box);
  return boxes;
}

std::string PathOf(const std::vector<Box>& boxes) {
  std::string path;
  for (const Box& box : boxes) AppendBox(path, 0, 0, box);
  return path;
}

// The shaped glyphs: one path per ink and colour, the shades filled with a dot pattern that
// runs on across cells.
void AppendShapes(std::string& out, const CellGrid& cells) {
  std::map<std::pair<Ink, int>, std::vector<Box>> shapes;
  for (int row = 1; row <= screen::kRows; ++row) {
    for (int column = 1; column <= screen::kColumns; ++column) {
      const screen::Cell& cell = cells.At(row, column);
      const auto shape = ShapeOf(cell.glyph);
      if (!shape) continue;
      auto& boxes = shapes[{shape->ink, screen::Foreground(cell.attribute)}];
      for (const Box& box : shape->boxes) {
        boxes.push_back({Left(column) + box.x, Top(row) + box.y, box.width, box.height});
      }
    }
  }
  bool defs_open = false;
  for (const auto& [key, boxes] : shapes) {
    const auto [ink, colour] = key;
    if (ink == Ink::Solid) continue;
    if (!defs_open) out += "<defs>\n";
    defs_open = true;
    const ShadeTile& tile = TileOf(ink);
    Append(out, R"(<pattern id=")", ShadeName(ink), "-", colour, R"(" width=")", tile.width,
           R"(" height=")", tile.height, R"(" patternUnits="userSpaceOnUse"><path fill=")",
           PcColour(colour), R"(" d=")", PathOf(tile.dots), "\"/></pattern>\n");
  }
  if (defs_open) out += "</defs>\n";
  for (const auto& [key, boxes] : shapes) {
    const auto [ink, colour] = key;
    if (ink == Ink::Solid) {
      Append(out, R"(<path fill=")", PcColour(colour), R"(" d=")", PathOf(Merged(boxes)), "\"/>\n");
    } else {
      Append(out, "<path fill=\"url(#", ShadeName(ink), "-", colour, ")\" d=\"",
             PathOf(Merged(boxes)), "\"/>\n");
    }
  }
}

// A stretch of a row drawn as one text element: glyphs of one colour and the blanks between.
struct TextRun {
  int colour = 0;
  std::string xs;      // each cell's left edge
  std::string glyphs;  // escaped UTF-8
  int blanks = 0;      // since the last glyph; they join the run only if another glyph follows

  bool Empty() const { return glyphs.empty(); }
  void Add(int column, std::uint8_t glyph) {
    if (!xs.empty()) xs += ' ';
    Append(xs, Left(column));
    AppendGlyph(glyphs, glyph);
  }
};

// The other glyphs, in runs that end at a shaped glyph or a change of colour. Every glyph, and
// every blank inside a run, has its own x: the picture keeps the grid whatever font shows it.
void AppendText(std::string& out, const CellGrid& cells) {
  Append(out, "<g ", kTextStyle, ">\n");
  for (int row = 1; row <= screen::kRows; ++row) {
    TextRun run;
    const auto close = [&] {
      if (!run.Empty()) {
        Append(out, R"(<text x=")", run.xs, R"(" y=")", Top(row) + kBaseline, R"(" fill=")",
               PcColour(run.colour), "\">", run.glyphs, "</text>\n");
      }
      run = TextRun{};
    };
    for (int column = 1; column <= screen::kColumns; ++column) {
      const screen::Cell& cell = cells.At(row, column);
      if (ShapeOf(cell.glyph)) {
        close();
      } else if (IsBlank(cell.glyph)) {
        if (!run.Empty()) ++run.blanks;
      } else {
        // A blinking cell is drawn in its steady, visible phase: a picture cannot blink.
        const int colour = screen::Foreground(cell.attribute);
        if (!run.Empty() && run.colour != colour) close();
        run.colour = colour;
        for (int blank = column - run.blanks; blank < column; ++blank) run.Add(blank, ' ');
        run.blanks = 0;
        run.Add(column, cell.glyph);
      }
    }
    close();
  }
  out += "</g>\n";
}

}  // namespace

std::string SvgPicture(const CellGrid& cells) {
  std::string out;
  Append(out, R"(<svg xmlns="http://www.w3.org/2000/svg" width=")", kWidth, R"(" height=")",
         kHeight, R"(" viewBox="0 0 )", kWidth, " ", kHeight, R"(" shape-rendering="crispEdges">)",
         "\n");
  Append(out, R"(<rect width=")", kWidth, R"(" height=")", kHeight, R"(" fill=")",
         PcColour(kScreenColour), "\"/>\n");
  AppendBackgrounds(out, cells);
  AppendShapes(out, cells);
  AppendText(out, cells);
  out += "</svg>\n";
  return out;
}

}  // namespace tarbelo::pictures
