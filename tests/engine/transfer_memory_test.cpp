// Any number of transfers runs in constant memory: the engine keeps no return point, so a
// million page flips allocate nothing once the run is under way.

#include <gtest/gtest.h>

#include "allocation_counter.hpp"
#include "content/issue.hpp"
#include "engine/engine.hpp"
#include "support/scripted_console.hpp"
#include "support/stub_console.hpp"

namespace tarbelo::engine {
namespace {

// Presses F1 and F2 by turns, one press each time the program waits, for `flips` presses.
class FlippingConsole : public testing::StubConsole, public EngineObserver {
 public:
  explicit FlippingConsole(long flips) : flips_left_(flips) {}

  bool Wait(const screen::TextScreen&, std::optional<std::chrono::nanoseconds>, bool) override {
    if (flips_left_ == 0) return false;
    --flips_left_;
    Press(testing::FunctionKey(next_is_f1_ ? 1 : 2));
    next_is_f1_ = !next_is_f1_;
    return true;
  }
  void OnEnter(EntryPoint) override { ++entries_; }

  long Entries() const { return entries_; }

 private:
  long flips_left_;
  bool next_is_f1_ = true;
  long entries_ = 0;
};

long AllocationsForFlips(const Script& script, long flips, long* entries) {
  FlippingConsole console(flips);
  screen::ScreenServices services(console);
  Engine engine(script, services);
  engine.SetObserver(&console);
  const long before = testing::AllocationCount();
  engine.Run();
  *entries = console.Entries();
  return testing::AllocationCount() - before;
}

TEST(Transfers, AMillionAlternatingFlipsRunInConstantMemory) {
  const Script script = content::BuildIssue();
  long few_entries = 0;
  long many_entries = 0;
  const long few = AllocationsForFlips(script, 1'000, &few_entries);
  const long many = AllocationsForFlips(script, 1'000'000, &many_entries);
  EXPECT_GT(many_entries, 999'000);  // title, menu, then one page per flip
  EXPECT_EQ(many, few);
  EXPECT_EQ(many, 0);
}

}  // namespace
}  // namespace tarbelo::engine
