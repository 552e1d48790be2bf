// SPDX-License-Identifier: GPL-3.0-or-later
// Cursor moves: each lands where it was asked to, in the bytes it was priced at, and the
// cheapest is chosen.

#include "terminal/cursor_moves.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/ansi_model.hpp"
#include "terminal/byte_sink.hpp"

namespace tarbelo::terminal {
namespace {

// Renders a move as the bytes AppendMove writes, read only after Flush.
std::string Bytes(const Move& move) {
  std::string out;
  ByteSink sink(out);
  AppendMove(move, sink);
  sink.Flush();
  return out;
}

// Tests every pairing of six rows and nine columns, 2916 moves, chosen around the edges and the
// 9/10 boundary where a number gains a digit. The priced size must equal the bytes written, and
// replaying them must land exactly, with no errors and no scroll.
TEST(CheapestMove, LandsOnTheTargetInTheBytesItCosts) {
  const int rows[] = {1, 2, 9, 10, 24, 25};
  const int columns[] = {1, 2, 3, 9, 10, 11, 40, 79, 80};
  for (int from_row : rows) {
    for (int from_column : columns) {
      for (int to_row : rows) {
        for (int to_column : columns) {
          SCOPED_TRACE(::testing::Message()
                       << from_row << "," << from_column << " to " << to_row << "," << to_column);
          const Move move = CheapestMove(Position{from_row, from_column}, {to_row, to_column});
          const std::string bytes = Bytes(move);
          ASSERT_EQ(bytes.size(), move.bytes);
          // Uses a fresh model for each case, placed by an absolute move, so no error or scroll
          // carries over.
          test_support::AnsiModel model(25, 80);
          model.Feed("\x1b[" + std::to_string(from_row) + ";" + std::to_string(from_column) + "H");
          model.Feed(bytes);
          ASSERT_TRUE(model.Errors().empty());
          ASSERT_EQ(model.Scrolls(), 0);
          ASSERT_EQ(model.CursorRow(), to_row);
          ASSERT_EQ(model.CursorColumn(), to_column);
        }
      }
    }
  }
}

TEST(CheapestMove, PicksTheShortestWay) {
  struct Case {
    const char* label;
    std::optional<Position> from;
    Position to;
    std::string_view want;
  };
  // The byte counts decide each case: "\r\n\x1b[C" is 5 bytes against 6 for "\x1b[6;2H", while
  // going two lines down takes 8 bytes with CR LF against 6 for the absolute move.
  const Case cases[] = {
      {"unknown: absolute", std::nullopt, {5, 7}, "\x1b[5;7H"},
      {"unknown, home", std::nullopt, {1, 1}, "\x1b[H"},
      {"unknown, column 1 needs no column", std::nullopt, {12, 1}, "\x1b[12H"},
      {"there already", Position{5, 7}, {5, 7}, ""},
      {"one cell on", Position{5, 7}, {5, 8}, "\x1b[C"},
      {"forward", Position{5, 7}, {5, 70}, "\x1b[63C"},
      {"back on the row: to the column", Position{5, 70}, {5, 7}, "\x1b[7G"},
      {"next line's start", Position{5, 70}, {6, 1}, "\r\n"},
      {"next line, one in", Position{5, 70}, {6, 2}, "\r\n\x1b[C"},
      {"two lines down, a little in: absolute is shorter", Position{5, 70}, {7, 3}, "\x1b[7;3H"},
      {"far down: absolute", Position{1, 70}, {20, 40}, "\x1b[20;40H"},
      {"up: absolute", Position{9, 9}, {3, 9}, "\x1b[3;9H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Bytes(CheapestMove(c.from, c.to)), c.want);
  }
}

}  // namespace
}  // namespace tarbelo::terminal
