// SPDX-License-Identifier: GPL-3.0-or-later
// The SGR from one pen to another: as long as the renderer counts it, and it leaves the terminal
// with exactly the pen asked for.

#include "terminal/pen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ansi_model.hpp"

namespace tarbelo::terminal {
namespace {

// WritePenChange fills the stack buffer of kMaxSgr bytes and returns how many it wrote, so the
// string holds exactly the bytes of the change and nothing left over in the buffer.
std::string Change(PenKey from, PenKey to) {
  char bytes[kMaxSgr];
  return std::string(bytes, WritePenChange(from, to, bytes));
}

// The cross product gives 6 × 4 × 2 × 2 = 96 pens, so the test below checks 9216 ordered pairs; -1
// is the default colour, as the reset cases further down show.
std::vector<Pen> SomePens() {
  std::vector<Pen> pens;
  for (int foreground : {-1, 0, 4, 7, 9, 15}) {
    for (int background : {-1, 0, 1, 7}) {
      for (bool blink : {false, true}) {
        for (bool reverse : {false, true}) {
          // The loop variables are int, and brace initialization rejects a narrowing conversion
          // from a non-constant int, so each colour is cast to std::int8_t.
          pens.push_back({static_cast<std::int8_t>(foreground),
                          static_cast<std::int8_t>(background), blink, reverse});
        }
      }
    }
  }
  return pens;
}

// A model of one row and two columns is enough: the change is replayed and then an X is printed at
// 1,1, whose recorded attributes must be exactly those of `to`.
TEST(PenChange, LeavesTheTerminalWithThePenAskedForInTheBytesCounted) {
  const std::vector<Pen> pens = SomePens();
  for (const Pen& from : pens) {
    for (const Pen& to : pens) {
      // The int{} conversions make the std::int8_t colours print as numbers and not as characters.
      SCOPED_TRACE(::testing::Message()
                   << "from " << int{from.foreground} << "/" << int{from.background} << "/"
                   << from.blink << "/" << from.reverse << " to " << int{to.foreground} << "/"
                   << int{to.background} << "/" << to.blink << "/" << to.reverse);
      const std::string change = Change(KeyOf(from), KeyOf(to));
      ASSERT_EQ(change.size(), PenChangeBytes(KeyOf(from), KeyOf(to)));
      test_support::AnsiModel model(1, 2);
      // The terminal first goes from an unknown pen to `from`, so the change under test starts
      // from the pen it assumes.
      model.Feed(Change(kUnknownPen, KeyOf(from)) + change + "X");
      // The message after << is only streamed when the assertion fails, so front() is never called
      // on an empty list.
      ASSERT_TRUE(model.Errors().empty()) << model.Errors().front();
      const test_support::ModelCell& cell = model.At(1, 1);
      ASSERT_EQ(cell.foreground, to.foreground);
      ASSERT_EQ(cell.background, to.background);
      ASSERT_EQ(cell.blink, to.blink);
      ASSERT_EQ(cell.reverse, to.reverse);
    }
  }
}

// Exact bytes: when only a little differs, just those parameters are sent, but a default colour
// can only come back through a reset, and when nearly everything differs, "0;" plus every
// non-default attribute (37 for 7 becomes 97 for 14, and so on) is shorter than turning blink off
// and reverse on one by one.
TEST(PenChange, SendsOnlyWhatDiffersWhenThatIsShorter) {
  struct Case {
    const char* label;
    Pen from;
    Pen to;
    std::string_view want;
  };
  const Case cases[] = {
      {"same pen", {7, 0, false, false}, {7, 0, false, false}, ""},
      {"foreground only", {7, 0, false, false}, {14, 0, false, false}, "\x1b[93m"},
      {"background only", {7, 0, false, false}, {7, 1, false, false}, "\x1b[44m"},
      {"blink off", {7, 0, true, false}, {7, 0, false, false}, "\x1b[25m"},
      {"back to a default colour needs a reset",
       {7, 0, false, false},
       {7, -1, false, false},
       "\x1b[0;37m"},
      {"everything differs: the reset is shorter",
       {7, 0, true, false},
       {14, 1, false, true},
       "\x1b[0;93;44;7m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Change(KeyOf(c.from), KeyOf(c.to)), c.want);
  }
}

// The attribute byte carries the foreground in its low nibble, the background in the next three
// bits and blink in the top bit, so 0x9E is 14 on 1 blinking; a blank takes only the background
// (0x4F gives 4) and keeps the current pen's foreground and blink, except when the current pen is
// unknown or reversed.
TEST(PenFor, ABlankKeepsTheForegroundAndBlinkThereAre) {
  struct Case {
    const char* label;
    screen::Cell cell;
    PenKey current;
    Pen want;
  };
  const Case cases[] = {
      {"a letter takes its whole attribute",
       {'a', 0x9E},
       KeyOf({7, 0, false, false}),
       {14, 1, true, false}},
      {"a space only its background",
       {' ', 0x9E},
       KeyOf({7, 0, false, false}),
       {7, 1, false, false}},
      {"NUL and 255 are blanks too", {0xFF, 0x4F}, KeyOf({2, 0, true, false}), {2, 4, true, false}},
      {"a blank on an unknown pen takes its whole attribute",
       {' ', 0x1E},
       kUnknownPen,
       {14, 1, false, false}},
      {"a blank on a reversed pen takes its whole attribute",
       {' ', 0x1E},
       KeyOf({-1, -1, false, true}),
       {14, 1, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // PenOf turns the returned key back into a Pen so it can be compared field by field.
    EXPECT_EQ(PenOf(PenFor(c.cell, c.current)), c.want);
  }
}

}  // namespace
}  // namespace tarbelo::terminal
