// SPDX-License-Identifier: GPL-3.0-or-later
// The waits of the screen services: SleepFor, the rest of a wait loop that found nothing to read,
// and the pause. None of them blocks: each starts its wait, and Continue carries the wait under
// way on every time the run is resumed, saying what it still waits for (screen::Wait).
//
// A new kind of wait touches one place in the core, here: its Pending value (services.hpp), its
// start and its Continue case. What it waits for is one of the kinds of screen::Wait, which every
// console already waits for (PosixConsole::Await, WebRun::Resume with web/tarbelo.js, and the
// tests' ScriptedConsole); only a new kind of screen::Wait touches each of them too.

#include "screen/services.hpp"
#include "screen/tick_clock.hpp"

namespace tarbelo::screen {

void ScreenServices::SleepFor(std::int32_t seconds) {
  RunWatcher();  // keys that came before the wait do not end it
  const auto ticks = SleepTicks(seconds);
  SleepState& sleep = watcher_.Sleep();
  sleep.sleeping = true;
  sleep.timed = ticks.has_value();
  sleep_end_tick_ = TicksAt(console_.Now()) + ticks.value_or(0);
  wait_ = Pending::Sleep;
}

void ScreenServices::Rest() {
  wait_ = console_.StdinIsConsole() ? Pending::Rest : Pending::RestForStdin;
  rest_shown_ = false;
}

std::optional<Wait> ScreenServices::Continue() {
  std::optional<Wait> wait;
  switch (wait_) {
    case Pending::None:
      return std::nullopt;
    case Pending::Sleep:
      wait = ContinueSleep();
      break;
    case Pending::Pause:
      wait = ContinuePause();
      break;
    case Pending::Rest:
    case Pending::RestForStdin:
      wait = ContinueRest();
      break;
    case Pending::ErrorPause:
    case Pending::ErrorKey:
      wait = ContinueErrorStop();
      break;
  }
  if (wait) {
    console_.Present(screen_);
  } else {
    wait_ = Pending::None;
  }
  return wait;
}

std::optional<Wait> ScreenServices::ContinueSleep() {
  RunWatcher();
  SleepState& sleep = watcher_.Sleep();
  if (sleep.sleeping) {
    if (sleep.timed && TicksAt(console_.Now()) < sleep_end_tick_) {
      return Wait{Wait::Kind::Time, TickTime(sleep_end_tick_)};
    }
    // With no keyboard at all an untimed wait could never end, so it ends at once.
    if (!sleep.timed && console_.KeyEventsCanArrive()) return Wait{Wait::Kind::KeyEvent};
  }
  sleep = {};
  return std::nullopt;
}

std::optional<Wait> ScreenServices::ContinuePause() {
  RunWatcher();
  ApplyNotes();
  if (watcher_.Paused() && stop_ == Stop::None && console_.KeyEventsCanArrive()) {
    return Wait{Wait::Kind::KeyEvent};
  }
  return std::nullopt;
}

std::optional<Wait> ScreenServices::ContinueRest() {
  // Any key event may have left something for the wait loop to read or to act on.
  if (RunWatcher()) return std::nullopt;
  if (wait_ == Pending::RestForStdin) {
    // Standard input cannot be looked at without reading it: once resumed, the loop reads.
    if (rest_shown_) return std::nullopt;
    rest_shown_ = true;
    return Wait{Wait::Kind::StdinByte};
  }
  if (!console_.KeyEventsCanArrive()) {
    stop_ = Stop::NothingToWaitFor;
    return std::nullopt;
  }
  return Wait{Wait::Kind::KeyEvent};
}

}  // namespace tarbelo::screen
