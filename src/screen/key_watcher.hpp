// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key watcher sees every key event as it arrives. It ends a running wait, takes the presses of
// watched keys (to be applied by the next PollEvents), notes the pause and printer-echo keys, and
// passes every other key to the type-ahead buffer. It never moves control and never changes a
// trap: it only leaves notes.

#include <cstdint>

#include "screen/key_buffer.hpp"
#include "screen/key_event.hpp"
#include "screen/key_traps.hpp"

namespace tarbelo::screen {

struct WatcherNotes {
  std::uint32_t pressed_slots = 0;  // bit n: slot n's NotedPress
  bool toggle_printer_echo = false;
  bool pause_request = false;
  bool end_pause_request = false;

  bool Any() const {
    return pressed_slots != 0 || toggle_printer_echo || pause_request || end_pause_request;
  }
};

struct SleepState {
  bool sleeping = false;
  bool timed = false;
};

class KeyWatcher {
 public:
  KeyWatcher(const KeyTraps& traps, KeyBuffer& buffer) : traps_(traps), buffer_(buffer) {}

  void Watch(const KeyEvent& event);

  // The notes left since the last call; taking them clears them.
  WatcherNotes TakeNotes() {
    const WatcherNotes notes = notes_;
    notes_ = {};
    return notes;
  }
  bool HasNotes() const { return notes_.Any(); }

  SleepState& Sleep() { return sleep_; }
  // Set as the pause notes are applied (PollEvents, and the pause it starts); the watcher only
  // reads it.
  void SetPaused(bool paused) { paused_ = paused; }
  bool Paused() const { return paused_; }

 private:
  void WatchWhilePaused(const KeyEvent& event, int slot);

  const KeyTraps& traps_;
  KeyBuffer& buffer_;
  WatcherNotes notes_;
  SleepState sleep_;
  bool paused_ = false;
};

}  // namespace tarbelo::screen
