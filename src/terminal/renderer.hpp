#pragma once
// Turns the 25 x 80 cell model into the bytes that bring a terminal up to date with it.
// Pure: bytes go into a caller-owned string; writing them is someone else's job.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/cell.hpp"
#include "terminal/glyphs.hpp"

namespace tarbelo::terminal {

class ByteSink;

// The terminal's current rendition (SGR state).
struct Pen {
  std::int8_t foreground = -1;  // a PC colour 0-15, or -1 for the terminal's default
  std::int8_t background = -1;  // a PC colour 0-7, or -1 for the terminal's default
  bool blink = false;
  bool reverse = false;
  friend constexpr bool operator==(const Pen&, const Pen&) = default;
};

// A 1-based terminal position.
struct Position {
  int row = 1;
  int column = 1;
  friend constexpr bool operator==(const Position&, const Position&) = default;
};

class Renderer {
 public:
  Renderer(bool utf8, int rows, int columns);

  // The terminal's new size; what it shows is unknown afterwards.
  void Resize(int rows, int columns);
  // Forget what the terminal shows: the next frame repaints everything.
  void Invalidate();

  // Appends the bytes that take the terminal from the last frame to `next`.
  // Appends nothing when nothing visible changed.
  void Frame(const screen::CellGrid& next, std::string& out);

  // Appends the bytes that leave the terminal usable: default colours, the cursor shown at the
  // model's cursor (1-based; column 81 means just past the last column).
  void Finish(int cursor_row, int cursor_column, std::string& bytes);

  static std::string_view HideCursor();

  // Whether frames are marked as synchronized updates; on by default, for a terminal that has
  // said it knows the mode. Others get plain frames.
  void SetSynchronized(bool on) { synchronized_ = on; }

 private:
  struct RowPlan;

  bool TooSmall() const;
  int ShownRows() const;
  int ShownColumns() const;

  void Repaint(const screen::CellGrid& next, ByteSink& out);
  void Update(const screen::CellGrid& next, ByteSink& out);
  void DrawNotice(ByteSink& out);

  void ReachCell(const screen::Cell* row_cells, Position target, ByteSink& out);
  void PutRun(const screen::Cell* cells, int count, ByteSink& out);
  int PutChanged(const screen::Cell* now, RowPlan& plan, int first, ByteSink& out);
  void Advance(int count);
  void SetPen(const Pen& pen, ByteSink& out);
  void MoveTo(Position target, ByteSink& out);

  bool utf8_;
  bool synchronized_ = true;
  const GlyphTable* glyphs_;
  int rows_;
  int columns_;
  screen::CellGrid front_{};
  bool front_known_ = false;
  std::optional<Pen> pen_;
  std::optional<Position> cursor_;  // empty when unknown, e.g. after the last column
};

// The fewest bytes any renderer needs to take an 80 x 25 terminal from `before` to `after`:
// per run of changed cells one cursor move, the glyphs, and one SGR per change of colour.
std::size_t PerfectDiffBytes(const screen::CellGrid& before, const screen::CellGrid& after,
                             bool utf8);

}  // namespace tarbelo::terminal
