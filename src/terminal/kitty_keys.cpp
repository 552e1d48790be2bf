// SPDX-License-Identifier: GPL-3.0-or-later
// Keys reported in the kitty keyboard protocol's CSI code ; modifiers:event ; text u form.

#include "screen/pc_layout.hpp"
#include "terminal/key_meanings.hpp"

namespace tarbelo::terminal {
namespace {

using screen::KeyEvent;
namespace scan = screen::scan;

constexpr std::uint32_t kReleaseEvent = 3;
constexpr std::uint32_t kPauseCode = 57362;

struct KittyCode {
  std::uint32_t code;
  KeyEvent key;
};

constexpr KeyEvent Key(std::uint8_t scan_code, char character = 0, bool extended = false) {
  return {
      .scan = scan_code, .character = static_cast<std::uint8_t>(character), .extended = extended};
}

// Keys that have a code of their own rather than the character they type.
constexpr KittyCode kKittyCodes[] = {
    {27, Key(scan::kEscape, 27)},
    {13, Key(scan::kEnter, 13)},
    {9, Key(scan::kTab, 9)},
    {127, Key(scan::kBackspace, 8)},
    {8, Key(scan::kBackspace, 8)},
    {10, Key(scan::kEnter, 13, true)},  // the keypad's Enter where it sends LF
    {57358, Key(scan::kCapsLock)},
    {57359, Key(scan::kScrollLock)},
    {57360, Key(scan::kNumLock)},
    {57361, Key(scan::kPrintScreen, 0, true)},
    // The keypad: digits and operators type, the rest are the keypad's own (not grey) keys.
    {57399, Key(82, '0')},
    {57400, Key(79, '1')},
    {57401, Key(80, '2')},
    {57402, Key(81, '3')},
    {57403, Key(75, '4')},
    {57404, Key(76, '5')},
    {57405, Key(77, '6')},
    {57406, Key(71, '7')},
    {57407, Key(72, '8')},
    {57408, Key(73, '9')},
    {57409, Key(83, '.')},
    {57410, Key(53, '/', true)},
    {57411, Key(55, '*')},
    {57412, Key(74, '-')},
    {57413, Key(78, '+')},
    {57414, Key(scan::kEnter, 13, true)},
    {57417, Key(scan::kLeft)},
    {57418, Key(scan::kRight)},
    {57419, Key(scan::kUp)},
    {57420, Key(scan::kDown)},
    {57421, Key(scan::kPageUp)},
    {57422, Key(scan::kPageDown)},
    {57423, Key(scan::kHome)},
    {57424, Key(scan::kEnd)},
    {57425, Key(scan::kInsert)},
    {57426, Key(scan::kDelete)},
    {57427, Key(76)},
    // Lone modifiers; right Ctrl and right Alt are grey keys, Meta and AltGr act as Alt.
    {57441, Key(scan::kLeftShift)},
    {57442, Key(scan::kCtrl)},
    {57443, Key(scan::kAlt)},
    {57446, Key(scan::kAlt)},
    {57447, Key(scan::kRightShift)},
    {57448, Key(scan::kCtrl, 0, true)},
    {57449, Key(scan::kAlt, 0, true)},
    {57452, Key(scan::kAlt, 0, true)},
    {57453, Key(scan::kAlt, 0, true)},
};

const KeyEvent* OwnCodeKey(std::uint32_t code) {
  for (const KittyCode& entry : kKittyCodes) {
    if (entry.code == code) return &entry.key;
  }
  return nullptr;
}

// The ASCII a Ctrl combination types: letters 1-26, [ \ ] ^ _ 27-31, @ 0.
char32_t CtrlCharacter(char32_t character) {
  if (character >= U'a' && character <= U'z') return character - U'a' + 1;
  if (character >= U'@' && character <= U'_') return character - U'@';
  if (character == U'6') return 30;
  if (character == U'-') return 31;
  if (character == U'2' || character == U' ') return 0;
  return character;
}

// A key that types: its scan code from the base-layout key when the terminal sends one, its
// character from the associated text, else worked out on the US layout.
std::optional<KeyEvent> TextKey(const EscapeSequence& sequence, std::uint8_t modifiers) {
  const char32_t code = sequence.Param(0, 0);
  const char32_t base = sequence.Sub(0, 2, code);
  char32_t character = code;
  if (sequence.param_count >= 3 && sequence.Param(2, 0) != 0) {
    character = sequence.Param(2, 0);
  } else if (modifiers & screen::kShiftHeld) {
    character = sequence.Sub(0, 1, screen::ShiftedAscii(code));
  }
  if (modifiers & screen::kCtrlHeld) character = CtrlCharacter(character);

  KeyEvent key;
  if (const auto pc_key = screen::PcKeyForAscii(base)) {
    key.scan = pc_key->scan;
  }
  if (character < 0x80) {
    key.character = static_cast<std::uint8_t>(character);
  } else if (const auto typed = KeyForCharacter(character)) {
    key.character = typed->character;
  } else if (key.scan == 0) {
    return std::nullopt;  // neither a key nor a character this PC knows
  }
  return key;
}

}  // namespace

std::optional<KeyEvent> KittyKey(const EscapeSequence& sequence) {
  const std::uint32_t code = sequence.Param(0, 0);
  const std::uint8_t modifiers = ModifiersFromParam(sequence.Param(1, 1));
  std::optional<KeyEvent> key;
  if (code == kPauseCode) {
    // The PC's Pause key is Ctrl+Num Lock; with Ctrl held it is Ctrl+Break instead.
    key = (modifiers & screen::kCtrlHeld)
              ? KeyEvent{.scan = scan::kScrollLock, .extended = true, .ctrl_break = true}
              : KeyEvent{.scan = scan::kNumLock, .modifiers = screen::kCtrlHeld};
  } else if (const KeyEvent* own = OwnCodeKey(code)) {
    key = *own;
  } else if (code >= 0x20 && code < 0xE000) {
    key = TextKey(sequence, modifiers);
  }
  if (!key) return std::nullopt;
  key->modifiers |= modifiers;
  key->press = sequence.Sub(1, 1, 1) != kReleaseEvent;
  ApplyPcSpecials(*key);
  return key;
}

}  // namespace tarbelo::terminal
