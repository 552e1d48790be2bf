// SPDX-License-Identifier: GPL-3.0-or-later
// The text screen's rules as one table of operation sequences and the cells and cursor they leave.

#include "screen/text_screen.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "screen/text_ops.hpp"

namespace tarbelo::screen {
namespace {

using Op = std::function<bool(TextScreen&)>;

// Each Op returns whether the screen accepted the call. Print and Clear always report true because
// their calls return nothing.
Op Locate(int row, int column) {
  return [=](TextScreen& s) { return s.Locate(row, column); };
}
Op Colour(std::optional<int> fg, std::optional<int> bg, std::optional<int> border = {}) {
  return [=](TextScreen& s) { return s.SetColour(fg, bg, border); };
}
Op Print(std::string text, Terminator t = Terminator::Newline) {
  return [=](TextScreen& s) {
    s.PrintText(text, t);
    return true;
  };
}
Op Clear() {
  return [](TextScreen& s) {
    s.ClearScreen();
    return true;
  };
}

struct CellCheck {
  int row, column;
  char glyph;
  CellAttribute attribute;
};

// `last_refused` is compared only with the result of the final op, since each op overwrites
// `accepted`. Earlier refusals show up only in the cells and cursor.
struct Case {
  const char* name;
  std::vector<Op> ops;
  int cursor_row, cursor_column;
  std::vector<CellCheck> cells;
  bool last_refused = false;
};

// A screen cleared in (4,8), so blanks written by the clear show attribute 0x04.
TextScreen RedScreen() {
  // Foreground 4 with background 8 gives attribute 0x04, and the clear fills every cell with a
  // blank in it. Any cell a case never touches therefore reads ' ' with 0x04.
  TextScreen screen;
  EXPECT_TRUE(screen.SetColour(4, 8));
  screen.ClearScreen();
  return screen;
}

// Built once on first call and then shared across calls.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"newline on row 24 scrolls the window up",
       {Locate(2, 1), Print("B"), Locate(24, 1), Print(std::string(79, 'S'))},
       24,
       1,
       {{1, 1, 'B', 0x04},
        {23, 1, 'S', 0x04},
        {23, 79, 'S', 0x04},
        {24, 1, ' ', 0x04},
        {2, 1, ' ', 0x04}}},
      {"newline on row 25 scrolls rows 1-24 and leaves row 25",
       {Locate(25, 1), Print("Z", Terminator::Semicolon), Locate(24, 1),
        Print("Y", Terminator::Semicolon), Locate(25, 2), Print("")},
       24,
       1,
       {{25, 1, 'Z', 0x04}, {23, 1, 'Y', 0x04}, {24, 1, ' ', 0x04}}},
      {"text ending in column 80 then newline moves one row",
       {Locate(5, 71), Print("0123456789")},
       6,
       1,
       {{5, 80, '9', 0x04}, {6, 1, ' ', 0x04}}},
      {"text ending in column 80 then semicolon: next text wraps to the next row",
       {Locate(5, 71), Print("0123456789", Terminator::Semicolon),
        Print("X", Terminator::Semicolon)},
       6,
       2,
       {{5, 80, '9', 0x04}, {6, 1, 'X', 0x04}}},
      {"text that does not fit starts on the next row",
       {Locate(7, 78), Print("abcd", Terminator::Semicolon)},
       8,
       5,
       {{7, 78, ' ', 0x04}, {8, 1, 'a', 0x04}, {8, 4, 'd', 0x04}}},
      {"fit on row 24 scrolls first",
       {Locate(24, 78), Print("abcd", Terminator::Semicolon)},
       24,
       5,
       {{24, 1, 'a', 0x04}, {23, 78, ' ', 0x04}}},
      {"100-byte text from column 1 fills its row and wraps 20 bytes",
       {Locate(3, 1), Print(std::string(80, 'a') + std::string(20, 'b'), Terminator::Semicolon)},
       4,
       21,
       {{3, 80, 'a', 0x04}, {4, 1, 'b', 0x04}, {4, 20, 'b', 0x04}, {4, 21, ' ', 0x04}}},
      {"empty text with semicolon in column 81 changes nothing",
       {Locate(5, 71), Print("0123456789", Terminator::Semicolon),
        Print("", Terminator::Semicolon)},
       5,
       81,
       {{6, 1, ' ', 0x04}}},
      {"empty text with semicolon in column 81 of the last row changes nothing",
       {Locate(25, 71), Print("0123456789", Terminator::Semicolon),
        Print("", Terminator::Semicolon)},
       25,
       81,
       {{25, 80, '9', 0x04}, {24, 1, ' ', 0x04}}},
      {"colours (4,0) and (4,8) both give 0x04",
       {Colour(4, 0), Locate(1, 1), Print("a", Terminator::Semicolon), Colour(4, 8),
        Print("b", Terminator::Semicolon)},
       1,
       3,
       {{1, 1, 'a', 0x04}, {1, 2, 'b', 0x04}}},
      {"colour (20,1) blinks red on blue",
       {Colour(20, 1), Locate(1, 1), Print("x", Terminator::Semicolon)},
       1,
       2,
       {{1, 1, 'x', 0x94}}},
      {"clear uses the current attribute and homes the cursor",
       {Colour(1, 2), Locate(9, 9), Clear()},
       1,
       1,
       {{1, 1, ' ', 0x21}, {25, 80, ' ', 0x21}}},
      {"comma moves to the next print zone",
       {Locate(1, 1), Print("ab", Terminator::Comma), Print("c", Terminator::Semicolon)},
       1,
       16,
       {{1, 15, 'c', 0x04}}},
      {"comma never enters the zone at column 71",
       {Locate(1, 60), Print("ab", Terminator::Comma)},
       2,
       1,
       {}},
      {"tab writes blanks to the next multiple of eight",
       {Locate(1, 3), Print("\tx", Terminator::Semicolon)},
       1,
       10,
       {{1, 9, 'x', 0x04}}},
      {"control codes move the cursor and show no glyph",
       {Locate(5, 5), Print("\x1E\x1F\x1F\x1D\x1C\x1CQ", Terminator::Semicolon)},
       6,
       7,
       {{6, 6, 'Q', 0x04}}},
      {"code 11 homes the cursor; 28 at column 80 goes to the next row",
       {Locate(3, 80), Print("\x1C", Terminator::Semicolon),
        Print("a\x0B"
              "b",
              Terminator::Semicolon)},
       1,
       2,
       {{4, 1, 'a', 0x04}, {1, 1, 'b', 0x04}}},
      {"low codes other than controls are glyphs",
       {Locate(1, 1), Print("\x01\x1B\x08", Terminator::Semicolon)},
       1,
       4,
       {{1, 1, '\x01', 0x04}, {1, 2, '\x1B', 0x04}, {1, 3, '\x08', 0x04}}},
      {"locate (25,1) is accepted", {Locate(25, 1)}, 25, 1, {}},
      {"locate (0,1) is refused", {Locate(0, 1)}, 1, 1, {}, true},
      {"locate (26,1) is refused", {Locate(26, 1)}, 1, 1, {}, true},
      {"locate (1,0) is refused", {Locate(1, 0)}, 1, 1, {}, true},
      {"locate (1,81) is refused", {Locate(1, 81)}, 1, 1, {}, true},
      {"colour (32,0) is refused and stores nothing",
       {Colour(32, 0), Print("a", Terminator::Semicolon)},
       1,
       2,
       {{1, 1, 'a', 0x04}}},
      {"colour (0,16) is refused", {Colour(0, 16)}, 1, 1, {}, true},
      {"colour without arguments is refused", {Colour({}, {})}, 1, 1, {}, true},
      {"colour with border 16 is refused", {Colour(4, 0, 16)}, 1, 1, {}, true},
  };
  return cases;
}

// Each case starts from its own fresh red screen, so no case sees another's cells or cursor.
TEST(TextScreen, OperationsLeaveTheExpectedCellsAndCursor) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    TextScreen screen = RedScreen();
    bool accepted = true;
    for (const Op& op : c.ops) accepted = op(screen);
    EXPECT_EQ(!accepted, c.last_refused);
    EXPECT_EQ(screen.CursorRow(), c.cursor_row);
    EXPECT_EQ(screen.CursorColumn(), c.cursor_column);
    for (const CellCheck& cell : c.cells) {
      SCOPED_TRACE(::testing::Message() << "row " << cell.row << " column " << cell.column);
      EXPECT_EQ(screen.Cells().At(cell.row, cell.column).glyph,
                static_cast<std::uint8_t>(cell.glyph));
      EXPECT_EQ(screen.Cells().At(cell.row, cell.column).attribute, cell.attribute);
    }
  }
}

// Background 9 with foreground 7 gives 0x17, and backgrounds 8 (in RedScreen) and 0 both give a
// high nibble of 0. Only the low three bits of the background reach the attribute.
TEST(TextScreen, StartsLightGreyOnBlackAndRefusedCallsChangeNothing) {
  TextScreen screen;
  EXPECT_EQ(screen.Attribute(), 0x07);
  EXPECT_FALSE(screen.SetColour(32, 0));
  EXPECT_EQ(screen.Attribute(), 0x07);
  EXPECT_EQ(screen.ForegroundValue(), 7);
  screen.ClearScreen();
  EXPECT_EQ(screen.Cells().At(25, 80), (Cell{' ', 0x07}));
  EXPECT_TRUE(screen.SetColour(std::nullopt, 9));  // one argument given is enough
  EXPECT_EQ(screen.Attribute(), 0x17);
}

// The row that scrolls in takes the current attribute (0x04), while row 25 is outside the scrolled
// rows and keeps the 0x07 from the clear.
TEST(TextScreen, ScrollBlanksRowWithCurrentAttributeAndKeepsRow25) {
  TextScreen screen;
  screen.ClearScreen();  // everything 0x07
  ASSERT_TRUE(screen.SetColour(4, 0));
  ASSERT_TRUE(screen.Locate(24, 1));
  screen.PrintText("x", Terminator::Newline);
  EXPECT_EQ(screen.Cells().At(24, 1), (Cell{' ', 0x04}));
  EXPECT_EQ(screen.Cells().At(23, 1), (Cell{'x', 0x04}));
  EXPECT_EQ(screen.Cells().At(25, 1), (Cell{' ', 0x07}));
}

// Codes 0 to 255 each give a one-character string, including code 0 as a single NUL. Codes outside
// that range give no string.
TEST(TextOps, CharFromCodeMakesOneCharacterOrRefusesACodeOutsideAByte) {
  const struct {
    int code;
    std::optional<std::string> text;
  } kCases[] = {{34, "\""},    {0, std::string(1, '\0')}, {27, "\x1B"},
                {255, "\xFF"}, {256, std::nullopt},       {-1, std::nullopt}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(CharFromCode(c.code), c.text);
  }
}

}  // namespace
}  // namespace tarbelo::screen
