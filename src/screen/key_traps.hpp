// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 31 numbered function-key traps and the queue of those that have fired. Only the script's
// own thread changes them, inside ArmKeyTrap, BindKeyTrap, PollEvents and the pause it starts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "screen/key_event.hpp"

namespace tarbelo::screen {

// A place in the script to continue at; to the traps it is an opaque number.
using EntryPoint = std::int16_t;

enum class TrapState : std::uint8_t { Off, Armed, Suspended };

struct KeyTrap {
  TrapState state = TrapState::Off;
  bool watched = false;  // once armed, the key never reaches ReadKey again
  bool remembered_press = false;
  bool queued = false;
  std::optional<EntryPoint> target;
};

inline constexpr int kTrapSlots = 31;

// The trap slot a key belongs to, or 0: F1-F10 are 1-10, the keypad arrows 11-14, F11 and F12
// 30 and 31 (only on a keyboard that has them). An extended key never matches slots 1-14.
int TrapSlotOf(const KeyEvent& event, bool has_f11_f12);

class KeyTraps {
 public:
  explicit KeyTraps(bool has_f11_f12 = true) : has_f11_f12_(has_f11_f12) {}

  // Both return false, changing nothing, for a slot number that is not valid.
  [[nodiscard]] bool Arm(int slot);  // 0 arms all slots, 31 first
  [[nodiscard]] bool Bind(int slot, EntryPoint target);

  // A press that the key watcher took, applied by PollEvents.
  void ApplyPress(int slot);

  // The first fired trap leaves the queue, becomes Suspended, and gives its target.
  std::optional<EntryPoint> TakeFired();

  bool Watched(int slot) const { return slot >= 1 && slot <= kTrapSlots && At(slot).watched; }
  const KeyTrap& Slot(int slot) const { return At(slot); }
  bool HasF11F12() const { return has_f11_f12_; }
  bool AnyFired() const { return queue_length_ != 0; }

 private:
  bool ValidForBind(int slot) const;
  KeyTrap& At(int slot) { return slots_[static_cast<std::size_t>(slot)]; }
  const KeyTrap& At(int slot) const { return slots_[static_cast<std::size_t>(slot)]; }
  void ArmOne(int slot);
  void Queue(int slot);

  bool has_f11_f12_;
  std::array<KeyTrap, kTrapSlots + 1> slots_{};  // index 0 unused
  // A slot stands in the queue at most once, so 31 places always suffice.
  std::array<std::uint8_t, kTrapSlots> queue_{};
  std::size_t queue_head_ = 0;
  std::size_t queue_length_ = 0;
};

}  // namespace tarbelo::screen
