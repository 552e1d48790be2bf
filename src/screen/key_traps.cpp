// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/key_traps.hpp"

namespace tarbelo::screen {

// F1-F10 count from kF1 (F1 is 1, F10 is 10); the arrows count only when not extended; any other
// key gives 0.
int TrapSlotOf(const KeyEvent& event, bool has_f11_f12) {
  if (event.scan >= scan::kF1 && event.scan <= scan::kF10) return event.scan - scan::kF1 + 1;
  if (!event.extended) {
    switch (event.scan) {
      case scan::kUp:
        return 11;
      case scan::kLeft:
        return 12;
      case scan::kRight:
        return 13;
      case scan::kDown:
        return 14;
      default:
        break;
    }
  }
  if (has_f11_f12 && event.scan == scan::kF11) return 30;
  if (has_f11_f12 && event.scan == scan::kF12) return 31;
  return 0;
}

// Refuses 0 and 26-29, and also 30-31 on a keyboard without F11 and F12.
bool KeyTraps::ValidForBind(int slot) const {
  return (slot >= 1 && slot <= 25) || (has_f11_f12_ && (slot == 30 || slot == 31));
}

// Slot 0 skips the validity test, so it also arms slots that Bind refuses. Going from 31 down to 1
// queues remembered presses highest slot first.
bool KeyTraps::Arm(int slot) {
  if (slot == 0) {
    for (int n = kTrapSlots; n >= 1; --n) ArmOne(n);
    return true;
  }
  if (!ValidForBind(slot)) return false;
  ArmOne(slot);
  return true;
}

// Only leaving Off sets watched, and nothing here clears it. When leaving Suspended, a press
// remembered in the meantime fires now if the slot is bound.
void KeyTraps::ArmOne(int slot) {
  KeyTrap& trap = At(slot);
  switch (trap.state) {
    case TrapState::Off:
      trap.state = TrapState::Armed;
      trap.watched = true;
      break;
    case TrapState::Armed:
      break;
    case TrapState::Suspended:
      trap.state = TrapState::Armed;
      if (trap.remembered_press && trap.target) Queue(slot);
      break;
  }
}

bool KeyTraps::Bind(int slot, EntryPoint target) {
  if (!ValidForBind(slot)) return false;
  KeyTrap& trap = At(slot);
  trap.target = target;
  // A press taken while the slot had no target fires as soon as it gets one.
  if (trap.state == TrapState::Armed && trap.remembered_press) Queue(slot);
  return true;
}

// Armed: only the first press before TakeFired counts, and it is queued at once if the slot is
// bound. Off: the press is dropped.
void KeyTraps::ApplyPress(int slot) {
  KeyTrap& trap = At(slot);
  switch (trap.state) {
    case TrapState::Armed:
      if (!trap.remembered_press) {
        trap.remembered_press = true;
        if (trap.target) Queue(slot);
      }
      break;
    case TrapState::Suspended:
      trap.remembered_press = true;  // one flag, however many presses
      break;
    case TrapState::Off:
      break;
  }
}

void KeyTraps::Queue(int slot) {
  KeyTrap& trap = At(slot);
  if (trap.queued) return;
  trap.queued = true;
  // The queue is a ring of 31 places: with head 30 and length 3, the slot is stored at (30 + 3) %
  // 31 = 2.
  queue_[(queue_head_ + queue_length_) % kTrapSlots] = static_cast<std::uint8_t>(slot);
  ++queue_length_;
}

std::optional<EntryPoint> KeyTraps::TakeFired() {
  if (queue_length_ == 0) return std::nullopt;
  const int slot = queue_[queue_head_];
  queue_head_ = (queue_head_ + 1) % kTrapSlots;
  --queue_length_;
  KeyTrap& trap = At(slot);
  trap.queued = false;
  // Until the next Arm, presses are only remembered, not queued.
  trap.remembered_press = false;
  trap.state = TrapState::Suspended;
  return trap.target;  // the target bound now, not when the key was pressed
}

}  // namespace tarbelo::screen
