// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The US PC keyboard: which physical key types an ASCII character.

#include <cstdint>
#include <optional>

namespace tarbelo::screen {

struct PcKey {
  std::uint8_t scan = 0;  // scan code set 1
  bool shift = false;     // Shift must be held to type the character
};

// The key that types `ascii`: printable ASCII, Backspace (8), Tab (9), Enter (13), Escape (27).
std::optional<PcKey> PcKeyForAscii(char32_t ascii);

// What the same key types with Shift held: 'a' -> 'A', '1' -> '!'. Anything else is returned as is.
char32_t ShiftedAscii(char32_t ascii);

}  // namespace tarbelo::screen
