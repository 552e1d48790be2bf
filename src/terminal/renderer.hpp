// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the 25 x 80 cell model into the bytes that bring a terminal up to date with it.
// Pure: bytes go into a caller-owned string; writing them is someone else's job.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "screen/cell.hpp"
#include "terminal/cursor_moves.hpp"
#include "terminal/glyphs.hpp"
#include "terminal/pen.hpp"

namespace tarbelo::terminal {

class ByteSink;
struct RowPlan;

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

  // Pieces of the terminal's own language that the session also sends on its own.
  static std::string_view HideCursor();
  static std::string_view ShowCursor();
  static std::string_view SyncEnd();

  // Whether frames are marked as synchronized updates, for a terminal that has said it knows
  // the mode; the renderer starts with plain frames.
  void SetSynchronized(bool on) { synchronized_ = on; }

 private:
  bool TooSmall() const;
  int ShownRows() const;
  int ShownColumns() const;

  void Repaint(const screen::CellGrid& next, ByteSink& out);
  void Update(const screen::CellGrid& next, ByteSink& out);
  void DrawNotice(ByteSink& out);
  void EraseRow(int row, const screen::Cell* row_cells, ByteSink& out);

  void ReachCell(const screen::Cell* row_cells, Position target, ByteSink& out);
  void PutRun(const screen::Cell* cells, int count, ByteSink& out);
  int PutChanged(const screen::Cell* now, RowPlan& plan, int first, ByteSink& out);
  void Advance(int count);
  void SetPen(PenKey pen, ByteSink& out);
  void MoveTo(Position target, ByteSink& out);

  bool utf8_;
  bool synchronized_ = false;
  const GlyphTable* glyphs_;
  int rows_;
  int columns_;
  screen::CellGrid front_{};
  bool front_known_ = false;
  std::array<bool, screen::kRows + 1> shaded_{};  // by row: it shows block or shade glyphs
  PenKey pen_ = kUnknownPen;
  std::optional<Position> cursor_;  // empty when unknown, e.g. after the last column
};

}  // namespace tarbelo::terminal
