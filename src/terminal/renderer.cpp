#include "terminal/renderer.hpp"

#include <algorithm>
#include <array>

#include "terminal/glyphs.hpp"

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
constexpr Pen kDefaultPen{};
constexpr Pen kNoticePen{-1, -1, false, true};

std::size_t Digits(int n) {
  std::size_t digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

void AppendNumber(int n, std::string& out) {
  std::array<char, 12> buffer{};
  std::size_t at = buffer.size();
  do {
    buffer[--at] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  out.append(buffer.data() + at, buffer.size() - at);
}

// 0x00, 0x20 and 0xFF all show an empty cell of the background colour.
constexpr bool IsBlank(std::uint8_t glyph) {
  return glyph == 0x00 || glyph == 0x20 || glyph == 0xFF;
}

bool SameLook(const Cell& a, const Cell& b) {
  if (IsBlank(a.glyph) && IsBlank(b.glyph)) {
    return screen::Background(a.attribute) == screen::Background(b.attribute);
  }
  return a == b;
}

// The PC orders colour bits blue, green, red; ANSI orders them red, green, blue.
constexpr int Ansi(int pc) {
  return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2);
}
constexpr int ForegroundSgr(int pc) {
  return (pc & 8 ? 90 : 30) + Ansi(pc & 7);
}
constexpr int BackgroundSgr(int pc) {
  return 40 + Ansi(pc & 7);
}

// The pen that draws `cell`. A blank only needs its background, so it keeps whatever
// foreground and blink the terminal already has.
Pen PenFor(const Cell& cell, const std::optional<Pen>& current) {
  const auto background = static_cast<std::int8_t>(screen::Background(cell.attribute));
  if (IsBlank(cell.glyph) && current && !current->reverse) {
    return {current->foreground, background, current->blink, false};
  }
  return {static_cast<std::int8_t>(screen::Foreground(cell.attribute)), background,
          screen::Blinks(cell.attribute), false};
}

// The parameters of one SGR sequence.
struct SgrParams {
  std::array<int, 5> values{};
  int count = 0;

  void Add(int value) { values[count++] = value; }
  std::size_t Bytes() const {
    if (count == 0) return 0;
    std::size_t bytes = 3 + static_cast<std::size_t>(count - 1);  // ESC [ ... m and the ';'s
    for (int i = 0; i < count; ++i) bytes += Digits(values[i]);
    return bytes;
  }
  void AppendTo(std::string& out) const {
    if (count == 0) return;
    out += "\x1b[";
    for (int i = 0; i < count; ++i) {
      if (i > 0) out += ';';
      AppendNumber(values[i], out);
    }
    out += 'm';
  }
};

// The shortest single SGR taking the terminal from `from` (empty: unknown) to `to`: either
// only the attributes that differ, or a reset followed by everything `to` sets.
SgrParams PenChange(const std::optional<Pen>& from, const Pen& to) {
  if (from && *from == to) return {};
  SgrParams reset;
  reset.Add(0);
  if (to.foreground >= 0) reset.Add(ForegroundSgr(to.foreground));
  if (to.background >= 0) reset.Add(BackgroundSgr(to.background));
  if (to.blink) reset.Add(5);
  if (to.reverse) reset.Add(7);
  if (!from) return reset;

  SgrParams delta;
  bool needs_reset = false;
  if (from->foreground != to.foreground) {
    if (to.foreground < 0)
      needs_reset = true;
    else
      delta.Add(ForegroundSgr(to.foreground));
  }
  if (from->background != to.background) {
    if (to.background < 0)
      needs_reset = true;
    else
      delta.Add(BackgroundSgr(to.background));
  }
  if (from->blink != to.blink) delta.Add(to.blink ? 5 : 25);
  if (from->reverse != to.reverse) delta.Add(to.reverse ? 7 : 27);
  if (needs_reset || delta.Bytes() > reset.Bytes()) return reset;
  return delta;
}

// One way of moving the cursor, with what it costs.
struct Move {
  enum class Kind { Stay, Absolute, Forward, ToColumn, NextLine };
  Kind kind = Kind::Stay;
  Position to;
  int count = 0;  // cells for Forward, lines for NextLine
  std::size_t bytes = 0;
};

std::size_t AbsoluteBytes(Position to) {
  if (to.column == 1) return to.row == 1 ? 3 : 3 + Digits(to.row);
  return 4 + Digits(to.row) + Digits(to.column);
}
std::size_t ForwardBytes(int cells) {
  return cells == 1 ? 3 : 3 + Digits(cells);
}
std::size_t ToColumnBytes(int column) {
  return column == 1 ? 3 : 3 + Digits(column);
}

// The cheapest of CUP, CUF, CHA and CR LF (+ CUF) from `from` (empty: unknown) to `to`.
// `to` is on the terminal, so the LFs never start on its last row and never scroll.
Move CheapestMove(const std::optional<Position>& from, Position to) {
  Move best{Move::Kind::Absolute, to, 0, AbsoluteBytes(to)};
  if (!from) return best;
  if (*from == to) return {Move::Kind::Stay, to, 0, 0};
  const auto consider = [&best](Move candidate) {
    if (candidate.bytes < best.bytes) best = candidate;
  };
  if (from->row == to.row) {
    if (to.column > from->column) {
      const int cells = to.column - from->column;
      consider({Move::Kind::Forward, to, cells, ForwardBytes(cells)});
    }
    consider({Move::Kind::ToColumn, to, 0, ToColumnBytes(to.column)});
  } else if (to.row > from->row) {
    const int lines = to.row - from->row;
    const std::size_t rest = to.column > 1 ? ForwardBytes(to.column - 1) : 0;
    consider({Move::Kind::NextLine, to, lines, 2 * static_cast<std::size_t>(lines) + rest});
  }
  return best;
}

void AppendForward(int cells, std::string& out) {
  out += "\x1b[";
  if (cells != 1) AppendNumber(cells, out);
  out += 'C';
}

void AppendMove(const Move& move, std::string& out) {
  switch (move.kind) {
    case Move::Kind::Stay:
      return;
    case Move::Kind::Absolute:
      out += "\x1b[";
      if (move.to.row != 1 || move.to.column != 1) AppendNumber(move.to.row, out);
      if (move.to.column != 1) {
        out += ';';
        AppendNumber(move.to.column, out);
      }
      out += 'H';
      return;
    case Move::Kind::Forward:
      AppendForward(move.count, out);
      return;
    case Move::Kind::ToColumn:
      out += "\x1b[";
      if (move.to.column != 1) AppendNumber(move.to.column, out);
      out += 'G';
      return;
    case Move::Kind::NextLine:
      for (int i = 0; i < move.count; ++i) out += "\r\n";
      if (move.to.column > 1) AppendForward(move.to.column - 1, out);
      return;
  }
}

// "Amplíe la ventana a 80x25 (ahora 70x20)", cut to at most `width` characters.
struct Notice {
  std::string bytes;
  int width = 0;
};

Notice SizeNotice(bool utf8, int rows, int columns, int width) {
  std::string ascii = "Amplie la ventana a 80x25 (ahora ";
  ascii += std::to_string(columns) + "x" + std::to_string(rows) + ")";
  constexpr std::size_t kAccented = 4;  // the i of "Amplie"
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

Renderer::Renderer(bool utf8, int rows, int columns) : utf8_(utf8), rows_(0), columns_(0) {
  Resize(rows, columns);
}

void Renderer::Resize(int rows, int columns) {
  rows_ = std::max(rows, 0);
  columns_ = std::max(columns, 0);
  Invalidate();
}

void Renderer::Invalidate() {
  front_known_ = false;
  pen_.reset();
  cursor_.reset();
}

std::string_view Renderer::HideCursor() {
  return kHideCursor;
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
  if (front_known_) {
    Update(next, out);
  } else {
    Repaint(next, out);
  }
  front_ = next;
  front_known_ = true;
}

void Renderer::Repaint(const CellGrid& next, std::string& out) {
  out += kSyncBegin;
  pen_.reset();
  SetPen(kDefaultPen, out);
  const bool wider = columns_ > screen::kColumns;
  for (int row = 1; row <= ShownRows(); ++row) {
    cursor_.reset();  // every row starts with an absolute move
    MoveTo({row, 1}, out);
    for (int column = 1; column <= ShownColumns(); ++column) PutCell(next.At(row, column), out);
    if (wider) {
      SetPen(kDefaultPen, out);
      out += kEraseLine;
    }
  }
  if (rows_ > screen::kRows) {
    MoveTo({screen::kRows + 1, 1}, out);
    SetPen(kDefaultPen, out);
    out += kEraseBelow;
  }
  if (TooSmall()) DrawNotice(out);
  out += kSyncEnd;
}

void Renderer::Update(const CellGrid& next, std::string& out) {
  bool changed = false;
  for (int row = 1; row <= ShownRows(); ++row) {
    for (int column = 1; column <= ShownColumns(); ++column) {
      const Cell& cell = next.At(row, column);
      if (SameLook(front_.At(row, column), cell)) continue;
      if (!changed) out += kSyncBegin;
      changed = true;
      ReachCell(next, {row, column}, out);
      PutCell(cell, out);
    }
  }
  if (changed) out += kSyncEnd;
}

// Never the bottom-right cell: the notice stops one short of the last column, so it never
// leaves the cursor waiting to wrap and the EL after it erases only what follows.
void Renderer::DrawNotice(std::string& out) {
  const Notice notice = SizeNotice(utf8_, rows_, columns_, columns_ - 1);
  MoveTo({rows_, 1}, out);
  SetPen(kNoticePen, out);
  out += notice.bytes;
  cursor_ = Position{rows_, 1 + notice.width};
  SetPen(kDefaultPen, out);
  out += kEraseLine;
}

// Moves to `target`, or re-sends the unchanged cells before it when that is shorter.
void Renderer::ReachCell(const CellGrid& next, Position target, std::string& out) {
  const Move move = CheapestMove(cursor_, target);
  if (move.kind == Move::Kind::Stay) return;
  const Cell& cell = next.At(target.row, target.column);
  const bool same_row_behind =
      cursor_ && cursor_->row == target.row && cursor_->column < target.column;
  if (same_row_behind && static_cast<std::size_t>(target.column - cursor_->column) < move.bytes) {
    std::optional<Pen> pen = pen_;
    std::size_t resend = 0;
    for (int column = cursor_->column; column < target.column; ++column) {
      const Cell& skipped = next.At(target.row, column);
      const Pen wanted = PenFor(skipped, pen);
      resend += PenChange(pen, wanted).Bytes() + GlyphBytes(skipped.glyph, utf8_).size();
      pen = wanted;
    }
    resend += PenChange(pen, PenFor(cell, pen)).Bytes();
    const std::size_t moving = move.bytes + PenChange(pen_, PenFor(cell, pen_)).Bytes();
    if (resend < moving) {
      for (int column = cursor_->column; column < target.column; ++column) {
        PutCell(next.At(target.row, column), out);
      }
      return;
    }
  }
  AppendMove(move, out);
  cursor_ = target;
}

void Renderer::PutCell(const Cell& cell, std::string& out) {
  SetPen(PenFor(cell, pen_), out);
  out += GlyphBytes(cell.glyph, utf8_);
  // Printing in the last column leaves the cursor waiting to wrap, which terminals handle
  // differently: forget where it is so the next move is absolute.
  if (cursor_ && cursor_->column < columns_) {
    ++cursor_->column;
  } else {
    cursor_.reset();
  }
}

void Renderer::SetPen(const Pen& pen, std::string& out) {
  PenChange(pen_, pen).AppendTo(out);
  pen_ = pen;
}

void Renderer::MoveTo(Position target, std::string& out) {
  AppendMove(CheapestMove(cursor_, target), out);
  cursor_ = target;
}

void Renderer::Finish(int cursor_row, int cursor_column, std::string& out) {
  out += kSyncEnd;
  pen_.reset();
  SetPen(kDefaultPen, out);
  if (rows_ > 0 && columns_ > 0) {
    const int column = std::min(cursor_column, screen::kColumns);
    cursor_.reset();
    MoveTo({std::clamp(cursor_row, 1, rows_), std::clamp(column, 1, columns_)}, out);
  }
  out += kShowCursor;
}

std::size_t PerfectDiffBytes(const CellGrid& before, const CellGrid& after, bool utf8) {
  std::size_t bytes = 0;
  std::optional<Position> cursor;
  std::optional<Pen> pen;
  for (int row = 1; row <= screen::kRows; ++row) {
    for (int column = 1; column <= screen::kColumns; ++column) {
      const Cell& cell = after.At(row, column);
      if (SameLook(before.At(row, column), cell)) continue;
      bytes += CheapestMove(cursor, {row, column}).bytes;
      const Pen wanted = PenFor(cell, pen);
      bytes += PenChange(pen, wanted).Bytes() + GlyphBytes(cell.glyph, utf8).size();
      pen = wanted;
      cursor =
          column < screen::kColumns ? std::optional<Position>({row, column + 1}) : std::nullopt;
    }
  }
  return bytes;
}

}  // namespace tarbelo::terminal
