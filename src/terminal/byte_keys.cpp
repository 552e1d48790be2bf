// SPDX-License-Identifier: GPL-3.0-or-later
// Keys for single bytes and typed characters.

#include <array>

#include "screen/cp437.hpp"
#include "screen/pc_layout.hpp"
#include "terminal/key_meanings.hpp"

namespace tarbelo::terminal {
namespace {

using screen::KeyEvent;

// A byte that is not simply Ctrl+letter, paired with the key event it stands for.
struct ControlKey {
  std::uint8_t byte;
  KeyEvent key;
};

// Controls that are not simply Ctrl+letter.
constexpr ControlKey kControlKeys[] = {
    {0x00, {.scan = 3, .character = 0, .modifiers = screen::kCtrlHeld}},  // Ctrl+@
    {0x08, {.scan = screen::scan::kBackspace, .character = 8}},
    {0x09, {.scan = screen::scan::kTab, .character = 9}},
    // LF comes from the keypad's Enter in tmux and others, and ends lines of a paste.
    {0x0A, {.scan = screen::scan::kEnter, .character = 13, .extended = true}},
    {0x0D, {.scan = screen::scan::kEnter, .character = 13}},
    {0x1B, {.scan = screen::scan::kEscape, .character = 27}},
    {0x1C, {.scan = 43, .character = 28, .modifiers = screen::kCtrlHeld}},  // Ctrl+backslash
    {0x1D, {.scan = 27, .character = 29, .modifiers = screen::kCtrlHeld}},  // Ctrl+]
    {0x1E, {.scan = 7, .character = 30, .modifiers = screen::kCtrlHeld}},   // Ctrl+^ (the 6 key)
    {0x1F, {.scan = 12, .character = 31, .modifiers = screen::kCtrlHeld}},  // Ctrl+_ (the - key)
    {0x7F, {.scan = screen::scan::kBackspace, .character = 8}},  // most terminals' Backspace
};

// Ctrl+S and Ctrl+P, which ApplyPcSpecials turns into the PC's NumLock and PrintScreen keys.
constexpr std::uint8_t kCtrlS = 0x13;
constexpr std::uint8_t kCtrlP = 0x10;

// Ctrl+letters first, then printable ASCII, then kControlKeys last, so that 0x08, 0x09, 0x0A and
// 0x0D, which are also Ctrl+H, I, J and M, end up as Backspace, Tab and Enter.
std::array<KeyEvent, 128> BuildByteTable() {
  std::array<KeyEvent, 128> table{};
  // Byte 3, for example, becomes the key of 'c' with Ctrl held and character 3.
  for (std::uint8_t byte = 1; byte <= 26; ++byte) {
    const auto letter = screen::PcKeyForAscii(U'a' + byte - 1);
    table[byte] = {.scan = letter->scan, .character = byte, .modifiers = screen::kCtrlHeld};
    // Turns byte 0x13 into NumLock and byte 0x10 into PrintScreen, both with character 0.
    ApplyPcSpecials(table[byte]);
  }
  for (std::uint8_t byte = 0x20; byte < 0x7F; ++byte) {
    const auto key = screen::PcKeyForAscii(byte);
    // Shift is held just when the layout's key needs it to type this character.
    table[byte] = {.scan = key->scan,
                   .character = byte,
                   .modifiers = key->shift ? std::uint8_t{screen::kShiftHeld} : std::uint8_t{0}};
  }
  for (const ControlKey& control : kControlKeys) table[control.byte] = control.key;
  return table;
}

const std::array<KeyEvent, 128> kByteTable = BuildByteTable();

}  // namespace

KeyEvent KeyForByte(std::uint8_t byte) {
  // Only the low seven bits pick the entry: 0xC1 gives the same key as 0x41.
  return kByteTable[byte & 0x7F];
}

// A character beyond ASCII has no PC key: it comes as its code page 437 character with scan 0, or
// as nothing when code page 437 lacks it.
std::optional<KeyEvent> KeyForCharacter(char32_t character) {
  if (character < 0x80) return KeyForByte(static_cast<std::uint8_t>(character));
  const auto code = screen::Cp437FromUnicode(character);
  if (!code) return std::nullopt;
  return KeyEvent{.scan = 0, .character = *code};
}

// The parameter is one more than a bit set of Shift 1, Alt 2 and Ctrl 4, and 0 or 1 means none.
// For example, 6 gives bits 5, which is Shift and Ctrl.
std::uint8_t ModifiersFromParam(std::uint32_t param) {
  const std::uint32_t bits = param > 0 ? param - 1 : 0;
  std::uint8_t modifiers = 0;
  if (bits & 1) modifiers |= screen::kShiftHeld;
  if (bits & 2) modifiers |= screen::kAltHeld;
  if (bits & 4) modifiers |= screen::kCtrlHeld;
  return modifiers;
}

// Keys without Ctrl, and extended keys, stay as they are.
void ApplyPcSpecials(KeyEvent& key) {
  if (!(key.modifiers & screen::kCtrlHeld) || key.extended) return;
  if (key.character == kCtrlS) {
    key.scan = screen::scan::kNumLock;
    key.character = 0;
  } else if (key.character == kCtrlP) {
    key.scan = screen::scan::kPrintScreen;
    key.character = 0;
    key.extended = true;
  }
}

}  // namespace tarbelo::terminal
