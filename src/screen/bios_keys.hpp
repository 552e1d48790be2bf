// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the PC keyboard handler makes of a key press that no trap took: the character code and
// scan code it puts into the type-ahead buffer, or nothing for keys that only change the shift
// and lock state.

#include <cstdint>
#include <optional>

#include "screen/key_event.hpp"

namespace tarbelo::screen {

struct KeyCode {
  std::uint8_t character = 0;  // 0 for a key without a character
  std::uint8_t scan = 0;
  bool empty = false;  // the empty key that Ctrl+Break leaves; ReadKey drops it
  friend constexpr bool operator==(const KeyCode&, const KeyCode&) = default;
};

// Shift, Ctrl, Alt and the lock keys: they change the keyboard state and give no key code.
bool IsShiftOrLockKey(std::uint8_t scan);

std::optional<KeyCode> KeyCodeOf(const KeyEvent& press);

}  // namespace tarbelo::screen
