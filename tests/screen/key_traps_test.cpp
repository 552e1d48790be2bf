// SPDX-License-Identifier: GPL-3.0-or-later
// The life of one key trap slot, and the key watcher and PollEvents around it.

#include "screen/key_traps.hpp"

#include <gtest/gtest.h>

#include "screen/services.hpp"
#include "support/scripted_console.hpp"

namespace tarbelo::screen {
namespace {

using testing::EscapeKey;
using testing::FunctionKey;
using testing::Letter;
using testing::ScriptedConsole;

// The two targets differ so that each check can tell whether the target bound before a press or
// the one bound after it was used.
constexpr EntryPoint kOld = 7;
constexpr EntryPoint kNew = 9;

// Each event acts on slot 1 only. Bind always binds kOld, so a case checks what the slot does and
// never which target it holds.
enum class Event { Arm, Bind, Press, Take };

// Each row builds a fresh KeyTraps, replays `setup`, applies `event`, and then checks slot 1's
// state, its remembered-press flag and whether anything is queued to fire.
struct SlotCase {
  const char* name;
  std::vector<Event> setup;
  Event event;
  TrapState state_after;
  bool remembered_after;
  bool fires;  // whether the slot stands in the fired queue after the event
};

void Apply(KeyTraps& traps, Event event) {
  switch (event) {
    case Event::Arm:
      ASSERT_TRUE(traps.Arm(1));
      break;
    case Event::Bind:
      ASSERT_TRUE(traps.Bind(1, kOld));
      break;
    case Event::Press:
      traps.ApplyPress(1);
      break;
    case Event::Take:
      traps.TakeFired();
      break;
  }
}

// These cases spell out the slot's rules. Bind does nothing to an Off slot. A press on an armed
// slot with no target is only remembered until a Bind queues it. A queued slot ignores further
// presses. Taking the fire suspends the slot and clears the remembered press. A suspended slot
// remembers presses and accepts new targets but does not queue. Re-arming it queues only if a
// press was remembered.
TEST(KeyTrap, SlotTransitions) {
  using enum Event;
  const SlotCase cases[] = {
      {"off, armed", {}, Arm, TrapState::Armed, false, false},
      {"off, bound: stays off", {}, Bind, TrapState::Off, false, false},
      {"off, pressed: nothing", {}, Press, TrapState::Off, false, false},
      {"armed, armed again", {Arm}, Arm, TrapState::Armed, false, false},
      {"armed without target, pressed: remembered, not queued",
       {Arm},
       Press,
       TrapState::Armed,
       true,
       false},
      {"armed and remembered, bound: queued", {Arm, Press}, Bind, TrapState::Armed, true, true},
      {"armed and bound, pressed: queued", {Arm, Bind}, Press, TrapState::Armed, true, true},
      {"armed and queued, pressed again: nothing more",
       {Arm, Bind, Press},
       Press,
       TrapState::Armed,
       true,
       true},
      {"queued, taken: suspended", {Arm, Bind, Press}, Take, TrapState::Suspended, false, false},
      {"suspended, pressed: remembered only",
       {Arm, Bind, Press, Take},
       Press,
       TrapState::Suspended,
       true,
       false},
      {"suspended, bound: target replaced only",
       {Arm, Bind, Press, Take, Press},
       Bind,
       TrapState::Suspended,
       true,
       false},
      {"suspended and remembered, armed: queued",
       {Arm, Bind, Press, Take, Press},
       Arm,
       TrapState::Armed,
       true,
       true},
      {"suspended, armed without press: armed",
       {Arm, Bind, Press, Take},
       Arm,
       TrapState::Armed,
       false,
       false},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    KeyTraps traps;
    for (Event e : c.setup) Apply(traps, e);
    Apply(traps, c.event);
    EXPECT_EQ(traps.Slot(1).state, c.state_after);
    EXPECT_EQ(traps.Slot(1).remembered_press, c.remembered_after);
    EXPECT_EQ(traps.AnyFired(), c.fires);
  }
}

// Slot 0 can be armed but not bound. Slots 26, 29, 32 and -1 are refused by both calls. Arm(30)
// and Bind(31) succeed only on a KeyTraps built with true.
TEST(KeyTrap, SlotNumbersOutsideTheValidRangesAreRefused) {
  KeyTraps with_f11(true);
  KeyTraps without_f11(false);
  for (int n : {26, 29, 32, -1}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(with_f11.Arm(n));
    EXPECT_FALSE(with_f11.Bind(n, 0));
  }
  EXPECT_FALSE(with_f11.Bind(0, 0));
  EXPECT_TRUE(with_f11.Arm(0));
  EXPECT_TRUE(with_f11.Arm(30));
  EXPECT_TRUE(with_f11.Bind(31, 0));
  EXPECT_FALSE(without_f11.Arm(30));
  EXPECT_FALSE(without_f11.Bind(31, 0));
  EXPECT_TRUE(with_f11.Arm(25));
}

// Slots 1, 2 and 31 are bound to 101, 102 and 131, so the target that comes out names the slot it
// came from.
TEST(KeyTrap, ArmingEverySlotQueuesRememberedPressesFromTheLastSlotDown) {
  KeyTraps traps;
  for (int slot : {1, 2, 31}) {
    ASSERT_TRUE(traps.Arm(slot));
    ASSERT_TRUE(traps.Bind(slot, static_cast<EntryPoint>(100 + slot)));
    traps.ApplyPress(slot);
  }
  for (int i = 0; i < 3; ++i) traps.TakeFired();       // all suspended now
  // While suspended, these presses only set each slot's remembered flag, so nothing is queued yet.
  for (int slot : {1, 31, 2}) traps.ApplyPress(slot);  // remembered, in another order
  ASSERT_FALSE(traps.AnyFired());
  // After Arm(0), all three suspended slots fire. They come out highest slot first (31, 2, 1), not
  // in the order they were pressed (1, 31, 2).
  ASSERT_TRUE(traps.Arm(0));
  EXPECT_EQ(traps.TakeFired(), 131);
  EXPECT_EQ(traps.TakeFired(), 102);
  EXPECT_EQ(traps.TakeFired(), 101);
  EXPECT_FALSE(traps.TakeFired());
}

// The target is read when the fire is taken, not when the key is pressed. A Bind between the press
// and the take redirects the transfer to kNew.
TEST(KeyTrap, FiresToTheTargetBoundWhenTaken) {
  KeyTraps traps;
  ASSERT_TRUE(traps.Arm(1));
  ASSERT_TRUE(traps.Bind(1, kOld));
  traps.ApplyPress(1);
  ASSERT_TRUE(traps.Bind(1, kNew));
  EXPECT_EQ(traps.TakeFired(), kNew);
  EXPECT_FALSE(traps.TakeFired());
}

// The watcher and PollEvents together, through the services on a scripted console.
class Poll : public ::testing::Test {
 protected:
  // Arming before binding matters: a slot bound while Off stays an ordinary key (see
  // BindBeforeArmLeavesTheKeyOrdinary).
  void ArmAndBind(int slot, EntryPoint target) {
    ASSERT_TRUE(services.ArmKeyTrap(slot));
    ASSERT_TRUE(services.BindKeyTrap(slot, target));
  }
  // Delivers keys as if typed now; the next PollEvents or ReadKey sees them.
  void Type(std::vector<KeyEvent> keys) { console.TypedAhead(std::move(keys)); }
  // A poll as the engine makes it: when the poll starts the pause, it is asked again after it.
  std::optional<EntryPoint> PollThroughPause() {
    const auto target = services.PollEvents();
    if (!services.Waiting()) return target;
    console.Settle(services);
    return services.PollEvents();
  }

  // The console is declared first so that it is built before `services`, which is constructed from
  // it. Members are initialised in declaration order, whatever order the initialisers are written
  // in.
  ScriptedConsole console;
  ScreenServices services{console};
};

// F2 was typed first, yet the first poll gives slot 1's target. Slot 2 stays queued, and because
// the target is read only when it is taken, rebinding it to 33 before the second poll changes what
// it delivers.
TEST_F(Poll, F2BeforeF1InOnePollTransfersF1First) {
  ArmAndBind(1, 11);
  ArmAndBind(2, 22);
  Type({FunctionKey(2), FunctionKey(1)});
  EXPECT_EQ(services.PollEvents(), 11);
  ASSERT_TRUE(services.BindKeyTrap(2, 33));  // the target bound at the moment counts
  EXPECT_EQ(services.PollEvents(), 33);
  EXPECT_FALSE(services.PollEvents());
}

// After the first transfer the slot is suspended. The five later presses collapse into one
// remembered press, and nothing is delivered while the slot stays suspended.
TEST_F(Poll, FivePressesOfASuspendedSlotFireOnceToTheOldTarget) {
  ArmAndBind(1, kOld);
  Type({FunctionKey(1)});
  ASSERT_EQ(services.PollEvents(), kOld);
  for (int i = 0; i < 5; ++i) {
    Type({FunctionKey(1)});
    EXPECT_FALSE(services.PollEvents());
  }
  // Re-arming queues the remembered press at once, so it goes to kOld, the target still bound. The
  // later Bind to kNew finds no remembered press and queues nothing.
  ASSERT_TRUE(services.ArmKeyTrap(1));
  EXPECT_EQ(services.PollEvents(), kOld);  // fires before the next bind
  ASSERT_TRUE(services.BindKeyTrap(1, kNew));
  EXPECT_FALSE(services.PollEvents());
}

// Bind on a slot that was never armed returns true but leaves the key ordinary. F5 then reaches
// ReadKey as 0 followed by its scan code, 63 (0x3F).
TEST_F(Poll, BindBeforeArmLeavesTheKeyOrdinary) {
  ASSERT_TRUE(services.BindKeyTrap(5, kOld));
  Type({FunctionKey(5)});
  EXPECT_FALSE(services.PollEvents());
  EXPECT_EQ(services.ReadKey(), std::string({'\0', '\x3F'}));
}

// The press made with no target is kept and fires as soon as a target is bound. The key is not
// lost.
TEST_F(Poll, ArmWithoutTargetThenPressThenBindTransfers) {
  ASSERT_TRUE(services.ArmKeyTrap(3));
  Type({FunctionKey(3)});
  EXPECT_FALSE(services.PollEvents());
  ASSERT_TRUE(services.BindKeyTrap(3, kNew));
  EXPECT_EQ(services.PollEvents(), kNew);
}

// Once the slot has been armed, F1 is taken by the watcher even when it is suspended, and so are
// its Shift, Alt and Ctrl forms. Nothing reaches ReadKey.
TEST_F(Poll, OnceArmedAKeyNeverReachesReadKeyAgain) {
  ArmAndBind(1, kOld);
  Type({FunctionKey(1)});
  ASSERT_EQ(services.PollEvents(), kOld);  // now suspended
  Type({FunctionKey(1), FunctionKey(1, kShiftHeld), FunctionKey(1, kAltHeld),
        FunctionKey(1, kCtrlHeld)});
  EXPECT_EQ(services.ReadKey(), "");
}

// Slot 11 matches only the non-extended Up key. The extended Up with the same scan code passes
// through to ReadKey as 0, 72, while the plain one fires the trap.
TEST_F(Poll, ExtendedArrowsNeverMatchTheKeypadSlots) {
  ArmAndBind(11, kOld);
  KeyEvent grey_up = testing::Press(scan::kUp);
  grey_up.extended = true;
  Type({grey_up});
  EXPECT_FALSE(services.PollEvents());
  EXPECT_EQ(services.ReadKey(), std::string({'\0', '\x48'}));
  Type({testing::Press(scan::kUp)});
  EXPECT_EQ(services.PollEvents(), kOld);
}

// Ctrl+Num Lock starts a pause. F1, delivered at the first wait, is taken by the trap. The case's
// ending event, delivered at the second wait, ends the pause. That gives exactly two waits, the
// transfer to kOld, and an empty key buffer.
TEST_F(Poll, PauseHoldsTheScriptUntilAnotherKeyEvent) {
  const std::pair<const char*, KeyEvent> cases[] = {
      {"a letter", Letter('a')},
      {"the release of a letter, which counts as a press", testing::Release(30)},
  };
  for (const auto& [label, ending] : cases) {
    SCOPED_TRACE(label);
    ScriptedConsole fresh_console;
    ScreenServices fresh(fresh_console);
    ASSERT_TRUE(fresh.ArmKeyTrap(1));
    ASSERT_TRUE(fresh.BindKeyTrap(1, kOld));
    // Paused by Ctrl+Num Lock; F1 during the pause is taken; the next event ends the pause.
    fresh_console.TypedAhead({testing::Press(scan::kNumLock, 0, kCtrlHeld)});
    fresh_console.WhenWaiting({FunctionKey(1)}).WhenWaiting({ending});
    std::optional<EntryPoint> target = fresh.PollEvents();
    if (fresh.Waiting()) {
      fresh_console.Settle(fresh);
      target = fresh.PollEvents();
    }
    EXPECT_EQ(target, kOld);
    EXPECT_FALSE(fresh.Paused());
    EXPECT_EQ(fresh_console.Waits(), 2);
    EXPECT_EQ(fresh.ReadKey(), "");  // nothing reached the buffer while paused
  }
}

// Ctrl+Num Lock with Alt also held is not the pause key: no pause starts and the console is never
// asked to wait.
TEST_F(Poll, CtrlAltNumLockDoesNotPause) {
  Type({testing::Press(scan::kNumLock, 0, kCtrlHeld | kAltHeld)});
  EXPECT_FALSE(services.PollEvents());
  EXPECT_FALSE(services.Paused());
  EXPECT_EQ(console.Waits(), 0);
}

// Each Ctrl+Print Screen toggles the echo. While it is on, printed text goes to the printer as
// well, with a newline terminator written as CR LF ("Hola" becomes "Hola\r\n").
TEST_F(Poll, CtrlPrintScreenTogglesThePrinterEcho) {
  Type({testing::Press(scan::kPrintScreen, 0, kCtrlHeld)});
  services.PollEvents();
  EXPECT_TRUE(services.PrinterEcho());
  services.Screen().PrintText("Hola", Terminator::Newline);
  EXPECT_EQ(console.PrinterOutput(), "Hola\r\n");
  Type({testing::Press(scan::kPrintScreen, 0, kCtrlHeld)});
  services.PollEvents();
  EXPECT_FALSE(services.PrinterEcho());
  EXPECT_EQ(services.ReadKey(), "");  // the toggle gives no key
}

// Each failing printer status maps to its own message. The failure appears only when echoed text
// is printed, and it sets Stop::Fault with that message.
TEST_F(Poll, APrinterThatFailsStopsTheRunWithItsMessage) {
  const std::pair<PrinterStatus, std::string_view> cases[] = {
      {PrinterStatus::NotReady, "Device timeout"},
      {PrinterStatus::OutOfPaper, "Out of paper"},
      {PrinterStatus::Fault, "Device fault"},
      {PrinterStatus::Failed, "Device I/O error"},
  };
  for (const auto& [status, message] : cases) {
    SCOPED_TRACE(message);
    ScriptedConsole printer_console;
    ScreenServices printer_services(printer_console);
    printer_console.SetPrinterStatus(status);
    printer_console.TypedAhead({testing::Press(scan::kPrintScreen, 0, kCtrlHeld)});
    printer_services.PollEvents();
    printer_services.Screen().PrintText("x", Terminator::Semicolon);
    EXPECT_EQ(printer_services.StopRequested(), Stop::Fault);
    EXPECT_EQ(printer_services.FaultMessage(), message);
  }
}

// A trapped key that ReadKey meets while reading is taken by the watcher rather than returned.
// ReadKey gives "" and the transfer waits for the next PollEvents.
TEST_F(Poll, AKeyTheWaitLoopReadFiresAtTheNextPoll) {
  ASSERT_TRUE(services.ArmKeyTrap(1));
  ASSERT_TRUE(services.BindKeyTrap(1, kNew));
  EXPECT_FALSE(services.PollEvents());
  console.TypedAhead({FunctionKey(1)});
  EXPECT_EQ(services.ReadKey(), "");  // the watcher takes F1 as it reads
  EXPECT_EQ(services.PollEvents(), kNew);
}

// While the slot has no target, repeated polls deliver nothing. The remembered press is kept until
// the Bind, which queues it for the following poll.
TEST_F(Poll, ATrapThatFiresOnBindingIsTakenAtTheNextPoll) {
  ASSERT_TRUE(services.ArmKeyTrap(1));
  console.TypedAhead({FunctionKey(1)});
  EXPECT_FALSE(services.PollEvents());  // pressed with no target yet: remembered
  EXPECT_FALSE(services.PollEvents());
  ASSERT_TRUE(services.BindKeyTrap(1, kNew));
  EXPECT_EQ(services.PollEvents(), kNew);
}

}  // namespace
}  // namespace tarbelo::screen
