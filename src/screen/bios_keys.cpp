// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/bios_keys.hpp"

#include <array>

namespace tarbelo::screen {

namespace {

// Scan codes the handler reports for a function key held with Shift, Ctrl or Alt.
struct FunctionKeyCodes {
  // The scan code reported for the key held with Shift, with Ctrl and with Alt.
  std::uint8_t shift, ctrl, alt;
};
constexpr FunctionKeyCodes kF1ToF10{84, 94, 104};  // + 0 for F1 ... + 9 for F10
// F11 and F12 are not in a run of ten; each has its own entry, chosen by scan - kF11, and the
// offset stays 0.
constexpr std::array<FunctionKeyCodes, 2> kF11F12{{{135, 137, 139}, {136, 138, 140}}};

// Ctrl with the grey editing and arrow keys.
struct CtrlCode {
  std::uint8_t scan, ctrl_scan;
};
// Searched in order only when Ctrl is held and the key typed no character.
constexpr std::array<CtrlCode, 10> kCtrlCodes{{{scan::kLeft, 115},
                                               {scan::kRight, 116},
                                               {scan::kEnd, 117},
                                               {scan::kPageDown, 118},
                                               {scan::kHome, 119},
                                               {scan::kPageUp, 132},
                                               {scan::kUp, 141},
                                               {scan::kDown, 145},
                                               {scan::kInsert, 146},
                                               {scan::kDelete, 147}}};

// Added to the scan code: Alt+1, scan 2, gives 118 + 2 = 120.
constexpr std::uint8_t kAltDigitBase = 118;  // Alt+1 (scan 2) is 120 ... Alt+= (scan 13) is 131

// A key that is not F1-F12 gives nothing, so KeyCodeOf goes on to its other rules.
std::optional<std::uint8_t> FunctionKeyScan(const KeyEvent& press) {
  const FunctionKeyCodes* codes = nullptr;
  int offset = 0;
  if (press.scan >= scan::kF1 && press.scan <= scan::kF10) {
    codes = &kF1ToF10;
    offset = press.scan - scan::kF1;
  } else if (press.scan == scan::kF11 || press.scan == scan::kF12) {
    codes = &kF11F12[press.scan - scan::kF11];
  } else {
    return std::nullopt;
  }
  // Alt wins over Ctrl and Ctrl over Shift: Ctrl+Shift+F3 gives 94 + 2 = 96.
  if (press.modifiers & kAltHeld) return static_cast<std::uint8_t>(codes->alt + offset);
  if (press.modifiers & kCtrlHeld) return static_cast<std::uint8_t>(codes->ctrl + offset);
  if (press.modifiers & kShiftHeld) return static_cast<std::uint8_t>(codes->shift + offset);
  return press.scan;
}

bool IsLetter(std::uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

bool IsShiftOrLockKey(std::uint8_t scan) {
  switch (scan) {
    case scan::kCtrl:
    case scan::kLeftShift:
    case scan::kRightShift:
    case scan::kAlt:
    case scan::kCapsLock:
    case scan::kNumLock:
    case scan::kScrollLock:
      return true;
    default:
      return false;
  }
}

// Ctrl+Break is tested before anything else, and the function keys before the Alt and Ctrl rules,
// which would otherwise take them.
std::optional<KeyCode> KeyCodeOf(const KeyEvent& press) {
  if (press.ctrl_break) return KeyCode{0, 0, true};
  if (IsShiftOrLockKey(press.scan)) return std::nullopt;
  if (const auto function_scan = FunctionKeyScan(press)) return KeyCode{0, *function_scan};

  if (press.modifiers & kAltHeld) {
    // Alt with a letter drops the character and keeps the key's own scan code.
    if (IsLetter(press.character)) return KeyCode{0, press.scan};
    // Scans 2-13 with a character are the top row from 1 to =, each moved to its own code.
    if (press.scan >= 2 && press.scan <= 13 && press.character != 0) {
      return KeyCode{0, static_cast<std::uint8_t>(kAltDigitBase + press.scan)};
    }
    // Keys without a character, such as the arrows, keep their scan code under Alt.
    if (press.character == 0) return KeyCode{0, press.scan};
    return std::nullopt;  // Alt with other typing keys gives nothing
  }
  if (press.modifiers & kCtrlHeld) {
    if (press.scan == scan::kPrintScreen) return std::nullopt;  // the printer-echo toggle
    for (const auto& code : kCtrlCodes) {
      if (code.scan == press.scan && press.character == 0) return KeyCode{0, code.ctrl_scan};
    }
  }
  // Every other press keeps both its character and its scan code, Shift included.
  return KeyCode{press.character, press.scan};
}

}  // namespace tarbelo::screen
