// SPDX-License-Identifier: GPL-3.0-or-later
// ReadKey, SleepFor, the timer and the error stop, on a scripted console with a virtual clock.

#include "screen/services.hpp"

#include <gtest/gtest.h>

#include "screen/tick_clock.hpp"
#include "support/scripted_console.hpp"

namespace tarbelo::screen {
namespace {

using namespace std::chrono_literals;
using testing::EscapeKey;
using testing::FunctionKey;
using testing::Letter;
using testing::Press;
using testing::ScriptedConsole;

// The length of one timer tick in seconds, about 54.93 ms. 18 ticks take about 0.989 s and 109
// ticks about 5.987 s.
constexpr double kTickPeriod = 65536.0 / 1193182.0;

// A count from 1 to 131071 seconds gives round(seconds × 18.2) ticks, e.g. 3 × 18.2 = 54.6 gives
// 55 and 6 × 18.2 = 109.2 gives 109. Zero, negative values and anything from 131072 up give no
// tick count, which makes the wait untimed.
TEST(SleepTicks, EighteenPerSecondPlusAFifthRounded) {
  const std::pair<std::int32_t, std::uint32_t> cases[] = {
      {1, 18}, {2, 36}, {3, 55}, {4, 73}, {5, 91}, {6, 109}, {10, 182}, {131071, 2385492}};
  for (const auto& [seconds, ticks] : cases) {
    SCOPED_TRACE(seconds);
    EXPECT_EQ(SleepTicks(seconds), ticks);
  }
  for (std::int32_t untimed : {0, -1, -2147483647 - 1, 131072, 2147483647}) {
    SCOPED_TRACE(untimed);
    EXPECT_FALSE(SleepTicks(untimed));
  }
}

// Ticks are whole periods since the start, rounded down: 1 s / 0.05493 s = 18.2 gives 18, and 3600
// s gives 65543. A moment before the start gives 0.
TEST(TicksAt, CountsFromTheStartAndNeverBelowIt) {
  const struct {
    std::chrono::nanoseconds since_start;
    std::uint64_t ticks;
  } kCases[] = {{-std::chrono::hours(1), 0}, {-1ns, 0}, {0ns, 0}, {1s, 18}, {1h, 65543}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.since_start.count());
    EXPECT_EQ(TicksAt(c.since_start), c.ticks);
  }
}

// A sleep ends on tick boundaries, so a start in the middle of a tick makes the first tick
// partial. The wait is more than (ticks − 1) periods and at most `ticks` periods, with 1e-6 s of
// slack for rounding.
TEST(SleepFor, LastsItsTicksOnTheTimerWhateverTheStartingMoment) {
  for (const std::chrono::nanoseconds start : {0ns, 20000000ns, 54000000ns, 1234567891ns}) {
    for (const auto& [seconds, ticks] : {std::pair{1, 18}, {3, 55}, {5, 91}, {6, 109}}) {
      SCOPED_TRACE(::testing::Message() << seconds << " s from " << start.count() << " ns");
      ScriptedConsole console;
      ScreenServices services(console);
      console.AdvanceTo(start);
      services.SleepFor(seconds);
      console.Settle(services);
      const double waited = std::chrono::duration<double>(console.Now() - start).count();
      EXPECT_GT(waited, (ticks - 1) * kTickPeriod);
      EXPECT_LE(waited, ticks * kTickPeriod + 1e-6);
    }
  }
}

// 109 ticks (6 s) starting 17 ms into a tick last between 108 × 0.05493 ≈ 5.932 s and 109 ×
// 0.05493 ≈ 5.987 s.
TEST(SleepFor, SixSecondsLastBetween593And599) {
  ScriptedConsole console;
  ScreenServices services(console);
  console.AdvanceTo(17ms);
  services.SleepFor(6);
  console.Settle(services);
  const double waited = std::chrono::duration<double>(console.Now() - 17ms).count();
  EXPECT_GE(waited, 5.93);
  EXPECT_LE(waited, 5.99);
}

struct EndCase {
  const char* name;
  KeyEvent event;
  bool ends_wait;
  std::string then_read;
};

// SleepFor(0) is untimed, and the case's key arrives while it waits. If that key does not end the
// wait, the 'z' scripted at 1 h does, and ReadKey then gives "z". Shift and Caps Lock end the wait
// without leaving a key, and a release does not end it at all.
TEST(SleepFor, WhatEndsAnUntimedWait) {
  const EndCase cases[] = {
      {"a letter ends it and stays for ReadKey", Letter('a'), true, "a"},
      {"Escape stays too", EscapeKey(), true, "\x1B"},
      {"F1 before any trap is armed stays as 0,59", FunctionKey(1), true, {'\0', 59}},
      {"Shift alone ends it and leaves nothing", Press(scan::kLeftShift, 0, kShiftHeld), true, ""},
      {"Caps Lock ends it and leaves nothing", Press(scan::kCapsLock), true, ""},
      {"a release does not end it", testing::Release(30), false, ""},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedConsole console;
    ScreenServices services(console);
    console.WhenWaiting({c.event}).At(1h, {Letter('z')});
    services.SleepFor(0);
    console.Settle(services);
    EXPECT_EQ(console.Now() < 1h, c.ends_wait);
    EXPECT_EQ(services.ReadKey(), c.ends_wait ? c.then_read : std::string("z"));
  }
}

// Only keys that arrive during the wait end it. The 'a' typed before the wait stays buffered, the
// wait ends when 's' comes at 5 s, and both are read in order.
TEST(SleepFor, KeysTypedBeforeTheWaitDoNotEndItAndStayBuffered) {
  ScriptedConsole console;
  ScreenServices services(console);
  console.TypedAhead({Letter('a')}).At(5s, {Letter('s')});
  services.SleepFor(0);
  console.Settle(services);
  EXPECT_EQ(console.Now(), 5s);
  EXPECT_EQ(services.ReadKey(), "a");
  EXPECT_EQ(services.ReadKey(), "s");
}

// With nothing scripted, each of these untimed waits (0, −1 and 131072 all give no tick count)
// ends at once, so the virtual clock never moves from 0.
TEST(SleepFor, WithNoKeyboardAnUntimedWaitEndsAtOnce) {
  ScriptedConsole console;  // nothing scripted: nothing can ever arrive
  ScreenServices services(console);
  services.SleepFor(0);
  console.Settle(services);
  services.SleepFor(-1);
  console.Settle(services);
  services.SleepFor(131072);
  console.Settle(services);
  EXPECT_EQ(console.Now(), 0ns);
}

// The trapped F2 at 2 s ends the 6-second sleep early and is not buffered. The transfer to 5 is
// delivered by the next PollEvents.
TEST(SleepFor, AnArmedKeyEndsTheWaitAndTransfersAtTheNextPoll) {
  ScriptedConsole console;
  ScreenServices services(console);
  ASSERT_TRUE(services.ArmKeyTrap(2));
  ASSERT_TRUE(services.BindKeyTrap(2, 5));
  console.At(2s, {FunctionKey(2)});
  services.SleepFor(6);
  console.Settle(services);
  EXPECT_EQ(console.Now(), 2s);
  EXPECT_EQ(services.PollEvents(), 5);
}

// A key with a character gives that one byte. Keys without one give 0 followed by a code. Shifted,
// Alt and Ctrl function keys each get their own code (84, 104 and 103 here), and Alt+a keeps scan
// 30 while Alt+1 gives 120 instead of its scan code 2.
TEST(ReadKey, GivesCharactersOrZeroAndTheScanCode) {
  const std::pair<KeyEvent, std::string> cases[] = {
      {Letter('a'), "a"},
      {EscapeKey(), "\x1B"},
      {Press(scan::kEnter, 13), "\r"},
      {Press(46, 3, kCtrlHeld), "\x03"},
      {FunctionKey(5), {'\0', 63}},
      {Press(scan::kUp), {'\0', 72}},
      {FunctionKey(1, kAltHeld), {'\0', 104}},
      {FunctionKey(1, kShiftHeld), {'\0', 84}},
      {FunctionKey(10, kCtrlHeld), {'\0', 103}},
      {FunctionKey(12), {'\0', static_cast<char>(88)}},
      {Press(30, 'a', kAltHeld), {'\0', 30}},
      {Press(2, '1', kAltHeld), {'\0', 120}},
  };
  for (const auto& [event, text] : cases) {
    SCOPED_TRACE(::testing::PrintToString(text));
    ScriptedConsole console;
    ScreenServices services(console);
    console.TypedAhead({event});
    EXPECT_EQ(services.ReadKey(), text);
    EXPECT_EQ(services.ReadKey(), "");
  }
}

// The Ctrl+Break event makes no key of its own, so the first ReadKey skips it and gives 'a'.
TEST(ReadKey, DropsTheEmptyKeyOfCtrlBreak) {
  ScriptedConsole console;
  ScreenServices services(console);
  KeyEvent ctrl_break = Press(scan::kScrollLock, 0, kCtrlHeld);
  ctrl_break.ctrl_break = true;
  console.TypedAhead({ctrl_break, Letter('a')});
  EXPECT_EQ(services.ReadKey(), "a");
}

// The buffer keeps the first kCapacity keys. The extra 's' is dropped, not pushed in over an old
// key, so the reads after the buffer empties give "".
TEST(ReadKey, AFullBufferLosesTheKey) {
  ScriptedConsole console;
  ScreenServices services(console);
  for (int i = 0; i < KeyBuffer::kCapacity; ++i) console.TypedAhead({Letter('a')});
  console.TypedAhead({Letter('s')});
  for (int i = 0; i < KeyBuffer::kCapacity; ++i) EXPECT_EQ(services.ReadKey(), "a");
  EXPECT_EQ(services.ReadKey(), "");
}

// With standard input redirected, ReadKey gives its bytes in order and ignores the keyboard. Only
// after the last byte does a read give "" and set Stop::EndOfInput.
TEST(ReadKey, RedirectedStandardInputGivesItsBytesThenEndsTheRun) {
  ScriptedConsole console;
  console.RedirectStdin("a\x1B");
  ScreenServices services(console);
  console.TypedAhead({Letter('s')});  // the keyboard does not feed ReadKey now
  EXPECT_EQ(services.ReadKey(), "a");
  EXPECT_EQ(services.ReadKey(), "\x1B");
  EXPECT_EQ(services.StopRequested(), Stop::None);
  EXPECT_EQ(services.ReadKey(), "");
  EXPECT_EQ(services.StopRequested(), Stop::EndOfInput);
}

// The report goes on the row after the cursor's row (11 after Locate(10, 5)), the prompt two rows
// further down, and the cursor ends on row 14. The typed-ahead 'a' is discarded and the 's' that
// arrives during the wait ends the stop, leaving the buffer empty.
TEST(ErrorStop, ReportsOnTheScreenAndWaitsForAKeyOnTheConsole) {
  ScriptedConsole console;
  ScreenServices services(console);
  ASSERT_TRUE(services.Screen().Locate(10, 5));
  console.TypedAhead({Letter('a')}).WhenWaiting({Letter('s')});
  services.ErrorStop(kIllegalFunctionCall, {0x0003, 0x00A4});
  console.Settle(services);
  const auto& cells = services.Screen().Cells();
  EXPECT_EQ(testing::RowBytes(cells, 11).substr(0, 64),
            "Illegal function call in module TARBELO  at address 0003:00A4   ");
  EXPECT_EQ(testing::RowBytes(cells, 13).substr(0, 32), "Hit any key to return to system ");
  EXPECT_EQ(services.Screen().CursorRow(), 14);
  EXPECT_TRUE(console.Ended());
  EXPECT_EQ(services.Buffer().Size(), 0);  // 'a' was discarded, 's' taken
}

// Keys up to and including 300 ms after the report are discarded. A key at one of those moments
// leaves the stop running until the 's' at 1 h, while one at 301 ms or later ends it when it
// arrives.
TEST(ErrorStop, KeysOfTheFirst300MillisecondsAreThrownAway) {
  struct KeyCase {
    const char* name;
    std::chrono::nanoseconds at;  // after the report appeared at 1 s
    bool ends_the_stop;
  };
  const KeyCase cases[] = {
      {"at once", 0ms, false},
      {"within the pause", 150ms, false},
      {"as the pause ends", 300ms, false},
      {"just after", 301ms, true},
      {"later", 2s, true},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedConsole console;
    ScreenServices services(console);
    console.AdvanceTo(1s);
    console.At(1s + c.at, {Letter('a')}).At(1h, {Letter('s')});
    services.ErrorStop(kIllegalFunctionCall, {0x0001, 0x0020});
    console.Settle(services);
    EXPECT_TRUE(console.Ended());
    EXPECT_EQ(console.Now(), c.ends_the_stop ? 1s + c.at : 1h);
  }
}

// With output redirected, only the report is written, between CR LF pairs, and the stop ends
// without waiting for a key.
TEST(ErrorStop, WritesOnlyTheReportWhenOutputIsRedirected) {
  ScriptedConsole console;
  console.SetStdoutIsConsole(false);
  ScreenServices services(console);
  services.ErrorStop("Device I/O error", {0x0019, 0x0010});
  console.Settle(services);
  EXPECT_EQ(console.Transcript(),
            "\r\nDevice I/O error in module TARBELO  at address 0019:0010\r\n");
  EXPECT_EQ(console.Waits(), 0);
  EXPECT_TRUE(console.Ended());
}

}  // namespace
}  // namespace tarbelo::screen
