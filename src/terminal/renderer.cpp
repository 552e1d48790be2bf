// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/renderer.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "terminal/byte_sink.hpp"
#include "terminal/cell_look.hpp"
#include "terminal/glyphs.hpp"
#include "terminal/row_plan.hpp"

namespace tarbelo::terminal {
namespace {

using screen::Cell;
using screen::CellGrid;

constexpr std::string_view kSyncBegin = "\x1b[?2026h";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";
constexpr std::string_view kEraseLine = "\x1b[K";
constexpr std::string_view kEraseBelow = "\x1b[J";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr PenKey kNoticePen = KeyOf({-1, -1, false, true});

// The most bytes one cell with its SGR takes.
constexpr std::size_t kMaxCell = kMaxSgr + sizeof(GlyphCode::bytes);
// A whole row of cells is claimed at once.
static_assert(screen::kColumns * kMaxCell <= ByteSink::kMaxPiece);

// Draws one cell at `at` with `pen` the terminal's pen; returns the end.
inline char* DrawCell(Cell cell, PenKey& pen, const GlyphTable& glyphs, char* at) {
  const PenKey wanted = PenFor(cell, pen);
  if (wanted != pen) {
    at = WritePenChange(pen, wanted, at);
    pen = wanted;
  }
  // Most of a page is printable ASCII, which is its own byte in every locale.
  if (cell.glyph >= 0x20 && cell.glyph < 0x7F) {
    *at = static_cast<char>(cell.glyph);
    return at + 1;
  }
  return WriteGlyph(glyphs[cell.glyph], at);
}

// "Amplía la ventana a 80x25 (ahora mide 70x20)", cut to at most `width` characters.
struct Notice {
  std::string bytes;
  int width = 0;
};

Notice SizeNotice(bool utf8, int rows, int columns, int width) {
  std::string ascii = "Amplia la ventana a 80x25 (ahora mide ";
  ascii += std::to_string(columns) + "x" + std::to_string(rows) + ")";
  constexpr std::size_t kAccented = 4;  // the i of "Amplia"
  Notice notice;
  notice.width =
      static_cast<int>(std::min(ascii.size(), static_cast<std::size_t>(std::max(width, 0))));
  for (std::size_t i = 0; i < static_cast<std::size_t>(notice.width); ++i) {
    if (utf8 && i == kAccented)
      notice.bytes += "\xC3\xAD";
    else
      notice.bytes += ascii[i];
  }
  return notice;
}

}  // namespace

Renderer::Renderer(bool utf8, int rows, int columns)
    : utf8_(utf8), glyphs_(&GlyphCodes(utf8)), rows_(0), columns_(0) {
  Resize(rows, columns);
}

void Renderer::Resize(int rows, int columns) {
  rows_ = std::max(rows, 0);
  columns_ = std::max(columns, 0);
  Invalidate();
}

void Renderer::Invalidate() {
  front_known_ = false;
  pen_ = kUnknownPen;
  cursor_.reset();
}

std::string_view Renderer::HideCursor() {
  return kHideCursor;
}

std::string_view Renderer::ShowCursor() {
  return kShowCursor;
}

std::string_view Renderer::SyncEnd() {
  return kSyncEnd;
}

bool Renderer::TooSmall() const {
  return rows_ < screen::kRows || columns_ < screen::kColumns;
}

// A terminal too small keeps its last row for the notice.
int Renderer::ShownRows() const {
  return TooSmall() ? std::min(screen::kRows, rows_ - 1) : screen::kRows;
}

int Renderer::ShownColumns() const {
  return std::min(screen::kColumns, columns_);
}

void Renderer::Frame(const CellGrid& next, std::string& out) {
  if (rows_ < 1 || columns_ < 1) return;
  {
    ByteSink sink(out);
    if (front_known_) {
      Update(next, sink);
    } else {
      Repaint(next, sink);
    }
  }
  front_ = next;
  front_known_ = true;
}

void Renderer::Repaint(const CellGrid& next, ByteSink& out) {
  if (synchronized_) out.Put(kSyncBegin);
  pen_ = kUnknownPen;
  SetPen(kDefaultPen, out);
  const bool wider = columns_ > screen::kColumns;
  for (int row = 1; row <= ShownRows(); ++row) {
    cursor_.reset();  // every row starts with an absolute move
    MoveTo({row, 1}, out);
    PutRun(&next.At(row, 1), ShownColumns(), out);
    std::array<CellBits, screen::kColumns> bits;
    std::memcpy(bits.data(), &next.At(row, 1), sizeof bits);
    shaded_[static_cast<std::size_t>(row)] = AnyBlockOrShade(bits.data(), bits.size());
    if (wider) {
      SetPen(kDefaultPen, out);
      out.Put(kEraseLine);
    }
  }
  if (rows_ > screen::kRows) {
    MoveTo({screen::kRows + 1, 1}, out);
    SetPen(kDefaultPen, out);
    out.Put(kEraseBelow);
  }
  if (TooSmall()) DrawNotice(out);
  if (synchronized_) out.Put(kSyncEnd);
}

void Renderer::Update(const CellGrid& next, ByteSink& out) {
  bool changed = false;
  const int rows = ShownRows();
  const int columns = ShownColumns();
  // Where block or shade glyphs turn blank, their rows are erased whole, and so are the rows
  // above and below, which their stray pixels may reach; the diff then draws on the erased rows.
  std::array<bool, screen::kRows + 2> erase{};
  for (int row = 1; row <= rows; ++row) {
    if (shaded_[static_cast<std::size_t>(row)] &&
        LosesBlockOrShade(&front_.At(row, 1), &next.At(row, 1), columns)) {
      for (int r = row - 1; r <= row + 1; ++r) erase[static_cast<std::size_t>(r)] = true;
    }
  }
  RowPlan plan;
  for (int row = 1; row <= rows; ++row) {
    const Cell* now = &next.At(row, 1);
    const Cell* was = &front_.At(row, 1);
    if (erase[static_cast<std::size_t>(row)]) {
      if (!changed && synchronized_) out.Put(kSyncBegin);
      changed = true;
      EraseRow(row, now, out);
    }
    // Most rows of most frames are untouched.
    if (std::memcmp(now, was, static_cast<std::size_t>(columns) * sizeof(Cell)) == 0) continue;
    plan.Load(now, was, columns);
    shaded_[static_cast<std::size_t>(row)] = plan.shaded;
    PenKey planned_for = kUnknownPen;
    bool planned = false;
    int column = 0;  // 0-based from here on
    while (true) {
      const void* next_change =
          std::memchr(plan.changed.data() + column, 1, static_cast<std::size_t>(columns - column));
      if (next_change == nullptr) break;
      column =
          static_cast<int>(static_cast<const std::uint8_t*>(next_change) - plan.changed.data());
      if (!changed && synchronized_) out.Put(kSyncBegin);
      changed = true;
      ReachCell(now, {row, column + 1}, out);
      if (!planned || pen_ != planned_for) {
        plan.ForPen(pen_);
        planned_for = pen_;
        planned = true;
      }
      column = PutChanged(now, plan, column, out);
      planned_for = pen_;
      if (column >= columns) break;
    }
  }
  if (changed && synchronized_) out.Put(kSyncEnd);
}

// Erases a shown row in the background most of its blanks have in `row_cells`, and takes the row
// as blank in that colour, so that the diff draws everything else on it.
void Renderer::EraseRow(int row, const Cell* row_cells, ByteSink& out) {
  const int columns = ShownColumns();
  std::array<int, 8> blanks{};
  for (int c = 0; c < columns; ++c) {
    const Cell cell = row_cells[c];
    if (kBlank[cell.glyph]) ++blanks[static_cast<std::size_t>(screen::Background(cell.attribute))];
  }
  const auto background =
      static_cast<std::uint8_t>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
  const Cell erased{0x20, static_cast<screen::CellAttribute>(background << 4)};
  MoveTo({row, 1}, out);
  SetPen(PenFor(erased, pen_), out);
  out.Put(kEraseLine);
  // Past the picture a wider terminal stays in its default colours.
  if (columns_ > screen::kColumns) {
    MoveTo({row, screen::kColumns + 1}, out);
    SetPen(kDefaultPen, out);
    out.Put(kEraseLine);
  }
  std::fill_n(&front_.At(row, 1), columns, erased);
}

// Never the bottom-right cell: the notice stops one short of the last column, so it never
// leaves the cursor waiting to wrap and the EL after it erases only what follows.
void Renderer::DrawNotice(ByteSink& out) {
  const Notice notice = SizeNotice(utf8_, rows_, columns_, columns_ - 1);
  MoveTo({rows_, 1}, out);
  SetPen(kNoticePen, out);
  out.Put(notice.bytes);
  cursor_ = Position{rows_, 1 + notice.width};
  SetPen(kDefaultPen, out);
  out.Put(kEraseLine);
}

// Moves to `target`, or re-sends the unchanged cells before it when that is shorter.
// `row_cells` is the target's row of the next frame.
void Renderer::ReachCell(const Cell* row_cells, Position target, ByteSink& out) {
  // A run of changed cells: the cursor is already there.
  if (cursor_ && *cursor_ == target) return;
  const Move move = CheapestMove(cursor_, target);
  const Cell& cell = row_cells[target.column - 1];
  const bool same_row_behind =
      cursor_ && cursor_->row == target.row && cursor_->column < target.column;
  if (same_row_behind && static_cast<std::size_t>(target.column - cursor_->column) < move.bytes) {
    const PenKey before = pen_;
    PenKey pen = before;
    std::size_t resend = 0;
    for (int column = cursor_->column; column < target.column; ++column) {
      const Cell skipped = row_cells[column - 1];
      const PenKey wanted = PenFor(skipped, pen);
      resend += PenChangeBytes(pen, wanted) + (*glyphs_)[skipped.glyph].size;
      pen = wanted;
    }
    resend += PenChangeBytes(pen, PenFor(cell, pen));
    const std::size_t moving = move.bytes + PenChangeBytes(before, PenFor(cell, before));
    if (resend < moving) {
      PutRun(row_cells + (cursor_->column - 1), target.column - cursor_->column, out);
      return;
    }
  }
  AppendMove(move, out);
  cursor_ = target;
}

// Draws `count` cells (at most a row) from the cursor on. The pen and output position live in
// locals: stores through the output pointer could otherwise alias the members and force reloads
// every byte.
void Renderer::PutRun(const Cell* cells, int count, ByteSink& out) {
  if (count <= 0) return;
  const GlyphTable& glyphs = *glyphs_;
  PenKey pen = pen_;
  char* at = out.Claim(static_cast<std::size_t>(count) * kMaxCell);
  for (int i = 0; i < count; ++i) at = DrawCell(cells[i], pen, glyphs, at);
  out.Commit(at);
  pen_ = pen;
  Advance(count);
}

// Draws the changed cells of a row from `first` (0-based, changed) on, and returns the index of
// the cell it stopped at: an unchanged cell that is not in a gap worth sending again. `plan`
// holds the one-byte cells for the pen at `first`, and is worked out again after any change.
int Renderer::PutChanged(const Cell* now, RowPlan& plan, int first, ByteSink& out) {
  const GlyphTable& glyphs = *glyphs_;
  const int columns = plan.columns;
  PenKey pen = pen_;
  char* at = out.Claim(static_cast<std::size_t>(columns - first) * kMaxCell);
  // The plan's rows as pointers: ForPen rewrites what they point at, never where.
  const std::uint8_t* one_byte = plan.one_byte.data();
  const std::uint8_t* changed = plan.changed.data();
  const char* row_glyphs = plan.glyphs.data();
  int end = first;
  while (end < columns) {
    if (one_byte[end]) {
      // Running text: the zero past the last one-byte cell ends the count.
      const std::size_t count = std::strlen(reinterpret_cast<const char*>(one_byte + end));
      std::memcpy(at, row_glyphs + end, count);
      at += count;
      end += static_cast<int>(count);
      continue;
    }
    if (!changed[end]) break;
    const PenKey before = pen;
    at = DrawCell(now[end], pen, glyphs, at);
    ++end;
    if (pen != before) plan.ForPen(pen);
  }
  out.Commit(at);
  pen_ = pen;
  Advance(end - first);
  return end;
}

void Renderer::Advance(int count) {
  // Printing in the last column leaves the cursor waiting to wrap, which terminals handle
  // differently: forget where it is so the next move is absolute.
  if (cursor_ && cursor_->column + count - 1 < columns_) {
    cursor_->column += count;
  } else {
    cursor_.reset();
  }
}

void Renderer::SetPen(PenKey pen, ByteSink& out) {
  if (pen_ == pen) return;
  out.Commit(WritePenChange(pen_, pen, out.Claim(kMaxSgr)));
  pen_ = pen;
}

void Renderer::MoveTo(Position target, ByteSink& out) {
  AppendMove(CheapestMove(cursor_, target), out);
  cursor_ = target;
}

void Renderer::Finish(int cursor_row, int cursor_column, std::string& bytes) {
  ByteSink out(bytes);
  // Only a terminal that said it knows synchronized updates gets their end.
  if (synchronized_) out.Put(kSyncEnd);
  pen_ = kUnknownPen;
  SetPen(kDefaultPen, out);
  if (rows_ > 0 && columns_ > 0) {
    const int column = std::min(cursor_column, screen::kColumns);
    cursor_.reset();
    MoveTo({std::clamp(cursor_row, 1, rows_), std::clamp(column, 1, columns_)}, out);
  }
  out.Put(kShowCursor);
}

}  // namespace tarbelo::terminal
