// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/held_keys.hpp"

#include <algorithm>

namespace tarbelo::terminal {

// A fresh press takes its code's slot, else a free one, else overwrites slots in turn through
// next_. Repeats and releases instead report the stored press.
screen::KeyEvent HeldKeys::Follow(std::uint32_t code, bool repeat, const screen::KeyEvent& key) {
  if (code == 0) return key;
  const auto found =
      std::find_if(held_.begin(), held_.end(), [code](const Held& h) { return h.code == code; });
  if (key.press && !repeat) {
    auto slot = found;
    if (slot == held_.end()) {
      slot = std::find_if(held_.begin(), held_.end(), [](const Held& h) { return h.code == 0; });
    }
    if (slot == held_.end()) {
      slot = held_.begin() + static_cast<std::ptrdiff_t>(next_);
      next_ = (next_ + 1) % kCapacity;
    }
    *slot = {code, key};
    return key;
  }
  if (found == held_.end()) return key;
  // A repeat or release keeps the pressed key's identity but takes the current modifiers and press
  // flag. A release also frees the slot.
  screen::KeyEvent as_pressed = found->key;
  as_pressed.modifiers = key.modifiers;
  as_pressed.press = key.press;
  if (!key.press) *found = {};
  return as_pressed;
}

}  // namespace tarbelo::terminal
