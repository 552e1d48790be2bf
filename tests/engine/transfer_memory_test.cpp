// SPDX-License-Identifier: GPL-3.0-or-later
// Any number of transfers runs in constant memory: the engine keeps no return point, so page
// flips allocate nothing once the run is under way. The benchmark flips a million times.

#include <gtest/gtest.h>

#include "allocation_counter.hpp"
#include "content/issue.hpp"
#include "engine/engine.hpp"
#include "support/scripted_console.hpp"
#include "support/stub_console.hpp"

namespace tarbelo::engine {
namespace {

class CountingConsole : public testing::StubConsole, public EngineObserver {
 public:
  void OnEnter(EntryPoint) override { ++entries_; }
  long Entries() const { return entries_; }

 private:
  long entries_ = 0;
};

// Presses F1 and F2 by turns, one press each time the run waits, for `flips` presses.
long AllocationsForFlips(const Script& script, long flips, long* entries) {
  CountingConsole console;
  screen::ScreenServices services(console);
  Engine engine(script, services);
  engine.SetObserver(&console);
  const long before = testing::AllocationCount();
  engine.Resume();
  for (long flip = 0; flip < flips; ++flip) {
    console.Press(testing::FunctionKey(flip % 2 == 0 ? 1 : 2));
    engine.Resume();
  }
  *entries = console.Entries();
  return testing::AllocationCount() - before;
}

TEST(Transfers, AlternatingFlipsRunInConstantMemory) {
  const Script script = content::BuildIssue();
  long few_entries = 0;
  long many_entries = 0;
  const long few = AllocationsForFlips(script, 100, &few_entries);
  const long many = AllocationsForFlips(script, 3'000, &many_entries);
  EXPECT_GT(many_entries, 3'000);  // title, menu, then one page per flip
  EXPECT_EQ(many, few);
  EXPECT_EQ(many, 0);
}

}  // namespace
}  // namespace tarbelo::engine
