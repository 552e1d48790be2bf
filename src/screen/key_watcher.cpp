// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/key_watcher.hpp"

namespace tarbelo::screen {

void KeyWatcher::Watch(const KeyEvent& event) {
  const bool ctrl = (event.modifiers & kCtrlHeld) != 0;

  // Any press ends a wait, a shift or lock key or a trapped key included.
  if (event.press && sleep_.sleeping) sleep_ = {};
  if (event.press && ctrl && event.scan == scan::kPrintScreen) notes_.toggle_printer_echo = true;

  const int slot = TrapSlotOf(event, traps_.HasF11F12());
  if (paused_) {
    WatchWhilePaused(event, slot);
    return;
  }
  if (slot != 0 && traps_.Watched(slot)) {
    // Shift, Ctrl and Alt do not matter: Shift+F1 is a press of F1. A release goes nowhere.
    if (event.press) notes_.pressed_slots |= 1u << slot;
    return;
  }
  if (!event.press) return;
  if (ctrl && event.scan == scan::kNumLock) {
    if (!(event.modifiers & kAltHeld)) notes_.pause_request = true;
    return;
  }
  if (const auto key = KeyCodeOf(event)) buffer_.Push(*key);
}

// While paused every event counts as a press, a release included, and nothing reaches the buffer.
void KeyWatcher::WatchWhilePaused(const KeyEvent& event, int slot) {
  if (slot != 0 && traps_.Watched(slot)) {
    notes_.pressed_slots |= 1u << slot;
    return;
  }
  switch (event.scan) {
    // NOLINTNEXTLINE(bugprone-branch-clone): two reasons to return, kept apart
    case scan::kLeftShift:
    case scan::kRightShift:
    case scan::kCtrl:
      return;  // only keeps the shift state right
    case scan::kInsert:
    case scan::kCapsLock:
    case scan::kNumLock:
    case scan::kScrollLock:
    case scan::kAlt:
      return;  // taken; the lock states do not change
    default:
      notes_.end_pause_request = true;
      return;
  }
}

}  // namespace tarbelo::screen
