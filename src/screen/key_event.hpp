// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A key event as the PC keyboard reports it: one press or release of one key.

#include <cstdint>

namespace tarbelo::screen {

// Shift, Ctrl and Alt as held at the moment of the event.
enum ModifierBits : std::uint8_t { kShiftHeld = 1, kCtrlHeld = 2, kAltHeld = 4 };

// Scan codes of set 1 that the program gives a meaning to.
namespace scan {
inline constexpr std::uint8_t kEscape = 1;
inline constexpr std::uint8_t kBackspace = 14;
inline constexpr std::uint8_t kTab = 15;
inline constexpr std::uint8_t kEnter = 28;
inline constexpr std::uint8_t kCtrl = 29;
inline constexpr std::uint8_t kLeftShift = 42;
inline constexpr std::uint8_t kRightShift = 54;
inline constexpr std::uint8_t kPrintScreen = 55;  // also the keypad's * key
inline constexpr std::uint8_t kAlt = 56;
inline constexpr std::uint8_t kSpace = 57;
inline constexpr std::uint8_t kCapsLock = 58;
inline constexpr std::uint8_t kF1 = 59;  // F1-F10 are 59-68
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kNumLock = 69;
inline constexpr std::uint8_t kScrollLock = 70;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
inline constexpr std::uint8_t kF11 = 87;
inline constexpr std::uint8_t kF12 = 88;
// F1 to F10 by their number: their codes follow each other.
inline constexpr std::uint8_t FunctionKey(int number) {
  return static_cast<std::uint8_t>(kF1 + number - 1);
}
static_assert(FunctionKey(10) == kF10);
}  // namespace scan

struct KeyEvent {
  std::uint8_t scan = 0;       // the physical key, scan code set 1
  std::uint8_t character = 0;  // code page 437 code the key types (Ctrl+A: 1), 0 for none
  std::uint8_t modifiers = 0;  // ModifierBits
  bool press = true;           // false for a release
  bool extended = false;       // sent behind the E0 prefix: grey arrows, grey editing keys
  bool ctrl_break = false;     // Ctrl+Break, which leaves the empty key

  friend constexpr bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

}  // namespace tarbelo::screen
