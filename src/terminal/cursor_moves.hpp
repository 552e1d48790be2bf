// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moving the terminal's cursor: the ways there are, what each costs in bytes, and the cheapest.

#include <cstddef>
#include <optional>

namespace tarbelo::terminal {

class ByteSink;

// A 1-based terminal position.
struct Position {
  int row = 1;
  int column = 1;
  friend constexpr bool operator==(const Position&, const Position&) = default;
};

struct Move {
  enum class Kind { Stay, Absolute, Forward, ToColumn, NextLine };
  Kind kind = Kind::Stay;
  Position to;
  int count = 0;  // cells for Forward, lines for NextLine
  std::size_t bytes = 0;
};

// The cheapest of CUP, CUF, CHA and CR LF (+ CUF) from `from` (empty: unknown) to `to`.
// `to` is on the terminal, so the LFs never start on its last row and never scroll.
Move CheapestMove(const std::optional<Position>& from, Position to);

// The most bytes a move takes on any terminal this program draws on.
inline constexpr std::size_t kMaxMove = 64;
void AppendMove(const Move& move, ByteSink& out);

}  // namespace tarbelo::terminal
