#include "terminal/renderer.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "terminal/byte_sink.hpp"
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

// Positions and SGR values are small: their lengths come from comparisons, not divisions.
constexpr std::size_t Digits(int n) {
  if (n < 10) return 1;
  if (n < 100) return 2;
  if (n < 1000) return 3;
  std::size_t digits = 4;
  for (n /= 1000; n >= 10; n /= 10) ++digits;
  return digits;
}

// The most bytes one SGR, one cell with its SGR, or one cursor move takes.
constexpr std::size_t kMaxSgr = 3 + 4 + 1 + 2 + 2 + 1 + 1;  // CSI 0;97;47;5;7m
constexpr std::size_t kMaxCell = kMaxSgr + sizeof(GlyphCode::bytes);
constexpr std::size_t kMaxMove = 64;
static_assert(kMaxMove <= ByteSink::kMaxPiece);
// A whole row of cells is claimed at once.
static_assert(screen::kColumns * kMaxCell <= ByteSink::kMaxPiece);

// 0x00, 0x20 and 0xFF all show an empty cell of the background colour.
constexpr bool IsBlank(std::uint8_t glyph) {
  return glyph == 0x00 || glyph == 0x20 || glyph == 0xFF;
}
// The same as a table: one load in the per-cell loops instead of three compares.
constexpr std::array<bool, 256> kBlank = [] {
  std::array<bool, 256> blank{};
  for (std::size_t code = 0; code < blank.size(); ++code) blank[code] = IsBlank(static_cast<std::uint8_t>(code));
  return blank;
}();

// A cell's two bytes as one number: the glyph in the low byte, the attribute in the high one.
using CellBits = std::uint16_t;
constexpr CellBits kBackgroundOfBits = 0x7000;

CellBits Bits(const Cell& cell) {
  static_assert(sizeof(Cell) == sizeof(CellBits));
  CellBits bits;
  std::memcpy(&bits, &cell, sizeof bits);
  return bits;
}

// What a cell looks like: a blank shows only its background.
constexpr CellBits Look(CellBits bits) {
  return IsBlank(static_cast<std::uint8_t>(bits & 0xFFu))
             ? static_cast<CellBits>(0x20 | (bits & kBackgroundOfBits))
             : bits;
}

bool SameLook(const Cell& a, const Cell& b) {
  return Look(Bits(a)) == Look(Bits(b));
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

// The pen that draws `cell` (`current` empty: unknown). A blank only needs its background, so it
// keeps whatever foreground and blink the terminal already has.
Pen PenFor(const Cell& cell, const Pen* current) {
  const auto background = static_cast<std::int8_t>(screen::Background(cell.attribute));
  if (IsBlank(cell.glyph) && current != nullptr && !current->reverse) {
    return {current->foreground, background, current->blink, false};
  }
  return {static_cast<std::int8_t>(screen::Foreground(cell.attribute)), background,
          screen::Blinks(cell.attribute), false};
}
Pen PenFor(const Cell& cell, const std::optional<Pen>& current) {
  return PenFor(cell, current ? &*current : nullptr);
}

// The parameters of one SGR sequence.
struct SgrParams {
  std::array<int, 5> values{};
  std::size_t count = 0;

  void Add(int value) { values[count++] = value; }
  std::size_t Bytes() const {
    if (count == 0) return 0;
    std::size_t bytes = 3 + (count - 1);  // ESC [ ... m and the ';'s
    for (std::size_t i = 0; i < count; ++i) bytes += Digits(values[i]);
    return bytes;
  }
  // At most kMaxSgr bytes; returns their end.
  char* Write(char* at) const {
    if (count == 0) return at;
    *at++ = '\x1b';
    *at++ = '[';
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) *at++ = ';';
      at = WriteNumber(values[i], at);
    }
    *at++ = 'm';
    return at;
  }
  void AppendTo(ByteSink& out) const {
    if (count == 0) return;
    out.Commit(Write(out.Claim(kMaxSgr)));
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

// A pen as one integer, so the per-cell loop compares and patches pens in a register.
using PenKey = std::uint32_t;
constexpr PenKey KeyOf(const Pen& pen) {
  return std::bit_cast<PenKey>(pen);
}
constexpr PenKey kUnknownPen = ~PenKey{0};  // no pen has this: its bools are not 0 or 1
constexpr PenKey kBackgroundBits = KeyOf({0, -1, false, false});
constexpr PenKey kReverseBits = KeyOf({0, 0, false, true});
static_assert(kBackgroundBits == 0xFFu << 8 || kBackgroundBits == 0xFFu << 16);

// A non-blank's whole pen, by attribute.
constexpr std::array<PenKey, 256> kFullPens = [] {
  std::array<PenKey, 256> pens{};
  for (std::size_t a = 0; a < pens.size(); ++a) {
    const auto attribute = static_cast<screen::CellAttribute>(a);
    pens[a] = KeyOf({static_cast<std::int8_t>(screen::Foreground(attribute)),
                     static_cast<std::int8_t>(screen::Background(attribute)),
                     screen::Blinks(attribute), false});
  }
  return pens;
}();

// PenFor on keys. The unknown pen has its reverse bits set, so the one test covers both.
constexpr PenKey PenKeyFor(const Cell& cell, PenKey current) {
  static_assert((kUnknownPen & kReverseBits) != 0);
  const PenKey full = kFullPens[cell.attribute];
  if (kBlank[cell.glyph] && (current & kReverseBits) == 0) {
    return (current & ~kBackgroundBits) | (full & kBackgroundBits);
  }
  return full;
}

SgrParams PenChange(PenKey from, PenKey to) {
  const std::optional<Pen> known =
      from == kUnknownPen ? std::nullopt : std::optional<Pen>(std::bit_cast<Pen>(from));
  return PenChange(known, std::bit_cast<Pen>(to));
}

std::size_t PenChangeBytes(PenKey from, PenKey to) {
  return from == to ? 0 : PenChange(from, to).Bytes();
}

// Kept out of the per-cell loop: colours change far less often than cells.
[[gnu::noinline]] char* WritePenChange(PenKey from, PenKey to, char* at) {
  return PenChange(from, to).Write(at);
}

// Draws one cell at `at` with `pen` the terminal's pen; returns the end.
inline char* DrawCell(Cell cell, PenKey& pen, const GlyphTable& glyphs, char* at) {
  const PenKey wanted = PenKeyFor(cell, pen);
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

// The cells that show as their own single byte without a change of pen, as two numbers to
// compare with: the attribute of printable ASCII in the pen's colours, and the background bits
// of a space on the pen's background (-1: none).
struct PlainPen {
  int attribute = -1;
  int background = -1;
};

PlainPen PlainPenOf(PenKey key) {
  if (key == kUnknownPen) return {};
  const Pen pen = std::bit_cast<Pen>(key);
  if (pen.reverse || pen.background < 0) return {};
  PlainPen plain;
  plain.background = pen.background << 12;
  if (pen.foreground >= 0) {
    plain.attribute = (pen.background << 4) | pen.foreground | (pen.blink ? 0x80 : 0);
  }
  return plain;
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

void AppendForward(int cells, ByteSink& out) {
  out.Put('\x1b');
  out.Put('[');
  if (cells != 1) out.PutNumber(cells);
  out.Put('C');
}

// Any move chosen is no longer than the absolute one, so kMaxMove bounds it.
void AppendMove(const Move& move, ByteSink& out) {
  out.Reserve(kMaxMove);
  switch (move.kind) {
    case Move::Kind::Stay:
      return;
    case Move::Kind::Absolute:
      out.Put('\x1b');
      out.Put('[');
      if (move.to.row != 1 || move.to.column != 1) out.PutNumber(move.to.row);
      if (move.to.column != 1) {
        out.Put(';');
        out.PutNumber(move.to.column);
      }
      out.Put('H');
      return;
    case Move::Kind::Forward:
      AppendForward(move.count, out);
      return;
    case Move::Kind::ToColumn:
      out.Put('\x1b');
      out.Put('[');
      if (move.to.column != 1) out.PutNumber(move.to.column);
      out.Put('G');
      return;
    case Move::Kind::NextLine:
      for (int i = 0; i < move.count; ++i) {
        out.Put('\r');
        out.Put('\n');
      }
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

// One row of a frame, worked out for all its cells at once in straight passes that compile to
// vector code. On a page flip most cells change, and a branch per cell on whether it changed or
// fits the pen mispredicts at every coincidence of the two texts.
struct Renderer::RowPlan {
  static constexpr int kSize = screen::kColumns + 2;  // zeros past the last column end scans
  std::array<CellBits, screen::kColumns> bits{};
  std::array<char, screen::kColumns> glyphs{};
  std::array<std::uint8_t, kSize> changed{};
  std::array<std::uint8_t, kSize> plain{};
  // Cells a run sends as their own byte: plain, and changed or in a gap of one or two unchanged
  // cells before a changed one (sending them again is cheaper than the shortest move, 3 bytes).
  std::array<std::uint8_t, kSize> one_byte{};
  int columns = 0;

  void Load(const Cell* now, const Cell* was, int shown_columns) {
    std::array<CellBits, screen::kColumns> before;
    std::memcpy(bits.data(), now, sizeof bits);
    std::memcpy(before.data(), was, sizeof before);
    for (std::size_t c = 0; c < screen::kColumns; ++c) {
      changed[c] = Look(bits[c]) != Look(before[c]);
      glyphs[c] = static_cast<char>(bits[c] & 0xFFu);
    }
    columns = shown_columns;
    std::fill(changed.begin() + columns, changed.end(), std::uint8_t{0});
  }

  // The plain and one-byte cells for `pen`. Sixteen-bit arithmetic only, and bitwise logic
  // rather than && and ||, keep these loops branch-free and vectorizable.
  void ForPen(PenKey pen) {
    const PlainPen p = PlainPenOf(pen);
    constexpr CellBits kNever = 1;  // a glyph byte, never left by the masks below
    const CellBits text_attribute =
        p.attribute >= 0 ? static_cast<CellBits>(p.attribute << 8) : kNever;
    const CellBits space_background =
        p.background >= 0 ? static_cast<CellBits>(p.background) : kNever;
    for (std::size_t c = 0; c < screen::kColumns; ++c) {
      const CellBits cell = bits[c];
      const auto glyph = static_cast<CellBits>(cell & 0xFFu);
      const bool printable = static_cast<CellBits>(glyph - 0x21u) < CellBits{0x7F - 0x21};
      const bool text = printable & (static_cast<CellBits>(cell & 0xFF00u) == text_attribute);
      const bool space =
          (glyph == 0x20) & (static_cast<CellBits>(cell & kBackgroundOfBits) == space_background);
      plain[c] = static_cast<std::uint8_t>(text | space);
    }
    std::fill(plain.begin() + columns, plain.end(), std::uint8_t{0});
    for (std::size_t c = 0; c < screen::kColumns; ++c) {
      one_byte[c] = plain[c] & (changed[c] | changed[c + 1] | (plain[c + 1] & changed[c + 2]));
    }
  }
};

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
  pen_.reset();
  SetPen(kDefaultPen, out);
  const bool wider = columns_ > screen::kColumns;
  for (int row = 1; row <= ShownRows(); ++row) {
    cursor_.reset();  // every row starts with an absolute move
    MoveTo({row, 1}, out);
    PutRun(&next.At(row, 1), ShownColumns(), out);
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
  RowPlan plan;
  for (int row = 1; row <= rows; ++row) {
    const Cell* now = &next.At(row, 1);
    const Cell* was = &front_.At(row, 1);
    // Most rows of most frames are untouched.
    if (std::memcmp(now, was, static_cast<std::size_t>(columns) * sizeof(Cell)) == 0) continue;
    plan.Load(now, was, columns);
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
      const PenKey pen = pen_ ? KeyOf(*pen_) : kUnknownPen;
      if (!planned || pen != planned_for) {
        plan.ForPen(pen);
        planned_for = pen;
        planned = true;
      }
      column = PutChanged(now, plan, column, out);
      planned_for = pen_ ? KeyOf(*pen_) : kUnknownPen;
      if (column >= columns) break;
    }
  }
  if (changed && synchronized_) out.Put(kSyncEnd);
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
    const PenKey before = pen_ ? KeyOf(*pen_) : kUnknownPen;
    PenKey pen = before;
    std::size_t resend = 0;
    for (int column = cursor_->column; column < target.column; ++column) {
      const Cell skipped = row_cells[column - 1];
      const PenKey wanted = PenKeyFor(skipped, pen);
      resend += PenChangeBytes(pen, wanted) + (*glyphs_)[skipped.glyph].size;
      pen = wanted;
    }
    resend += PenChangeBytes(pen, PenKeyFor(cell, pen));
    const std::size_t moving = move.bytes + PenChangeBytes(before, PenKeyFor(cell, before));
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
  PenKey pen = pen_ ? KeyOf(*pen_) : kUnknownPen;
  char* at = out.Claim(static_cast<std::size_t>(count) * kMaxCell);
  for (int i = 0; i < count; ++i) at = DrawCell(cells[i], pen, glyphs, at);
  out.Commit(at);
  pen_ = std::bit_cast<Pen>(pen);
  Advance(count);
}

// Draws the changed cells of a row from `first` (0-based, changed) on, and returns the index of
// the cell it stopped at: an unchanged cell that is not in a gap worth sending again. `plan`
// holds the one-byte cells for the pen at `first`, and is worked out again after any change.
int Renderer::PutChanged(const Cell* now, RowPlan& plan, int first, ByteSink& out) {
  const GlyphTable& glyphs = *glyphs_;
  const int columns = plan.columns;
  PenKey pen = pen_ ? KeyOf(*pen_) : kUnknownPen;
  char* at = out.Claim(static_cast<std::size_t>(columns - first) * kMaxCell);
  int end = first;
  while (end < columns) {
    const auto i = static_cast<std::size_t>(end);
    if (plan.one_byte[i]) {
      // Running text: the zero past the last one-byte cell ends the count.
      const std::size_t count = std::strlen(reinterpret_cast<const char*>(&plan.one_byte[i]));
      std::memcpy(at, &plan.glyphs[i], count);
      at += count;
      end += static_cast<int>(count);
      continue;
    }
    if (!plan.changed[i]) break;
    const PenKey before = pen;
    at = DrawCell(now[end], pen, glyphs, at);
    ++end;
    if (pen != before) plan.ForPen(pen);
  }
  out.Commit(at);
  pen_ = std::bit_cast<Pen>(pen);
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

void Renderer::SetPen(const Pen& pen, ByteSink& out) {
  if (pen_ && *pen_ == pen) return;
  PenChange(pen_, pen).AppendTo(out);
  pen_ = pen;
}

void Renderer::MoveTo(Position target, ByteSink& out) {
  AppendMove(CheapestMove(cursor_, target), out);
  cursor_ = target;
}

void Renderer::Finish(int cursor_row, int cursor_column, std::string& bytes) {
  ByteSink out(bytes);
  out.Put(kSyncEnd);
  pen_.reset();
  SetPen(kDefaultPen, out);
  if (rows_ > 0 && columns_ > 0) {
    const int column = std::min(cursor_column, screen::kColumns);
    cursor_.reset();
    MoveTo({std::clamp(cursor_row, 1, rows_), std::clamp(column, 1, columns_)}, out);
  }
  out.Put(kShowCursor);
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
