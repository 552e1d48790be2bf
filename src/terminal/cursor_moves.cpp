// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/cursor_moves.hpp"

#include "terminal/byte_sink.hpp"

namespace tarbelo::terminal {
namespace {

static_assert(kMaxMove <= ByteSink::kMaxPiece);

// ESC [ H alone is 3 bytes. A row alone adds its digits, and a row and column add both plus the
// ';'. Row 12, column 40 costs 4 + 2 + 2 = 8.
std::size_t AbsoluteBytes(Position to) {
  if (to.column == 1) return to.row == 1 ? 3 : 3 + DecimalDigits(to.row);
  return 4 + DecimalDigits(to.row) + DecimalDigits(to.column);
}
// ESC [ C moves one cell; a larger count adds its digits.
std::size_t ForwardBytes(int cells) {
  return cells == 1 ? 3 : 3 + DecimalDigits(cells);
}
std::size_t ToColumnBytes(int column) {
  return column == 1 ? 3 : 3 + DecimalDigits(column);
}

void AppendForward(int cells, ByteSink& out) {
  out.Put('\x1b');
  out.Put('[');
  if (cells != 1) out.PutNumber(cells);
  out.Put('C');
}

}  // namespace

Move CheapestMove(const std::optional<Position>& from, Position to) {
  // The absolute move is always possible, so it is the answer when the cursor's place is unknown
  // or nothing cheaper turns up.
  Move best{Move::Kind::Absolute, to, 0, AbsoluteBytes(to)};
  if (!from) return best;
  if (*from == to) return {Move::Kind::Stay, to, 0, 0};
  const auto consider = [&best](Move candidate) {
    // Only a strictly shorter candidate replaces the best, so a tie keeps the earlier one,
    // starting with the absolute move.
    if (candidate.bytes < best.bytes) best = candidate;
  };
  if (from->row == to.row) {
    // Only moves to the right are tried here; a move left on the same row comes down to CHA or
    // CUP.
    if (to.column > from->column) {
      const int cells = to.column - from->column;
      consider({Move::Kind::Forward, to, cells, ForwardBytes(cells)});
    }
    consider({Move::Kind::ToColumn, to, 0, ToColumnBytes(to.column)});
  } else if (to.row > from->row) {
    const int lines = to.row - from->row;
    const std::size_t rest = to.column > 1 ? ForwardBytes(to.column - 1) : 0;
    // Each line costs CR LF, 2 bytes. From (3,10) to (4,1) that is 2 against 4 for ESC [ 4 H. To
    // (5,1) it is a 4-byte tie, which the absolute move wins.
    consider({Move::Kind::NextLine, to, lines, 2 * static_cast<std::size_t>(lines) + rest});
  }
  return best;
}

// Any move chosen is no longer than the absolute one, so kMaxMove bounds it.
void AppendMove(const Move& move, ByteSink& out) {
  // One reservation covers the whole move, since the Put calls below do not reserve for
  // themselves.
  out.Reserve(kMaxMove);
  switch (move.kind) {
    case Move::Kind::Stay:
      return;
    case Move::Kind::Absolute:
      out.Put('\x1b');
      out.Put('[');
      // Home (1,1) is ESC [ H with no numbers; in column 1 the ';' and the column are left out.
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

}  // namespace tarbelo::terminal
