// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's run, built natively: what it makes of the times the page passes it.

#include "web/web_run.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "content/issue.hpp"

namespace tarbelo::web {
namespace {

constexpr double kStartMs = 1000;
constexpr std::uint32_t kSpace = 0x39;
constexpr std::uint32_t kF10 = 0x44;

// Key down then key up, both queued before Resume hands the run the page time they arrive at.
void Press(WebRun& run, std::uint32_t scan, std::uint8_t character, double now_ms) {
  run.Console().PushKey(true, scan, character);
  run.Console().PushKey(false, scan, character);
  run.Resume(now_ms);
}

// Each time in the cases is earlier than the run's start or not a number; the run's clock must
// hold, the timed wait and its deadline must stay, and later real times must still count from the
// true start.
TEST(WebRunClock, TimeNeverRunsBackwardsForTheRunWhateverThePagePasses) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const struct {
    const char* label;
    double now_ms;
  } kCases[] = {{"before the start", 0},
                {"far before the start", -1e300},
                {"minus infinity", -kInfinity},
                {"not a number", kNaN}};
  const engine::Script script = content::BuildIssue();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    WebRun run(script);
    run.Start(kStartMs);
    Press(run, kSpace, ' ', kStartMs + 100);  // the menu
    Press(run, kF10, 0, kStartMs + 200);      // the acknowledgements' six seconds
    ASSERT_EQ(run.Waiting(), WaitKind::Time);
    const double deadline = run.DeadlineMs();
    const auto before = run.Console().Now();
    run.Resume(c.now_ms);
    EXPECT_GE(run.Console().Now(), before);
    EXPECT_EQ(run.Waiting(), WaitKind::Time) << "the acknowledgements ended early";
    EXPECT_EQ(run.DeadlineMs(), deadline);
    // Only 2800 ms after F10, short of the six-second wait, so a bad time that moved the clock
    // forward would show here.
    run.Resume(kStartMs + 3000);
    EXPECT_EQ(run.Waiting(), WaitKind::Time) << "the clock jumped";
    // Resuming exactly at the deadline is enough to end the wait.
    run.Resume(deadline);
    EXPECT_EQ(run.Waiting(), WaitKind::End);
  }
}

// Infinity is past any deadline, so the wait ends, and the run finishes with status 0 rather than
// an error.
TEST(WebRunClock, ATimeTooFarAheadEndsTheWaitAndNothingElse) {
  const engine::Script script = content::BuildIssue();
  WebRun run(script);
  run.Start(kStartMs);
  Press(run, kSpace, ' ', kStartMs + 100);
  Press(run, kF10, 0, kStartMs + 200);
  run.Resume(std::numeric_limits<double>::infinity());
  EXPECT_EQ(run.Waiting(), WaitKind::End);
  EXPECT_EQ(run.ExitStatus(), 0);
}

}  // namespace
}  // namespace tarbelo::web
